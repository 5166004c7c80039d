// Any bytes as "Sorobina-history.csv". Read whole or in pieces of any size, they give the same
// summary; every run's result and every pair's figures stay within what a game can make; a
// line that reads as a row is written back as a line that reads as the same row.

#include "model/game_state.h"
#include "model/history_file.h"
#include "model/history_summary.h"
#include "support/history_rows.h"
#include "workspace.h"

#include <cstddef>
#include <cstdint>

using namespace sorobina;
using namespace sorobina::fuzzing;
using namespace sorobina::testing;

namespace {

HistorySummary Read(QByteArrayView bytes, qsizetype piece) {
    HistoryReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.Feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    return reader.Finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the size of the pieces the rest arrives in.
    const qsizetype piece = 1 + data[0];
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1,
                               static_cast<qsizetype>(size - 1));

    const HistorySummary whole = Read(bytes, std::max<qsizetype>(1, bytes.size()));
    const HistorySummary pieces = Read(bytes, piece);
    Require(whole.skippedLines == pieces.skippedLines, "pieces skip the same lines");
    for (std::size_t i = 0; i < whole.runs.size(); ++i) {
        const std::vector<HistoryRun>& runs = whole.runs[i];
        Require(runs == pieces.runs[i], "pieces give the same runs");
        const std::size_t list = i / HistorySummary::Ranges;
        const auto mode = static_cast<GameMode>(list / 3);
        const int level = int(list % 3) + 1;
        for (const HistoryRun& run : runs) {
            // Contest: at most an hour; Survival: at most 200 points a question.
            Require(run.result >= 0, "a result is never negative");
            Require(mode != GameMode::Contest || run.result <= 36000 * 20 * level,
                    "a Contest time stays within its questions' hours");
        }
        const std::vector<PlotPoint> points = PlotPoints(runs, mode);
        Require(points.size() == runs.size(), "a point for every run");
    }
    // Any day: the states of the pairs are only as the file's stamps make them.
    const std::int32_t today = DayNumber(QDate(2027, 1, 4));
    for (std::uint8_t range = 0; range < HistorySummary::Ranges; ++range) {
        const std::vector<MapCell> cells = MapCells(whole.ranges[range], range, today);
        Require(cells == MapCells(pieces.ranges[range], range, today), "pieces give the same map");
        for (const MapCell& cell : cells) {
            Require(cell.asked >= 0 && cell.wrong >= 0, "counts are never negative");
            Require(!cell.medianTenths || (*cell.medianTenths >= 0 && cell.asked > 0),
                    "a median comes from asked questions");
            Require((cell.state == PairClass::New) == (cell.asked == 0),
                    "a pair is new until it is asked");
        }
        Require(SlowestPairs(cells, 5).size() <= 5, "at most five slowest pairs");
    }

    // Line by line: what reads as a row writes back as the same row.
    for (const QByteArrayView line : QByteArray(bytes.data(), bytes.size()).split('\n')) {
        const auto row = ParseHistoryLine(line.endsWith('\r') ? line.chopped(1) : line);
        if (!row)
            continue;
        const QByteArray written = HistoryLine(*row);
        Require(written.endsWith("\r\n"), "a written line ends with CR LF");
        const auto again = ParseHistoryLine(QByteArrayView(written).chopped(2));
        Require(again && *again == *row, "a written row reads back the same");
    }
    return 0;
}
