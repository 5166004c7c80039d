#pragma once

#include <QString>
#include <cstdint>

namespace sorobina {

// The last width digits of |n|, with leading zeros: ZeroPad(5, 2) is "05", ZeroPad(123, 2) "23".
QString ZeroPad(std::int32_t n, int width);

// A time in tenths of a second as 「01 分 15 秒 4」.
QString ClockText(std::int32_t tenths);

} // namespace sorobina
