#include "model/records_file.h"

#include "host/host.h"

#include <cmath>

namespace sorobina {

int RecordPosition(GameMode mode, int rank, int level, int k) {
    return 540 * static_cast<int>(mode) + 27 * (rank - 1) + 9 * (level - 1) + k;
}

void FillBuiltInRecords(RecordTable& table) {
    for (int r = 1; r <= RecordTable::Ranks; ++r) {
        for (int L = 1; L <= RecordTable::Levels; ++L) {
            const std::int32_t scores[] = {
                static_cast<std::int32_t>(std::floor((25 - r) * 4 * L / 20.0)),
                static_cast<std::int32_t>(std::floor((21 - r) * 10 * L / 60.0 * 100)) + 100,
                150 * L * r + 2000 * L,
            };
            for (int m = 0; m < RecordTable::Modes; ++m) {
                RecordEntry& e = table.at(static_cast<GameMode>(m), L, r);
                e.Score = scores[m];
                e.Name = {'Q', 'R', 'W', ' '};
                e.RangeIndex = 5;
            }
        }
    }
}

void LoadRecords(Host&, GameState& state) { FillBuiltInRecords(state.records); }

void SaveRecordsAndExit(Host& host, GameState&) { host.endProgram(); }

} // namespace sorobina
