#include "model/clock_text.h"

#include <cstdlib>

namespace sorobina {

QString ZeroPad(std::int32_t n, int width) {
    // 64 bits hold 10^width + |n| for every 32-bit n, including the most negative.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(n));
    std::int64_t power = 1;
    for (int i = 0; i < width; ++i)
        power *= 10;
    return QString::number(power + magnitude).right(width);
}

QString ClockText(std::int32_t tenths) {
    return ZeroPad(tenths / 600, 2) + QStringLiteral(" 分 ") + ZeroPad((tenths % 600) / 10, 2) +
           QStringLiteral(" 秒 ") + ZeroPad(tenths, 1);
}

} // namespace sorobina
