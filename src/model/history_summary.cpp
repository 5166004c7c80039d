#include "model/history_summary.h"

#include "model/game_state.h"
#include "model/scoring.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sorobina {

namespace {

int Digits(QByteArrayView text, qsizetype at, qsizetype count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool Better(GameMode mode, std::int32_t a, std::int32_t b) {
    return mode == GameMode::Contest ? a < b : a > b;
}

std::optional<double> Median(const PairRecord& pair) {
    if (pair.timeCount == 0)
        return std::nullopt;
    // The places not yet filled sort to the end.
    std::array<std::int32_t, PairRecord::Kept> times;
    times.fill(std::numeric_limits<std::int32_t>::max());
    std::copy_n(pair.times.begin(), pair.timeCount, times.begin());
    std::sort(times.begin(), times.end());
    const std::size_t half = pair.timeCount / 2;
    if (pair.timeCount % 2 == 1)
        return times[half];
    return (times[half - 1] + times[half]) / 2.0;
}

} // namespace

qint64 TimeStampMs(QByteArrayView stamp) {
    const qint64 days =
        DaysFromCivil(Digits(stamp, 0, 4), Digits(stamp, 5, 2), Digits(stamp, 8, 2));
    const qint64 local = ((days * 24 + Digits(stamp, 11, 2)) * 60 + Digits(stamp, 14, 2)) * 60 +
                         Digits(stamp, 17, 2);
    const qint64 offset = (Digits(stamp, 20, 2) * 60 + Digits(stamp, 23, 2)) * 60;
    return (stamp[19] == '-' ? local + offset : local - offset) * 1000;
}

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
                overlong_ = true;
            } else {
                carry_.append(bytes.data(), bytes.size());
            }
            return;
        } else if (carry_.isEmpty()) {
            Line(bytes.first(end - bytes.data()));
        } else {
            carry_.append(bytes.data(), end - bytes.data());
            Line(carry_);
            carry_.clear();
        }
        bytes = bytes.sliced(end - bytes.data() + 1);
    }
}

HistorySummary HistoryReader::Finish() {
    // A last line that lost its line end may still be whole.
    if (!carry_.isEmpty())
        Line(carry_);
    if (overlong_)
        ++summary_.skippedLines;
    carry_.clear();
    overlong_ = false;
    run_ = OpenRun{};
    return std::move(summary_);
}

void HistoryReader::Line(QByteArrayView line) {
    // A CR of a line that a crash cut between CR and LF stays before the closing line end.
    while (line.endsWith('\r'))
        line.chop(1);
    QByteArrayView started;
    if (!ParseHistoryFields(line, row_, started)) {
        if (line != QByteArrayView(HistoryHeader).chopped(2))
            ++summary_.skippedLines;
        return;
    }
    Count(row_);
    Follow(row_, started);
}

void HistoryReader::Count(const HistoryRow& row) {
    PairRecord& pair =
        summary_.of(row.mode, row.level).pairs[ListHistory::PairIndex(row.first, row.second)];
    ++pair.asked;
    // A file written elsewhere may hold any count; the sum stops at the largest.
    pair.wrong = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::numeric_limits<std::int32_t>::max(), std::int64_t{pair.wrong} + row.wrong));
    pair.lastWrong = row.wrong > 0;
    if (row.end == QuestionEnd::Right) {
        pair.times[pair.next] = row.tenths;
        pair.next = static_cast<std::uint8_t>((pair.next + 1) % PairRecord::Kept);
        pair.timeCount =
            static_cast<std::uint8_t>(std::min<std::size_t>(pair.timeCount + 1, PairRecord::Kept));
    }
}

void HistoryReader::Follow(const HistoryRow& row, QByteArrayView started) {
    if (row.question == 1) {
        run_ = OpenRun{started.toByteArray(), row.mode, row.level, row.range, 1, 0, true};
    } else if (!run_.open || row.question != run_.next || row.mode != run_.mode ||
               row.level != run_.level || row.range != run_.range || started != run_.started) {
        // A question missing in between, or one of a run whose start was lost.
        run_.open = false;
        return;
    }
    const bool right = row.end == QuestionEnd::Right;
    switch (row.mode) {
    case GameMode::Normal:
        run_.result += right ? 1 : 0;
        break;
    case GameMode::Survival:
        run_.result += right ? SurvivalPoints(row.level * 100 - row.tenths, row.level * 100) : 0;
        break;
    case GameMode::Contest:
        run_.result += row.tenths;
        break;
    }
    ++run_.next;
    const bool last = !right || (row.mode == GameMode::Contest && row.question == row.level * 20);
    if (!last)
        return;
    summary_.of(row.mode, row.level)
        .runs.push_back({TimeStampMs(run_.started),
                         static_cast<std::int32_t>(std::min<std::int64_t>(
                             run_.result, std::numeric_limits<std::int32_t>::max()))});
    run_.open = false;
}

Status ReadHistory(Host& host, HistorySummary& summary) {
    HistoryReader reader;
    const Status s = host.readFileInPieces(HistoryPath(host.applicationFolder()),
                                           [&reader](QByteArrayView piece) { reader.Feed(piece); });
    summary = reader.Finish();
    return s;
}

std::vector<PlotPoint> PlotPoints(const ListHistory& list, GameMode mode) {
    std::vector<HistoryRun> runs = list.runs;
    std::stable_sort(runs.begin(), runs.end(), [](const HistoryRun& a, const HistoryRun& b) {
        return a.startedMs < b.startedMs;
    });
    std::vector<PlotPoint> points;
    points.reserve(runs.size());
    for (const HistoryRun& run : runs) {
        const std::int32_t best = points.empty() || Better(mode, run.result, points.back().best)
                                      ? run.result
                                      : points.back().best;
        points.push_back({run.startedMs, run.result, best});
    }
    return points;
}

std::vector<MapCell> MapCells(const ListHistory& list, std::uint8_t rangeIndex) {
    std::vector<MapCell> cells;
    if (rangeIndex >= NumberRanges.size())
        return cells;
    const NumberRange& range = NumberRanges[rangeIndex];
    for (int second = range.Low; second <= range.High; ++second) {
        for (int first = range.Low; first <= second; ++first) {
            const PairRecord& pair = list.pair(first, second);
            cells.push_back({static_cast<std::int16_t>(first), static_cast<std::int16_t>(second),
                             pair.asked, pair.wrong, pair.lastWrong, Median(pair)});
        }
    }
    return cells;
}

std::vector<MapCell> SlowestPairs(const std::vector<MapCell>& cells, std::size_t count) {
    std::vector<MapCell> timed;
    std::copy_if(cells.begin(), cells.end(), std::back_inserter(timed),
                 [](const MapCell& cell) { return cell.medianTenths.has_value(); });
    std::stable_sort(timed.begin(), timed.end(), [](const MapCell& a, const MapCell& b) {
        return *a.medianTenths > *b.medianTenths;
    });
    if (timed.size() > count)
        timed.resize(count);
    return timed;
}

} // namespace sorobina
