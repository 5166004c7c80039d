#pragma once

// The scripted host's random draws and the key codes of typed text, for the tests of runs.

#include <QChar>
#include <cstdint>

namespace sorobina {

// The draw that RandomBetween(low, high) turns into value.
inline float DrawFor(int value, int low, int high) {
    return (static_cast<float>(value - low) + 0.5f) / static_cast<float>(high - low + 1);
}

// The code the key strip gets for a typed character; non-ASCII stands for the host's negative
// codes.
inline std::int16_t CodeOf(QChar c) {
    return c.unicode() < 128 ? static_cast<std::int16_t>(c.unicode()) : std::int16_t{-1};
}

} // namespace sorobina
