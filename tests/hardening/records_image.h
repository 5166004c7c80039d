#pragma once

// The records file read from its layout alone, as a second opinion on the game's reader.

#include "model/record_table.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace sorobina::hardening {

inline constexpr int ImageSize = 1620;

// The table that the first 1,620 bytes of image hold; nothing when the image is shorter or a
// score does not fit into 31 bits.
inline std::optional<RecordTable> Decode(const QByteArray& image) {
    if (image.size() < ImageSize)
        return std::nullopt;
    RecordTable table;
    for (int m = 0; m < 3; ++m) {
        for (int r = 1; r <= 20; ++r) {
            for (int L = 1; L <= 3; ++L) {
                const int at = 540 * m + 27 * (r - 1) + 9 * (L - 1);
                const auto byte = [&](int i) { return static_cast<std::uint8_t>(image[at + i]); };
                if (byte(0) >= 128)
                    return std::nullopt;
                RecordEntry& e = table.at(static_cast<GameMode>(m), L, r);
                e.Score = static_cast<std::int32_t>(
                    (std::uint32_t{byte(0)} << 24) | (std::uint32_t{byte(1)} << 16) |
                    (std::uint32_t{byte(2)} << 8) | std::uint32_t{byte(3)});
                e.Name = {byte(4), byte(5), byte(6), byte(7)};
                e.RangeIndex = byte(8);
            }
        }
    }
    return table;
}

} // namespace sorobina::hardening
