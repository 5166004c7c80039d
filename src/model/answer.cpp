/*
 * Edits a typed answer of two numbers and checks it against the pair that was asked. EditAnswer
 * applies one key code at a time and keeps no state besides the line, so what a key may do depends
 * on the text typed so far. IsRightAnswer splits the line at the separator and compares the sum
 * and product of its two parts.
 */
#include "model/answer.h"

#include <optional>

namespace sorobina {

namespace {

const QChar Separator(u'と');

// A part of the answer line as a number: an optional minus sign and digits. The line is at
// most nine characters, so 64 bits hold a part and any product of two; anything else in a
// part is no number at all.
std::optional<std::int64_t> PartValue(QStringView part) {
    const bool negative = part.startsWith(QLatin1Char('-'));
    const QStringView digits = part.mid(negative ? 1 : 0);
    if (digits.size() > AnswerLength)
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // For "-12" the digits give 1, then 1 * 10 + 2 = 12; the sign is applied last.
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

} // namespace

KeyResult EditAnswer(QString& input, std::int16_t code) {
    // A full line can still be shortened or judged: 47 erases like Backspace and is exempted by
    // value, while Backspace, Enter and Escape are below 32.
    if (input.size() >= AnswerLength && code != 47 && code > 31)
        return KeyResult::TooLong;

    const bool empty = input.isEmpty();
    switch (code) {
    case 27:
        input.clear();
        return KeyResult::Edited;
    case 8:
    case 47:
        if (empty)
            return KeyResult::Refused;
        input.chop(1);
        return KeyResult::Edited;
    case 13:
        return KeyResult::Judge;
    case 32:
    case 38:
    case 44:
    case 46:
    case 95:
        // "3" becomes "3と", but an empty line, "-" and "3と4" refuse a separator.
        if (empty || input.contains(Separator) || input.endsWith(QLatin1Char('-')))
            return KeyResult::Refused;
        input.append(Separator);
        return KeyResult::Edited;
    case 45:
        if (!empty && !input.endsWith(Separator))
            return KeyResult::Refused;
        input.append(QLatin1Char('-'));
        return KeyResult::Edited;
    case 48:
        if (input.endsWith(QLatin1Char('-')))
            return KeyResult::Refused;
        input.append(QLatin1Char('0'));
        return KeyResult::Edited;
    default:
        break;
    }
    if (code >= 49 && code <= 57) {
        if (input == QLatin1String("0") || input.endsWith(QString(Separator) + QLatin1Char('0')))
            return KeyResult::Refused;
        input.append(QChar(code));
        return KeyResult::Edited;
    }
    return KeyResult::Edited;
}

bool IsRightAnswer(const QString& input, std::int16_t first, std::int16_t second) {
    const qsizetype at = input.indexOf(Separator);
    if (at < 0)
        return false;
    const auto a = PartValue(QStringView(input).left(at));
    const auto b = PartValue(QStringView(input).mid(at + 1));
    if (!a || !b)
        return false;
    // Sum and product fix two numbers up to their order: for 3 and -4, "-4と3" matches with -1 and
    // -12, while "2と-3" has the same sum but the product -6.
    return *a * *b == std::int64_t{first} * second && *a + *b == std::int64_t{first} + second;
}

} // namespace sorobina
