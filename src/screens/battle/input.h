#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace sorobina {

// The code a key on the quiz screen reports: Backspace 8, Return and Enter 13, Escape 27, a
// one-ASCII-character text its code, any other text -1; nothing for keys without text.
std::optional<std::int16_t> KeyCode(int key, const QString& text);

} // namespace sorobina
