#pragma once

#include "model/game_mode.h"

#include <array>
#include <cstdint>

namespace sorobina {

struct RecordEntry {
    std::int32_t Score = 0;
    std::array<std::uint8_t, 4> Name{};
    std::uint8_t RangeIndex = 0;

    friend bool operator==(const RecordEntry&, const RecordEntry&) = default;
};

// The twenty best results of each mode and level, rank 1 the best. Every place always holds
// an entry; the lists keep their order because only InsertRecord changes them.
class RecordTable {
public:
    static constexpr int Ranks = 20;
    static constexpr int Levels = 3;
    static constexpr int Modes = 3;

    // level 1..3, rank 1..20
    RecordEntry& at(GameMode mode, int level, int rank);
    const RecordEntry& at(GameMode mode, int level, int rank) const;

    friend bool operator==(const RecordTable&, const RecordTable&) = default;

private:
    static int indexOf(GameMode mode, int level, int rank);

    std::array<RecordEntry, Modes * Ranks * Levels> entries_{};
};

// The rank 1..21 that score would take in the list of mode and level; 21: not in the list.
// Entries equal to score count as better, and in Contest the lower score is better.
std::int32_t RankOf(const RecordTable& table, std::int32_t score, GameMode mode,
                    std::uint8_t level);

// Puts entry at rank 1..20 of the list, moving the entries below it down one place and
// dropping the one at rank 20.
void InsertRecord(RecordTable& table, GameMode mode, std::uint8_t level, std::int32_t rank,
                  const RecordEntry& entry);

} // namespace sorobina
