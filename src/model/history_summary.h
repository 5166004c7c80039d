#pragma once

#include "model/history_file.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sorobina {

// One whole run of the history: when it started (milliseconds since 1970 UTC) and its result
// as the table ranks it: right answers (Normal), points (Survival), tenths taken (Contest).
struct HistoryRun {
    qint64 startedMs = 0;
    std::int32_t result = 0;

    friend bool operator==(const HistoryRun&, const HistoryRun&) = default;
};

// What the history says about one pair of hidden numbers in one mode and level.
struct PairRecord {
    static constexpr std::size_t Kept = 5;

    // The tenths of the last Kept right answers, in a ring; times[next] is the oldest once
    // the ring is full.
    std::array<std::int32_t, Kept> times{};
    std::uint8_t timeCount = 0;
    std::uint8_t next = 0;
    std::int32_t asked = 0;
    std::int32_t wrong = 0;
    bool lastWrong = false; // the last time it was asked, an answer to it was wrong
};

// The history of one mode and level.
struct ListHistory {
    // Hidden numbers lie in -20..20.
    static constexpr int Lowest = -20;
    static constexpr int Span = 41;

    std::vector<HistoryRun> runs; // in the order of the file
    std::vector<PairRecord> pairs = std::vector<PairRecord>(Span * Span);

    static std::size_t PairIndex(int first, int second) {
        return std::size_t((first - Lowest) * Span + (second - Lowest));
    }
    const PairRecord& pair(int first, int second) const { return pairs[PairIndex(first, second)]; }
};

struct HistorySummary {
    std::vector<ListHistory> lists = std::vector<ListHistory>(9);
    std::int64_t skippedLines = 0;

    ListHistory& of(GameMode mode, int level) {
        return lists[std::size_t(int(mode) * 3 + level - 1)];
    }
    const ListHistory& of(GameMode mode, int level) const {
        return lists[std::size_t(int(mode) * 3 + level - 1)];
    }
};

// Reads the history file as it streams past, keeping only the summary. A line that does not
// read as a row is skipped; a run counts only with all its questions in a row, from the first
// to the one that ended it. A line longer than MaxLine is skipped unread, so that a file
// without line ends is never held whole.
class HistoryReader {
public:
    // Far above the longest row (under 100 bytes).
    static constexpr qsizetype MaxLine = 4096;

    void Feed(QByteArrayView bytes);
    // The summary of all that was fed; the reader is done with it.
    HistorySummary Finish();
    // The bytes held of a line whose end has not come yet; at most MaxLine.
    qsizetype held() const { return carry_.size(); }

private:
    struct OpenRun {
        QByteArray started;
        GameMode mode = GameMode::Normal;
        std::uint8_t level = 0;
        std::uint8_t range = 0;
        std::int32_t next = 0;
        std::int64_t result = 0;
        bool open = false;
    };

    void Line(QByteArrayView line);
    void Count(const HistoryRow& row);
    void Follow(const HistoryRow& row, QByteArrayView started);

    HistorySummary summary_;
    QByteArray carry_;
    // Inside a line longer than MaxLine, up to its end.
    bool overlong_ = false;
    OpenRun run_;
    HistoryRow row_;
};

// Reads the history file of the application folder; no file is an empty history.
Status ReadHistory(Host& host, HistorySummary& summary);

// Milliseconds since 1970 UTC of a start as HistoryTimeStamp writes it.
qint64 TimeStampMs(QByteArrayView stamp);

// The plot of one list: each run's result and the best so far, in the order of their starts.
struct PlotPoint {
    qint64 startedMs = 0;
    std::int32_t result = 0;
    std::int32_t best = 0;

    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};
std::vector<PlotPoint> PlotPoints(const ListHistory& list, GameMode mode);

// One cell of the map: a pair of the range, smaller number first.
struct MapCell {
    std::int16_t first = 0;
    std::int16_t second = 0;
    std::int32_t asked = 0;
    std::int32_t wrong = 0;
    bool lastWrong = false;
    std::optional<double> medianTenths; // of the last five right answers; none without one

    friend bool operator==(const MapCell&, const MapCell&) = default;
};
// Every pair of the range, by second number and then first.
std::vector<MapCell> MapCells(const ListHistory& list, std::uint8_t rangeIndex);
// The count slowest cells that have a median, slowest first; equal medians by pair order.
std::vector<MapCell> SlowestPairs(const std::vector<MapCell>& cells, std::size_t count);

} // namespace sorobina
