#pragma once

#include "model/game_mode.h"

#include <QString>
#include <cstdint>

namespace sorobina {

class Host;

// A whole number from low to high, both included, from one random draw; the bounds may come
// in either order.
std::int16_t RandomBetween(Host& host, std::int16_t low, std::int16_t high);

// Whether first and second make a fair next question after prevFirst and prevSecond: not the
// same two numbers again in either order, not 0 and 0, and in Contest no 0 at all.
bool PairAllowed(std::int16_t first, std::int16_t second, std::int16_t prevFirst,
                 std::int16_t prevSecond, GameMode mode);

// The question line: 「たして 7 かけて 12」.
QString QuestionText(std::int16_t first, std::int16_t second);

} // namespace sorobina
