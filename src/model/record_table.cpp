/*
 * Keeps all the ranked lists in one flat array, finds the rank of a new result and makes room for
 * it. InsertRecord takes a rank as RankOf gives it, except 21, which has no place in the list.
 */
#include "model/record_table.h"

#include <QtGlobal>

namespace sorobina {

int RecordTable::indexOf(GameMode mode, int level, int rank) {
    const int m = static_cast<int>(mode);
    Q_ASSERT(m >= 0 && m < Modes && level >= 1 && level <= Levels && rank >= 1 && rank <= Ranks);
    // Levels lie side by side within a rank, and ranks within a mode: mode 1, rank 2, level 3
    // gives (20 + 1) * 3 + 2 = 65.
    return (m * Ranks + (rank - 1)) * Levels + (level - 1);
}

RecordEntry& RecordTable::at(GameMode mode, int level, int rank) {
    return entries_[indexOf(mode, level, rank)];
}

const RecordEntry& RecordTable::at(GameMode mode, int level, int rank) const {
    return entries_[indexOf(mode, level, rank)];
}

std::int32_t RankOf(const RecordTable& table, std::int32_t score, GameMode mode,
                    std::uint8_t level) {
    std::int32_t count = 0;
    // Every entry is compared: a list read from a foreign file need not be sorted.
    for (int rank = 1; rank <= RecordTable::Ranks; ++rank) {
        const std::int32_t listed = table.at(mode, level, rank).Score;
        const bool better = mode == GameMode::Contest ? listed <= score : listed >= score;
        if (better)
            ++count;
    }
    return count + 1;
}

void InsertRecord(RecordTable& table, GameMode mode, std::uint8_t level, std::int32_t rank,
                  const RecordEntry& entry) {
    // Goes from the bottom up, so each entry is copied down before it is overwritten.
    for (int i = RecordTable::Ranks - 1; i >= rank; --i)
        table.at(mode, level, i + 1) = table.at(mode, level, i);
    table.at(mode, level, rank) = entry;
}

} // namespace sorobina
