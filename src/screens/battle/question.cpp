/*
 * Words a pair by its sum and product: 2 and 5 give 7 and 10.
 */
#include "screens/battle/question.h"

namespace sorobina {

QString QuestionText(std::int16_t first, std::int16_t second) {
    return QStringLiteral("たして ") + QString::number(first + second) +
           QStringLiteral(" かけて ") + QString::number(first * second);
}

} // namespace sorobina
