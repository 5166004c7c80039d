#pragma once

#include <QString>
#include <cstdint>

namespace sorobina {

// The question line: 「たして 7 かけて 12」.
QString QuestionText(std::int16_t first, std::int16_t second);

} // namespace sorobina
