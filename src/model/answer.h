#pragma once

#include <QString>
#include <cstdint>

namespace sorobina {

// The longest answer line.
inline constexpr int AnswerLength = 9;

// What a key code did to the answer line.
enum class KeyResult : std::uint8_t {
    Edited,  // the line may have changed; redraw it
    Refused, // beep; the line is unchanged but redrawn
    TooLong, // beep; the line is full and not redrawn
    Judge,   // Enter: judge the line
};

// Applies one key code to the answer line under the answer grammar: digits, "-" at the start
// of a number, one "と" between the numbers, no "-0", nothing after a lone leading "0". The
// codes are Backspace 8, Enter 13, Escape 27 and the characters' own; other control keys are
// 31 or less and the host's characters outside one byte negative.
KeyResult EditAnswer(QString& input, std::int16_t code);

// Whether the line names first and second in either order: the parts around "と" read as
// whole numbers (an empty part or a lone "-" reads 0) give the same sum and product.
bool IsRightAnswer(const QString& input, std::int16_t first, std::int16_t second);

} // namespace sorobina
