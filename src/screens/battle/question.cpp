/*
 * Draws numbers for a question, checks a pair against the previous one and writes the question
 * line.
 */
#include "screens/battle/question.h"

#include "host/host.h"

#include <cmath>
#include <utility>

namespace sorobina {

std::int16_t RandomBetween(Host& host, std::int16_t low, std::int16_t high) {
    if (low > high)
        std::swap(low, high);
    const float count = static_cast<float>(high - low + 1);
    const float r = host.randomDraw();
    // From 1 to 9 the count is 9, and a draw of 0.5 gives floor(4.5) + 1 = 5. The draw must be at
    // least 0 and below 1 to stay within the bounds.
    return static_cast<std::int16_t>(static_cast<int>(std::floor(count * r)) + low);
}

bool PairAllowed(std::int16_t first, std::int16_t second, std::int16_t prevFirst,
                 std::int16_t prevSecond, GameMode mode) {
    // Equal sum and product mean the same pair in either order: 4 and 3 after 3 and 4 give 7 and
    // 12 again.
    const bool repeats =
        first + second == prevFirst + prevSecond && first * second == prevFirst * prevSecond;
    if (repeats)
        return false;
    if (first == 0 && second == 0)
        return false;
    return mode != GameMode::Contest || first * second != 0;
}

QString QuestionText(std::int16_t first, std::int16_t second) {
    return QStringLiteral("たして ") + QString::number(first + second) +
           QStringLiteral(" かけて ") + QString::number(first * second);
}

} // namespace sorobina
