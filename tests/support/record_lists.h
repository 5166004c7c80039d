#pragma once

// Record lists filled for the tests of where a run's result ranks.

#include "model/game_mode.h"
#include "model/record_table.h"

#include <cstdint>
#include <functional>

namespace sorobina::testing {

// A record's name: four character codes.
using Name = decltype(RecordEntry::Name);

// Fills one list with scoreOf(rank) for ranks 1..20.
inline void FillList(RecordTable& table, GameMode mode, int level,
                     const std::function<std::int32_t(int)>& scoreOf) {
    for (int rank = 1; rank <= RecordTable::Ranks; ++rank)
        table.at(mode, level, rank) = RecordEntry{scoreOf(rank), {'Q', 'R', 'W', ' '}, 1};
}

// Fills the Contest list of level with times that any run beats.
inline void FillWithSlowTimes(RecordTable& table, int level) {
    FillList(table, GameMode::Contest, level, [](int r) { return 100000 + r; });
}

// Normal level 1: 40, 38, ..., 2. Survival level 2: 1000, 950, ..., 50. Contest level 1:
// 720, 740, ..., 1100.
inline void FillTable(RecordTable& table) {
    FillList(table, GameMode::Normal, 1, [](int r) { return 42 - 2 * r; });
    FillList(table, GameMode::Survival, 2, [](int r) { return 1050 - 50 * r; });
    FillList(table, GameMode::Contest, 1, [](int r) { return 700 + 20 * r; });
}

} // namespace sorobina::testing
