/*
 * Turns the history file's lines into what the history screens show. Pieces of the file go through
 * Feed, which cuts them into lines, and ReadLine, which parses a line into row_ and hands it on
 * twice: CountAsking updates the record of the question's pair, FollowRun adds up the result of
 * the run. Feed takes the pieces in file order; Finish then reads what is left over and moves the
 * summary out. The functions at the end derive plot points, map cells, a ranking and class counts
 * from that summary without changing it.
 */
#include "model/history_summary.h"

#include "model/game_state.h"
#include "model/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace sorobina {

namespace {

// Does not check for digits: the stamp must have the shape that ParseHistoryFields demands.
int Digits(QByteArrayView text, qsizetype at, qsizetype count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so that a leap day falls at the end of its year: 2000-03-01 is
    // day 0 of era 5, and 5 * 146097 - 719468 = 11017.
    year -= month <= 2;
    // Rounds down for negative years too: January of year 0 belongs to year -1 and so to era -1.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// A Contest result is a total time, so less is better; the others are counts or points. An equal
// result is not better.
bool Better(GameMode mode, std::int32_t a, std::int32_t b) {
    return mode == GameMode::Contest ? a < b : a > b;
}

// A file written elsewhere may hold any count; the sum stops at the largest.
std::int32_t SaturatedSum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::numeric_limits<std::int32_t>::max(), std::int64_t{a} + b));
}

} // namespace

// A question left without any answer tells nothing about its pair, except in Survival, where
// running out of the question's own time counts as a failure.
bool IsAsking(const HistoryRow& row) {
    return row.end == QuestionEnd::Right || row.wrong > 0 ||
           (!row.practice && row.mode == GameMode::Survival && row.end == QuestionEnd::TimeOver);
}

std::int32_t DayNumber(const QDate& date) {
    if (!date.isValid())
        return 0;
    // The same day numbers as DaysFromCivil gives, so that today can be compared with the days
    // AskingDays::Next returns.
    return static_cast<std::int32_t>(date.toJulianDay() - QDate(1970, 1, 1).toJulianDay());
}

// Returns the local day on which a question was shown: the run's start plus the times of the
// questions before it. In a run started at 23:59:50 whose first question took 150 tenths, the
// second falls on the next day.
std::int32_t AskingDays::Next(QByteArrayView started, std::int32_t tenths) {
    // A run started without a clock (only in tests) has no day.
    if (started.size() < HistoryStampLength)
        return 0;
    if (!any_ || std::memcmp(started.data(), started_.data(), HistoryStampLength) != 0) {
        any_ = true;
        std::copy_n(started.data(), HistoryStampLength, started_.begin());
        const qint64 days =
            DaysFromCivil(Digits(started, 0, 4), Digits(started, 5, 2), Digits(started, 8, 2));
        at_ = (((days * 24 + Digits(started, 11, 2)) * 60 + Digits(started, 14, 2)) * 60 +
               Digits(started, 17, 2)) *
              10;
    }
    constexpr std::int64_t TenthsADay = 24 * 60 * 60 * 10;
    // Division that rounds down, for stamps before 1970 as well: at_ = -1 gives day -1, not 0.
    const std::int64_t day = at_ >= 0 ? at_ / TenthsADay : (at_ + 1) / TenthsADay - 1;
    // Added after the day is taken, since this question's time only delays the next one.
    at_ += std::max(tenths, 0);
    return static_cast<std::int32_t>(day);
}

void PairRecord::Count(const HistoryRow& row, std::int64_t order, std::int32_t day) {
    const Grade grade = GradeOf(row);
    // Must come before asked and lastDay change: it needs the days since the previous asking, and
    // a first asking has none.
    memory = NextMemory(memory, asked == 0 ? 0 : day - lastDay, grade);
    lastGrade = grade;
    lastDay = day;
    ++asked;
    wrong = SaturatedSum(wrong, row.wrong);
    lastWrong = row.wrong > 0;
    lastAsking = order;
    if (row.end == QuestionEnd::Right)
        Keep(row.tenths);
}

// Keeps the latest Kept times, oldest first; a full array drops its front to make room.
void PairRecord::Keep(std::int32_t tenths) {
    if (timeCount == Kept) {
        std::copy(times.begin() + 1, times.end(), times.begin());
        --timeCount;
    }
    times[timeCount++] = tenths;
}

PairClass PairRecord::Class(std::int32_t today) const {
    if (asked == 0)
        return PairClass::New;
    // A pair must have gone well the last time and have a stability of at least KnownStability;
    // only then does the time since decide between Known and Due.
    if (lastGrade < Grade::Good || memory.stability < KnownStability)
        return PairClass::NotYetKnown;
    return DaysSince(today) < memory.stability ? PairClass::Known : PairClass::Due;
}

double PairRecord::Recall(std::int32_t today) const {
    return asked == 0 ? 0 : Retrievability(memory.stability, DaysSince(today));
}

std::int32_t PairRecord::NextReview() const {
    // Rounded up to the first whole day on which the days passed are no longer below the
    // stability, where Class turns to Due: a stability of 10.5 gives lastDay + 11.
    return asked == 0 ? 0 : lastDay + static_cast<std::int32_t>(std::ceil(memory.stability));
}

std::optional<double> PairRecord::Median() const {
    if (timeCount == 0)
        return std::nullopt;
    // The places not yet filled sort to the end.
    std::array<std::int32_t, Kept> sorted;
    // Sorts a copy, because Keep relies on times staying in order of arrival.
    sorted.fill(std::numeric_limits<std::int32_t>::max());
    std::copy_n(times.begin(), timeCount, sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t half = timeCount / 2;
    if (timeCount % 2 == 1)
        return sorted[half];
    // An even count takes the mean of the middle two: 12 and 15 give 13.5.
    return (sorted[half - 1] + sorted[half]) / 2.0;
}

qint64 TimeStampMs(QByteArrayView stamp) {
    const qint64 days =
        DaysFromCivil(Digits(stamp, 0, 4), Digits(stamp, 5, 2), Digits(stamp, 8, 2));
    const qint64 local = ((days * 24 + Digits(stamp, 11, 2)) * 60 + Digits(stamp, 14, 2)) * 60 +
                         Digits(stamp, 17, 2);
    // Local time minus its offset is UTC: 09:41:07+09:00 becomes 00:41:07.
    return (local - TimeStampOffset(stamp)) * 1000;
}

std::int32_t TimeStampOffset(QByteArrayView stamp) {
    const std::int32_t offset =
        static_cast<std::int32_t>((Digits(stamp, 20, 2) * 60 + Digits(stamp, 23, 2)) * 60);
    return stamp[19] == '-' ? -offset : offset;
}

// A piece may end anywhere, so carry_ holds the beginning of a line until its end arrives. A line
// found whole within a piece is read in place, without a copy.
void HistoryReader::Feed(QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const char* end =
            static_cast<const char*>(std::memchr(bytes.data(), '\n', std::size_t(bytes.size())));
        if (overlong_) {
            if (!end)
                return;
            ++summary_.skippedLines;
            overlong_ = false;
        } else if (!end) {
            if (carry_.size() + bytes.size() > MaxLine) {
                carry_.clear();
                // The rest of the line is passed over up to its line end, and the line is counted
                // as skipped once, there or in Finish.
                overlong_ = true;
            } else {
                carry_.append(bytes.data(), bytes.size());
            }
            return;
        } else if (carry_.isEmpty()) {
            ReadLine(bytes.first(end - bytes.data()));
        } else {
            carry_.append(bytes.data(), end - bytes.data());
            ReadLine(carry_);
            carry_.clear();
        }
        bytes = bytes.sliced(end - bytes.data() + 1);
    }
}

HistorySummary HistoryReader::Finish() {
    // A last line that lost its line end may still be whole.
    if (!carry_.isEmpty())
        ReadLine(carry_);
    if (overlong_)
        ++summary_.skippedLines;
    carry_.clear();
    overlong_ = false;
    // A run still open here never reached its end in the file and is not listed.
    run_ = OpenRun{};
    return std::move(summary_);
}

void HistoryReader::ReadLine(QByteArrayView line) {
    // A CR of a line that a crash cut between CR and LF stays before the closing line end.
    while (line.endsWith('\r'))
        line.chop(1);
    QByteArrayView started;
    // The questions of a run share their line's start: only the rest needs reading.
    const QByteArrayView last(lastStart_.data(), lastStartLength_);
    // The remembered start runs through the comma after the range, so a match means that row_
    // already holds the right mode, level and range. Lines that fail to parse leave row_
    // unchanged, which keeps it in step with lastStart_.
    if (lastStartLength_ > 0 && line.startsWith(last)) {
        if (!ParseHistoryRest(line.sliced(lastStartLength_), row_)) {
            ++summary_.skippedLines;
            return;
        }
        started = line.first(HistoryStampLength);
    } else {
        qsizetype restAt = 0;
        if (!ParseHistoryFields(line, row_, started, restAt)) {
            // The header is no damaged line; chopped(2) takes off its CR LF, which line has lost
            // too.
            if (line != QByteArrayView(HistoryHeader).chopped(2))
                ++summary_.skippedLines;
            return;
        }
        // A start too long for the buffer is not remembered, and the next line is then parsed in
        // full.
        lastStartLength_ = restAt <= qsizetype(lastStart_.size()) ? restAt : 0;
        std::copy_n(line.data(), lastStartLength_, lastStart_.begin());
    }
    CountAsking(row_, started);
    FollowRun(row_, started);
}

void HistoryReader::CountAsking(const HistoryRow& row, QByteArrayView started) {
    // Comes before the IsAsking test: a question that does not count still took time, which moves
    // the later ones of its run.
    const std::int32_t day = days_.Next(started, row.tenths);
    if (!IsAsking(row))
        return;
    summary_.ranges[row.range].pair(row.first, row.second).Count(row, ++summary_.askings, day);
}

bool HistoryReader::IsNextQuestion(const HistoryRow& row, QByteArrayView started) const {
    return run_.open && row.question == run_.next && row.mode == run_.mode &&
           row.level == run_.level && row.range == run_.range &&
           std::memcmp(started.data(), run_.started.data(), HistoryStampLength) == 0;
}

bool HistoryReader::AddResult(const HistoryRow& row) {
    const bool right = row.end == QuestionEnd::Right;
    switch (row.mode) {
    case GameMode::Normal:
        run_.result += right ? 1 : 0;
        break;
    case GameMode::Survival: {
        // limit - row.tenths cannot be negative, as ParseHistoryRest refuses a time above the
        // limit.
        const std::int32_t limit = LimitsOf(row.mode, row.level).tenths;
        run_.result += right ? SurvivalPoints(limit - row.tenths, limit) : 0;
        break;
    }
    case GameMode::Contest:
        run_.result += row.tenths;
        break;
    }
    ++run_.next;
    return !right || (row.mode == GameMode::Contest &&
                      row.question == LimitsOf(row.mode, row.level).questions);
}

void HistoryReader::FollowRun(const HistoryRow& row, QByteArrayView started) {
    // Practice runs are no list's; their rows never fall inside a run's.
    if (row.practice) {
        run_.open = false;
        return;
    }
    // Question 1 opens a new run even if another is still open; that one is dropped unlisted.
    if (row.question == 1) {
        run_ = OpenRun{{}, row.mode, row.level, row.range, 1, 0, true};
        std::copy_n(started.data(), HistoryStampLength, run_.started.begin());
    } else if (!IsNextQuestion(row, started)) {
        // A question missing in between, or one of a run whose start was lost.
        run_.open = false;
        // After a gap the remaining rows are ignored until the next question 1: of questions 1, 2,
        // 4, 5 both 4 and 5 fail.
        return;
    }
    if (AddResult(row))
        ListRun();
}

void HistoryReader::ListRun() {
    const QByteArrayView stamp(run_.started.data(), HistoryStampLength);
    // The result is summed in a wider type and capped here to fit the list's 32 bits.
    summary_.runsOf(run_.mode, run_.level, run_.range)
        .push_back({TimeStampMs(stamp),
                    static_cast<std::int32_t>(std::min<std::int64_t>(
                        run_.result, std::numeric_limits<std::int32_t>::max())),
                    TimeStampOffset(stamp)});
    run_.open = false;
}

Status ReadHistory(Host& host, HistorySummary& summary) {
    HistoryReader reader;
    const Status s = host.readFileInPieces(HistoryPath(host.applicationFolder()),
                                           [&reader](QByteArrayView piece) { reader.Feed(piece); });
    // Done even if reading failed, so summary then holds what was read before the failure; the
    // caller learns of it from the status.
    summary = reader.Finish();
    return s;
}

std::vector<PlotPoint> PlotPoints(const std::vector<HistoryRun>& runs, GameMode mode) {
    std::vector<HistoryRun> sorted = runs;
    // The file's order need not be that of time. Runs with the same start keep their order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const HistoryRun& a, const HistoryRun& b) {
        return a.startedMs < b.startedMs;
    });
    std::vector<PlotPoint> points;
    points.reserve(sorted.size());
    for (const HistoryRun& run : sorted) {
        // The best result so far, this run included: Contest results 900, 950, 870 give 900, 900,
        // 870.
        const std::int32_t best = points.empty() || Better(mode, run.result, points.back().best)
                                      ? run.result
                                      : points.back().best;
        points.push_back({run.startedMs, run.result, best, run.offsetSeconds});
    }
    return points;
}

// Pairs never asked get a cell as well, with class New and no median.
std::vector<MapCell> MapCells(const PairTable& table, std::uint8_t rangeIndex, std::int32_t today) {
    std::vector<MapCell> cells;
    ForEachRangePair(rangeIndex, [&](std::int16_t first, std::int16_t second) {
        const PairRecord& pair = table.pair(first, second);
        cells.push_back({first, second, pair.asked, pair.wrong, pair.lastWrong, pair.Median(),
                         pair.Class(today), pair.NextReview()});
    });
    return cells;
}

std::vector<MapCell> SlowestPairs(const std::vector<MapCell>& cells, std::size_t count) {
    // 0: never answered right; 1: wrong the last time; 2: the others with a time.
    const auto group = [](const MapCell& cell) {
        return !cell.medianTenths ? 0 : cell.lastWrong ? 1 : 2;
    };
    std::vector<MapCell> worst;
    std::copy_if(cells.begin(), cells.end(), std::back_inserter(worst),
                 [](const MapCell& cell) { return cell.asked > 0; });
    std::stable_sort(worst.begin(), worst.end(), [&group](const MapCell& a, const MapCell& b) {
        if (group(a) != group(b))
            return group(a) < group(b);
        if (group(a) == 0)
            return a.asked > b.asked;
        // Both cells have a median here, since group 0 is dealt with above. The slowest comes
        // first, but a pair wrong the last time precedes even slower ones of group 2.
        return *a.medianTenths > *b.medianTenths;
    });
    if (worst.size() > count)
        worst.resize(count);
    return worst;
}

void ClassCounts::Add(PairClass state) {
    switch (state) {
    case PairClass::Known:
        ++known;
        break;
    case PairClass::Due:
        ++due;
        break;
    case PairClass::NotYetKnown:
        ++notYetKnown;
        break;
    case PairClass::New:
        ++fresh;
        break;
    }
}

ClassCounts CountClasses(const std::vector<MapCell>& cells) {
    ClassCounts counts;
    for (const MapCell& cell : cells)
        counts.Add(cell.state);
    return counts;
}

} // namespace sorobina
