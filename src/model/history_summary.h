#pragma once

#include "model/game_state.h"
#include "model/history_file.h"
#include "model/memory_schedule.h"

#include <QByteArray>
#include <QDate>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sorobina {

// One whole run of the history: when it started (milliseconds since 1970 UTC), its result as
// the table ranks it: right answers (Normal), points (Survival), tenths taken (Contest), and
// the offset from UTC of the player's clock at its start, as its stamp gives it.
struct HistoryRun {
    qint64 startedMs = 0;
    std::int32_t result = 0;
    std::int32_t offsetSeconds = 0;

    friend bool operator==(const HistoryRun&, const HistoryRun&) = default;
};

// Whether a pair is learnt, by its memory state today. Known and Due need a last asking graded
// Good or Easy and a stability of at least KnownStability days.
enum class PairClass : std::uint8_t {
    New,         // never asked
    NotYetKnown, // asked, and neither known nor due
    Due,         // known, and its stability's days have passed since its last asking
    Known,       // known, fewer days since its last asking than its stability (R today > 0.9)
};
inline constexpr double KnownStability = 7;

// Days since 1970-01-01 of a date; 0 for no date.
std::int32_t DayNumber(const QDate& date);

// The calendar day of each asking at the player's own clock, in days since 1970-01-01: its
// run's start in the run's own offset, plus the tenths of the run's questions before it.
class AskingDays {
public:
    // The day of a row of the run started at started that took tenths; the rows of one run
    // come one after another.
    std::int32_t Next(QByteArrayView started, std::int32_t tenths);

private:
    std::array<char, HistoryStampLength> started_{};
    bool any_ = false;
    // Tenths since 1970-01-01 at the run's own clock, of the row to come.
    std::int64_t at_ = 0;
};

// Whether a row asked its pair: it was answered right, or answered wrong at least once, or it
// was a Survival question whose time ran out. A question that the end of a Normal run, the
// hour of a Contest run or 中止 cut off without a wrong answer tells nothing of the pair.
bool IsAsking(const HistoryRow& row);

// What the history says about one pair of hidden numbers on one range, over every mode, level
// and practice run.
struct PairRecord {
    static constexpr std::size_t Kept = 5;

    // In an order that packs a record into 64 bytes.
    // FSRS-6's state after the last asking, folded over the askings in file order.
    MemoryState memory;
    // The place of its last asking in the order of all askings read; 0 when never asked.
    std::int64_t lastAsking = 0;
    // The tenths of the last Kept right answers, the oldest first.
    std::array<std::int32_t, Kept> times{};
    std::int32_t asked = 0;
    std::int32_t wrong = 0;
    std::int32_t lastDay = 0; // of the last asking, as AskingDays tells it
    std::uint8_t timeCount = 0;
    Grade lastGrade = Grade::Again;
    bool lastWrong = false; // the last time it was asked, an answer to it was wrong

    // Takes in an asking row of this pair, the order-th asking read, asked on day.
    void Count(const HistoryRow& row, std::int64_t order, std::int32_t day);
    // The step of the memory state that such an asking makes.
    struct MemoryStep {
        MemoryState* state;
        std::int32_t days;
        Grade grade;
    };
    // All that Count takes in but the memory state's step, which it leaves to the caller.
    MemoryStep CountAllButMemory(const HistoryRow& row, std::int64_t order, std::int32_t day);
    PairClass Class(std::int32_t today) const;
    // The days since the last asking, none before it (a clock set back).
    std::int32_t DaysSince(std::int32_t today) const { return std::max(today - lastDay, 0); }
    // The probability of recall today; 0 when never asked.
    double Recall(std::int32_t today) const;
    // The day of the next review: the last asking's day plus the stability in whole days,
    // rounded up.
    std::int32_t NextReview() const;
    // Of the kept right answers; none without one.
    std::optional<double> Median() const;

    friend bool operator==(const PairRecord&, const PairRecord&) = default;

private:
    void Keep(std::int32_t tenths);
};

static_assert(sizeof(PairRecord) <= 64, "a pair's record fits a cache line");

// The pairs of one range. Hidden numbers lie in -20..20.
struct PairTable {
    static constexpr int Lowest = -20;
    static constexpr int Span = 41;

    std::vector<PairRecord> pairs = std::vector<PairRecord>(Span * Span);

    static std::size_t PairIndex(int first, int second) {
        return std::size_t((first - Lowest) * Span + (second - Lowest));
    }
    const PairRecord& pair(int first, int second) const { return pairs[PairIndex(first, second)]; }
    PairRecord& pair(int first, int second) { return pairs[PairIndex(first, second)]; }

    friend bool operator==(const PairTable&, const PairTable&) = default;
};

struct HistorySummary {
    static constexpr std::size_t Lists = 9;
    static constexpr std::size_t Ranges = NumberRanges.size();

    // The runs of each mode, level and range, in the order of the file.
    std::vector<std::vector<HistoryRun>> runs =
        std::vector<std::vector<HistoryRun>>(Lists * Ranges);
    std::vector<PairTable> ranges = std::vector<PairTable>(Ranges);
    std::int64_t skippedLines = 0;
    std::int64_t askings = 0;

    static std::size_t RunsIndex(GameMode mode, int level, std::uint8_t range) {
        return (std::size_t(int(mode) * 3 + level - 1)) * Ranges + range;
    }
    std::vector<HistoryRun>& runsOf(GameMode mode, int level, std::uint8_t range) {
        return runs[RunsIndex(mode, level, range)];
    }
    const std::vector<HistoryRun>& runsOf(GameMode mode, int level, std::uint8_t range) const {
        return runs[RunsIndex(mode, level, range)];
    }

    friend bool operator==(const HistorySummary&, const HistorySummary&) = default;
};

// Reads the history file as it streams past, keeping only the summary: fed the file's bytes in
// order, in pieces cut anywhere. A line that does not read as a row is skipped; a run counts
// only with all its questions in a row, from the first to the one that ended it. A line longer
// than MaxLine is skipped unread, so that a file without line ends is never held whole.
class HistoryReader {
public:
    // Far above the longest row (under 100 bytes).
    static constexpr qsizetype MaxLine = 4096;

    void Feed(QByteArrayView bytes);
    // The summary of all that was fed; the reader is done with it.
    HistorySummary Finish();

private:
    // The run whose questions are being read.
    struct OpenRun {
        std::array<char, HistoryStampLength> started{};
        GameMode mode = GameMode::Normal;
        std::uint8_t level = 0;
        std::uint8_t range = 0;
        std::int32_t next = 0;
        std::int64_t result = 0;
        bool open = false;
    };

    void ReadLine(QByteArrayView line);
    void CountAsking(const HistoryRow& row, QByteArrayView started);
    // Takes the memory steps held back: several pairs' at once take less time than each at its
    // asking, as the processor works on them side by side.
    void StepMemories();
    // Adds the row to the open run when it is that run's next question, or begins a run with it.
    void FollowRun(const HistoryRow& row, QByteArrayView started);
    bool IsNextQuestion(const HistoryRow& row, QByteArrayView started) const;
    // Adds the question's result to the open run; whether the question ended the run.
    bool AddResult(const HistoryRow& row);
    // Puts the open run, whole, among its list's runs.
    void ListRun();

    HistorySummary summary_;
    QByteArray carry_;
    // Inside a line longer than MaxLine, up to its end.
    bool overlong_ = false;
    OpenRun run_;
    // The last row read, and its line's start up to its range, when that is no longer than
    // lastStart_.
    HistoryRow row_;
    AskingDays days_;
    // The memory steps held back, in the order of their askings, which they are taken in.
    std::array<PairRecord::MemoryStep, 8> steps_{};
    std::size_t stepCount_ = 0;
    std::array<char, 64> lastStart_{};
    qsizetype lastStartLength_ = 0;
};

// A history longer than this is read from the event loop, HistorySlice bytes at a time, so that
// its screen opens at once and closes while it reads (years of play make a few MB).
inline constexpr qint64 HistoryReadAtOnce = qint64{64} << 20;
inline constexpr qint64 HistorySlice = qint64{8} << 20;
// One longer than this is not read at all: no play makes it, and its read would take minutes.
inline constexpr qint64 HistoryLongest = qint64{4} << 30;

// Reads the history file of the application folder; no file is an empty history.
Status ReadHistory(Host& host, HistorySummary& summary);

// Milliseconds since 1970 UTC of a start as HistoryTimeStamp writes it, and the offset from
// UTC that it names.
qint64 TimeStampMs(QByteArrayView stamp);
std::int32_t TimeStampOffset(QByteArrayView stamp);

// The plot of one list: each run's result and the best so far, in the order of their starts.
struct PlotPoint {
    qint64 startedMs = 0;
    std::int32_t result = 0;
    std::int32_t best = 0;
    std::int32_t offsetSeconds = 0; // of the run's own stamp

    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};
std::vector<PlotPoint> PlotPoints(const std::vector<HistoryRun>& runs, GameMode mode);

// Calls take(first, second) for every pair of a range that a battle can ask (all but 0 and 0),
// smaller number first, by second number and then first.
template <typename Take> void ForEachRangePair(std::uint8_t rangeIndex, Take take) {
    if (rangeIndex >= NumberRanges.size())
        return;
    const NumberRange& range = NumberRanges[rangeIndex];
    for (int second = range.Low; second <= range.High; ++second) {
        for (int first = range.Low; first <= second; ++first) {
            if (first != 0 || second != 0)
                take(static_cast<std::int16_t>(first), static_cast<std::int16_t>(second));
        }
    }
}

// One cell of the map: a pair of the range, smaller number first.
struct MapCell {
    std::int16_t first = 0;
    std::int16_t second = 0;
    std::int32_t asked = 0;
    std::int32_t wrong = 0;
    bool lastWrong = false;
    std::optional<double> medianTenths; // of the last five right answers; none without one
    PairClass state = PairClass::New;
    std::int32_t nextReview = 0; // the day, as PairRecord::NextReview; 0 when never asked

    friend bool operator==(const MapCell&, const MapCell&) = default;
};
// Every pair of the range that a battle can ask (all but 0 and 0), by second number and then
// first, with its state today.
std::vector<MapCell> MapCells(const PairTable& table, std::uint8_t rangeIndex, std::int32_t today);
// The count worst cells: first those asked but never answered right, the most asked first;
// then those whose last asking had a wrong answer; then the slowest medians. Within each, the
// slower median first, then the pair order.
std::vector<MapCell> SlowestPairs(const std::vector<MapCell>& cells, std::size_t count);

// How many cells are in each class.
struct ClassCounts {
    int known = 0;
    int due = 0;
    int notYetKnown = 0;
    int fresh = 0; // new

    void Add(PairClass state);

    friend bool operator==(const ClassCounts&, const ClassCounts&) = default;
};
ClassCounts CountClasses(const std::vector<MapCell>& cells);

} // namespace sorobina
