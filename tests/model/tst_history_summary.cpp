#include "host/scripted_host.h"
#include "model/history_summary.h"
#include "support/history_rows.h"
#include "support/memory.h"
#include "support/test_files.h"

#include <QTest>
#include <algorithm>
#include <filesystem>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// Contest, 20 questions on 1 and 2, a second each: cleared in 200 tenths.
QByteArray ContestCleared() {
    QByteArray lines;
    for (int q = 1; q <= 20; ++q)
        lines += "2026-12-05T20:00:00+09:00,contest,1,1," + QByteArray::number(q) +
                 ",3,2,1,2,10,0,right\r\n";
    return lines;
}

// Runs of every mode, some of them broken, with a foreign and a damaged line among them.
QByteArray Fixture() {
    return QByteArray(HistoryHeader) +
           // A: Normal, 3 right.
           "2026-12-01T20:00:00+09:00,normal,1,1,1,7,12,3,4,30,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,2,11,18,2,9,50,1,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,3,7,12,3,4,20,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,4,2,1,1,1,500,2,timeover\r\n"
           // B: Normal, started a day before A although written after it; 1 right.
           "2026-11-30T20:00:00+09:00,normal,1,1,1,7,12,3,4,40,0,right\r\n"
           "2026-11-30T20:00:00+09:00,normal,1,1,2,10,25,5,5,560,0,timeover\r\n"
           "some other program's line\r\n"
           // C: Normal, in UTC (17:00 in Tokyo on 2 December); 3 right, then abandoned.
           "2026-12-02T08:00:00+00:00,normal,1,1,1,7,12,3,4,10,0,right\r\n"
           "2026-12-02T08:00:00+00:00,normal,1,1,2,13,42,6,7,70,1,right\r\n"
           "2026-12-02T08:00:00+00:00,normal,1,1,3,7,12,3,4,50,0,right\r\n"
           "2026-12-02T08:00:00+00:00,normal,1,1,4,13,42,6,7,90,1,abandoned\r\n"
           // A run whose end was never written, then one with a question missing, then one
           // whose start was lost: none of them is a run, all their questions count.
           "2026-12-02T09:00:00+00:00,normal,1,1,1,3,2,1,2,40,0,right\r\n"
           "2026-12-02T10:00:00+00:00,normal,1,1,1,3,2,1,2,40,0,right\r\n"
           "2026-12-02T10:00:00+00:00,normal,1,1,3,3,2,1,2,40,0,timeover\r\n"
           "2026-12-02T11:00:00+00:00,normal,1,1,2,3,2,1,2,40,0,timeover\r\n"
           // D: Normal, 1 right: the sixth time on 3 and 4 pushes the first out of the five.
           "2026-12-03T20:00:00+09:00,normal,1,1,1,7,12,3,4,15,0,right\r\n"
           "2026-12-03T20:00:00+09:00,normal,1,1,2,3,2,1,2,540,0,timeover\r\n"
           "2026-12-03T20:00:00+09:00,normal,1,1,3,7,12,3,4,40,0,ri\r\n"
           // E: Survival at 20 seconds: 175 + 100 points.
           "2026-12-04T20:00:00+09:00,survival,2,1,1,5,6,2,3,50,0,right\r\n"
           "2026-12-04T20:00:00+09:00,survival,2,1,2,8,16,4,4,199,0,right\r\n"
           "2026-12-04T20:00:00+09:00,survival,2,1,3,6,5,1,5,200,0,timeover\r\n"
           // F: Contest that ran into the hour, G: one cleared.
           "2026-12-04T21:00:00+09:00,contest,1,1,1,3,2,1,2,36000,0,timeover\r\n" +
           ContestCleared();
}

HistorySummary Read(const QByteArray& bytes, qsizetype piece) {
    HistoryReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.Feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return reader.Finish();
}

HistoryRun Run(const char* stamp, std::int32_t result) {
    return {TimeStampMs(stamp), result, TimeStampOffset(stamp)};
}

PlotPoint Point(const char* stamp, std::int32_t result, std::int32_t best) {
    return {TimeStampMs(stamp), result, best, TimeStampOffset(stamp)};
}

MapCell Cell(int first, int second, int asked, int wrong, bool lastWrong,
             std::optional<double> median, PairClass state = PairClass::NotYetKnown) {
    return {static_cast<std::int16_t>(first),
            static_cast<std::int16_t>(second),
            asked,
            wrong,
            lastWrong,
            median,
            asked == 0 ? PairClass::New : state};
}

// The day the tests' history is looked at, after all of Fixture's runs.
const std::int32_t Today = DayNumber(QDate(2026, 12, 6));

// The map on Today, without the next reviews, which pairClasses checks.
std::vector<MapCell> Cells(const PairTable& table, std::uint8_t range) {
    std::vector<MapCell> cells = MapCells(table, range, Today);
    for (MapCell& cell : cells)
        cell.nextReview = 0;
    return cells;
}

const MapCell& At(const std::vector<MapCell>& cells, int first, int second) {
    return *std::find_if(cells.begin(), cells.end(),
                         [&](const MapCell& c) { return c.first == first && c.second == second; });
}

// A history line of a practice run, or of one of the game's modes, on range 1..9 unless named.
QByteArray Line(const char* started, const char* mode, int level, int question, int first,
                int second, int tenths, int wrong, const char* end, int range = 1) {
    return QByteArray(started) + ',' + mode + ',' + QByteArray::number(level) + ',' +
           QByteArray::number(range) + ',' + QByteArray::number(question) + ',' +
           QByteArray::number(first + second) + ',' + QByteArray::number(first * second) + ',' +
           QByteArray::number(first) + ',' + QByteArray::number(second) + ',' +
           QByteArray::number(tenths) + ',' + QByteArray::number(wrong) + ',' + end + "\r\n";
}

} // namespace

class TestHistorySummary : public QObject {
    Q_OBJECT
private slots:
    void runs();
    void plotPoints();
    void mapCells();
    void slowestPairs();
    void rangesAreKeptApart();
    void askings_data();
    void askings();
    void pairClasses_data();
    void pairClasses();
    void practiceRowsCountButMakeNoRun();
    void piecesMakeNoDifference_data();
    void piecesMakeNoDifference();
    void readsThroughTheHost();
    void danglingLinkIsUnreadable();
    void aLongLineIsSkippedUnheld_data();
    void aLongLineIsSkippedUnheld();
};

void TestHistorySummary::runs() {
    const HistorySummary summary = Read(Fixture(), Fixture().size());
    QCOMPARE(summary.skippedLines, 2);
    QCOMPARE(summary.runsOf(GameMode::Normal, 1, 1),
             (std::vector<HistoryRun>{
                 Run("2026-12-01T20:00:00+09:00", 3), Run("2026-11-30T20:00:00+09:00", 1),
                 Run("2026-12-02T08:00:00+00:00", 3), Run("2026-12-03T20:00:00+09:00", 1)}));
    QCOMPARE(summary.runsOf(GameMode::Survival, 2, 1),
             (std::vector<HistoryRun>{Run("2026-12-04T20:00:00+09:00", 275)}));
    QCOMPARE(summary.runsOf(GameMode::Contest, 1, 1),
             (std::vector<HistoryRun>{Run("2026-12-04T21:00:00+09:00", 36000),
                                      Run("2026-12-05T20:00:00+09:00", 200)}));
    for (const auto& [mode, level] :
         {std::pair{GameMode::Normal, 2}, {GameMode::Survival, 1}, {GameMode::Contest, 3}})
        QVERIFY(summary.runsOf(mode, level, 1).empty());
    // Every run of the fixture is on range 1..9.
    for (std::uint8_t range : {0, 2, 6})
        QVERIFY(summary.runsOf(GameMode::Normal, 1, range).empty());

    // An open run does not go on with the next question of another run started the same day.
    const QByteArray sameDay =
        QByteArray(HistoryHeader) +
        Line("2026-12-01T20:00:00+09:00", "normal", 1, 1, 3, 4, 25, 0, "right") +
        Line("2026-12-01T20:30:00+09:00", "normal", 1, 2, 1, 2, 575, 0, "timeover");
    QVERIFY(Read(sameDay, sameDay.size()).runsOf(GameMode::Normal, 1, 1).empty());
}

void TestHistorySummary::plotPoints() {
    const HistorySummary summary = Read(Fixture(), Fixture().size());
    QCOMPARE(PlotPoints(summary.runsOf(GameMode::Normal, 1, 1), GameMode::Normal),
             (std::vector<PlotPoint>{Point("2026-11-30T20:00:00+09:00", 1, 1),
                                     Point("2026-12-01T20:00:00+09:00", 3, 3),
                                     Point("2026-12-02T08:00:00+00:00", 3, 3),
                                     Point("2026-12-03T20:00:00+09:00", 1, 3)}));
    // In Contest the shorter time is the better one.
    QCOMPARE(PlotPoints(summary.runsOf(GameMode::Contest, 1, 1), GameMode::Contest),
             (std::vector<PlotPoint>{Point("2026-12-04T21:00:00+09:00", 36000, 36000),
                                     Point("2026-12-05T20:00:00+09:00", 200, 200)}));
    QVERIFY(PlotPoints(summary.runsOf(GameMode::Normal, 3, 1), GameMode::Normal).empty());
}

void TestHistorySummary::mapCells() {
    const HistorySummary summary = Read(Fixture(), Fixture().size());
    const PairTable& pairs = summary.ranges[1];

    // Range 1..9: 45 pairs, by second number, then first, over every mode and level.
    const std::vector<MapCell> cells = Cells(pairs, 1);
    QCOMPARE(cells.size(), std::size_t{45});
    QCOMPARE(cells.front(), Cell(1, 1, 1, 2, true, std::nullopt));
    // Five Normal questions and the twenty of the cleared Contest run; the cut-off ones of
    // Normal and the hour of Contest are no askings.
    QCOMPARE(cells[1], Cell(1, 2, 22, 0, false, 10.0, PairClass::Known));
    QCOMPARE(cells[2], Cell(2, 2, 0, 0, false, std::nullopt));
    QCOMPARE(cells.back(), Cell(9, 9, 0, 0, false, std::nullopt));
    // Times 30, 20, 40, 10, 50, 15: the last five are 20, 40, 10, 50, 15. Asked on four days,
    // Easy the last time: known.
    QCOMPARE(At(cells, 3, 4), Cell(3, 4, 6, 0, false, 20.0, PairClass::Known));
    QCOMPARE(At(cells, 2, 9), Cell(2, 9, 1, 1, true, 50.0));
    // Right once in 7 seconds, then abandoned after a wrong answer.
    QCOMPARE(At(cells, 6, 7), Cell(6, 7, 2, 2, true, 70.0));
    // Shown as a Normal run ran out, never answered: never asked.
    QCOMPARE(At(cells, 5, 5), Cell(5, 5, 0, 0, false, std::nullopt));
    // Survival questions count on the same map; one that ran out of its time is a miss.
    QCOMPARE(At(cells, 4, 4), Cell(4, 4, 1, 0, false, 199.0));
    QCOMPARE(At(cells, 1, 5), Cell(1, 5, 1, 0, false, std::nullopt));

    // Range 1..5 leaves 6 and 7 and the 9 out; range -5..5 has 0 and the negatives, but not
    // 0 and 0, which no battle asks.
    const std::vector<MapCell> small = Cells(summary.ranges[0], 0);
    QCOMPARE(small.size(), std::size_t{15});
    QVERIFY(
        std::none_of(small.begin(), small.end(), [](const MapCell& c) { return c.second > 5; }));
    const std::vector<MapCell> signedRange = Cells(summary.ranges[4], 4);
    QCOMPARE(signedRange.size(), std::size_t{65});
    QCOMPARE(signedRange.front(), Cell(-5, -5, 0, 0, false, std::nullopt));
    QVERIFY(std::none_of(signedRange.begin(), signedRange.end(),
                         [](const MapCell& c) { return c.first == 0 && c.second == 0; }));
    QVERIFY(Cells(summary.ranges[0], 7).empty());

    QCOMPARE(CountClasses(cells), (ClassCounts{2, 0, 6, 37}));

    // Even medians: the middle two of an even count.
    PairTable table;
    for (int t : {10, 20, 30, 45}) {
        PairRecord& p = table.pair(1, 1);
        p.times[p.timeCount++] = t;
        ++p.asked;
    }
    QCOMPARE(Cells(table, 0).front().medianTenths, 25.0);
    // Halfway between two times, a half tenth.
    PairRecord& two = table.pair(1, 2);
    for (int t : {20, 25}) {
        two.times[two.timeCount++] = t;
        ++two.asked;
    }
    QCOMPARE(Cells(table, 0)[1].medianTenths, 22.5);
}

void TestHistorySummary::slowestPairs() {
    const HistorySummary summary = Read(Fixture(), Fixture().size());
    const std::vector<MapCell> cells = Cells(summary.ranges[1], 1);
    // Never answered right first (1 and 1, 1 and 5), then wrong the last time (6 and 7,
    // 2 and 9), then the slowest medians.
    QCOMPARE(
        SlowestPairs(cells, 5),
        (std::vector<MapCell>{Cell(1, 1, 1, 2, true, std::nullopt),
                              Cell(1, 5, 1, 0, false, std::nullopt), Cell(6, 7, 2, 2, true, 70.0),
                              Cell(2, 9, 1, 1, true, 50.0), Cell(4, 4, 1, 0, false, 199.0)}));
    QCOMPARE(SlowestPairs(cells, 2).size(), std::size_t{2});
    QCOMPARE(SlowestPairs(cells, 20).size(), std::size_t{8});

    // Within a group: the most asked of the never answered, the slower median of the others,
    // then the pair order.
    const std::vector<MapCell> made = {
        Cell(1, 1, 1, 1, true, std::nullopt), Cell(1, 2, 3, 3, true, std::nullopt),
        Cell(2, 2, 2, 1, true, 30.0),         Cell(1, 3, 2, 1, true, 30.0),
        Cell(2, 3, 2, 1, true, 45.0),         Cell(3, 3, 1, 0, false, 90.0),
        Cell(1, 4, 0, 0, false, std::nullopt)};
    QCOMPARE(SlowestPairs(made, 6),
             (std::vector<MapCell>{made[1], made[0], made[4], made[2], made[3], made[5]}));
}

void TestHistorySummary::rangesAreKeptApart() {
    // The same list and the same pair on two ranges.
    const QByteArray bytes =
        QByteArray(HistoryHeader) +
        Line("2026-12-01T20:00:00+09:00", "normal", 1, 1, 3, 4, 25, 0, "right") +
        Line("2026-12-01T20:00:00+09:00", "normal", 1, 2, 1, 2, 600 - 25, 0, "timeover") +
        Line("2026-12-02T20:00:00+09:00", "normal", 1, 1, 3, 4, 80, 1, "right", 3) +
        Line("2026-12-02T20:00:00+09:00", "normal", 1, 2, 0, 7, 40, 0, "right", 3) +
        Line("2026-12-02T20:00:00+09:00", "normal", 1, 3, 0, 0, 480, 2, "timeover", 3);
    const HistorySummary summary = Read(bytes, bytes.size());
    QCOMPARE(summary.runsOf(GameMode::Normal, 1, 1),
             (std::vector<HistoryRun>{Run("2026-12-01T20:00:00+09:00", 1)}));
    QCOMPARE(summary.runsOf(GameMode::Normal, 1, 3),
             (std::vector<HistoryRun>{Run("2026-12-02T20:00:00+09:00", 2)}));
    QCOMPARE(At(Cells(summary.ranges[1], 1), 3, 4), Cell(3, 4, 1, 0, false, 25.0));
    QCOMPARE(At(Cells(summary.ranges[3], 3), 3, 4), Cell(3, 4, 1, 1, true, 80.0));
    // A pair of range 0..20 is not on range 1..9's map even where both have it.
    QCOMPARE(At(Cells(summary.ranges[1], 1), 1, 2).asked, 0);
    // 0 and 0 is read, but no map or count shows it.
    const std::vector<MapCell> cells = Cells(summary.ranges[3], 3);
    QCOMPARE(cells.size(), std::size_t{21 * 22 / 2 - 1});
    std::int64_t asked = 0;
    for (const MapCell& cell : cells)
        asked += cell.asked;
    QCOMPARE(asked, 2);
}

void TestHistorySummary::askings_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("asking");
    const char* start = "2026-12-01T20:00:00+09:00";
    QTest::newRow("right") << Line(start, "normal", 1, 1, 3, 4, 25, 0, "right") << true;
    QTest::newRow("right after wrong answers")
        << Line(start, "contest", 1, 1, 3, 4, 25, 2, "right") << true;
    QTest::newRow("the end of a Normal run")
        << Line(start, "normal", 1, 1, 3, 4, 3, 0, "timeover") << false;
    QTest::newRow("the end of a Normal run, a wrong answer")
        << Line(start, "normal", 1, 1, 3, 4, 3, 1, "timeover") << true;
    QTest::newRow("中止") << Line(start, "normal", 2, 1, 3, 4, 3, 0, "abandoned") << false;
    QTest::newRow("中止 after a wrong answer")
        << Line(start, "survival", 1, 1, 3, 4, 3, 1, "abandoned") << true;
    QTest::newRow("中止 in Survival")
        << Line(start, "survival", 1, 1, 3, 4, 100, 0, "abandoned") << false;
    QTest::newRow("a Survival question out of time")
        << Line(start, "survival", 1, 1, 3, 4, 100, 0, "timeover") << true;
    QTest::newRow("the hour of a Contest run")
        << Line(start, "contest", 1, 1, 3, 4, 36000, 0, "timeover") << false;
    QTest::newRow("practice, right") << Line(start, "practice", 0, 1, 3, 4, 12, 0, "right") << true;
    QTest::newRow("practice, 中止")
        << Line(start, "practice", 0, 1, 3, 4, 40, 0, "abandoned") << false;
    QTest::newRow("practice, 中止 after a wrong answer")
        << Line(start, "practice", 0, 1, 3, 4, 40, 1, "abandoned") << true;
}

void TestHistorySummary::askings() {
    QFETCH(QByteArray, line);
    QFETCH(bool, asking);
    const auto row = ParseHistoryLine(QByteArrayView(line).chopped(2));
    QVERIFY(row);
    QCOMPARE(IsAsking(*row), asking);
    const HistorySummary summary = Read(line, line.size());
    QCOMPARE(summary.ranges[1].pair(3, 4).asked, asking ? 1 : 0);
    QCOMPARE(summary.askings, asking ? 1 : 0);
}

void TestHistorySummary::pairClasses_data() {
    QTest::addColumn<QByteArray>("lines"); // of the pair 3 and 4, in order
    QTest::addColumn<QDate>("today");
    QTest::addColumn<PairClass>("state");
    QTest::addColumn<QDate>("nextReview"); // none when never asked
    // A practice question on 3 and 4 on a day of December 2026, at 20:00 in Tokyo.
    const auto on = [](int day, int tenths, int wrong = 0, const char* end = "right") {
        const QByteArray start = QStringLiteral("2026-12-%1T20:00:00+09:00")
                                     .arg(day, 2, 10, QLatin1Char('0'))
                                     .toLatin1();
        return Line(start.constData(), "practice", 0, 1, 3, 4, tenths, wrong, end);
    };
    const auto date = [](int day) { return QDate(2026, 12, day); };
    const QByteArray cutOff =
        Line("2026-12-01T20:00:00+09:00", "normal", 1, 1, 3, 4, 5, 0, "timeover");
    QTest::newRow("never shown") << QByteArray() << date(1) << PairClass::New << QDate();
    QTest::newRow("only cut off") << cutOff << date(1) << PairClass::New << QDate();
    // Good: S 2.3065 days.
    QTest::newRow("Good once") << on(1, 30) << date(1) << PairClass::NotYetKnown << date(4);
    QTest::newRow("Good twice on one day")
        << on(1, 20) + on(1, 16) << date(1) << PairClass::NotYetKnown << date(4);
    // Good, then Good the next day: S 7.3153, due 8 days after.
    QTest::newRow("Good on two days")
        << on(1, 20) + on(2, 20) << date(2) << PairClass::Known << date(10);
    QTest::newRow("Good on two days, 7 days after")
        << on(1, 20) + on(2, 20) << date(9) << PairClass::Known << date(10);
    QTest::newRow("Good on two days, 8 days after")
        << on(1, 20) + on(2, 20) << date(10) << PairClass::Due << date(10);
    // Easy: S 8.2956 at once.
    QTest::newRow("Easy once") << on(1, 15) << date(1) << PairClass::Known << date(10);
    QTest::newRow("Easy once, 8 days after")
        << on(1, 15) << date(9) << PairClass::Known << date(10);
    QTest::newRow("Easy once, 9 days after") << on(1, 15) << date(10) << PairClass::Due << date(10);
    // Hard, then Good: S 4.546, never known.
    QTest::newRow("Hard, then Good")
        << on(1, 31) + on(2, 30) << date(2) << PairClass::NotYetKnown << date(7);
    QTest::newRow("Easy, then Hard")
        << on(1, 15) + on(2, 31) << date(2) << PairClass::NotYetKnown << QDate();
    QTest::newRow("a wrong first try")
        << on(1, 10, 1) << date(1) << PairClass::NotYetKnown << date(2);
    QTest::newRow("Easy, then wrong")
        << on(1, 15) + on(2, 90, 1, "abandoned") << date(2) << PairClass::NotYetKnown << QDate();
    QTest::newRow("Easy, then out of time in Survival")
        << on(1, 15) + Line("2026-12-02T20:00:00+09:00", "survival", 1, 1, 3, 4, 100, 0, "timeover")
        << date(2) << PairClass::NotYetKnown << QDate();
    QTest::newRow("known, then cut off")
        << on(1, 15) + cutOff << date(1) << PairClass::Known << date(10);
    // A clock set back: no days since.
    QTest::newRow("Easy, looked at the day before")
        << on(2, 15) << date(1) << PairClass::Known << date(11);
    // Days at the player's own clock: 23:30 in New York on 1 December is 2 December in Tokyo.
    QTest::newRow("two offsets, one day")
        << on(1, 20) + Line("2026-12-01T23:30:00-05:00", "practice", 0, 1, 3, 4, 20, 0, "right")
        << date(1) << PairClass::NotYetKnown << date(4);
    // The run's questions before it carry the asking past midnight.
    QTest::newRow("past midnight within a run")
        << on(1, 20) + Line("2026-12-01T23:59:55+09:00", "normal", 1, 1, 1, 2, 60, 0, "right") +
               Line("2026-12-01T23:59:55+09:00", "normal", 1, 2, 3, 4, 20, 0, "right")
        << date(2) << PairClass::Known << date(10);
    QTest::newRow("before midnight within a run")
        << on(1, 20) + Line("2026-12-01T23:59:55+09:00", "normal", 1, 1, 1, 2, 40, 0, "right") +
               Line("2026-12-01T23:59:55+09:00", "normal", 1, 2, 3, 4, 20, 0, "right")
        << date(2) << PairClass::NotYetKnown << date(4);
}

void TestHistorySummary::pairClasses() {
    QFETCH(QByteArray, lines);
    QFETCH(QDate, today);
    QFETCH(PairClass, state);
    QFETCH(QDate, nextReview);
    const HistorySummary summary = Read(lines, std::max<qsizetype>(1, lines.size()));
    const PairRecord& pair = summary.ranges[1].pair(3, 4);
    QCOMPARE(pair.Class(DayNumber(today)), state);
    const MapCell cell = At(MapCells(summary.ranges[1], 1, DayNumber(today)), 3, 4);
    QCOMPARE(cell.state, state);
    if (nextReview.isValid())
        QCOMPARE(QDate(1970, 1, 1).addDays(cell.nextReview), nextReview);
    else if (pair.asked == 0)
        QCOMPARE(cell.nextReview, 0);
    QCOMPARE(CountClasses({cell}).due, state == PairClass::Due ? 1 : 0);
}

void TestHistorySummary::practiceRowsCountButMakeNoRun() {
    // A practice run between two Normal runs, one of them cut short by a crash before it.
    const QByteArray bytes =
        QByteArray(HistoryHeader) +
        Line("2026-12-01T20:00:00+09:00", "normal", 1, 1, 1, 2, 20, 0, "right") +
        Line("2026-12-01T21:00:00+09:00", "practice", 0, 1, 3, 4, 50, 1, "right") +
        Line("2026-12-01T21:00:00+09:00", "practice", 0, 2, 5, 6, 60, 0, "abandoned") +
        Line("2026-12-01T20:00:00+09:00", "normal", 1, 2, 2, 2, 580, 0, "timeover") +
        Line("2026-12-02T20:00:00+09:00", "normal", 1, 1, 3, 4, 600, 0, "timeover");
    const HistorySummary summary = Read(bytes, bytes.size());
    QCOMPARE(summary.skippedLines, 0);
    QCOMPARE(summary.runsOf(GameMode::Normal, 1, 1),
             (std::vector<HistoryRun>{Run("2026-12-02T20:00:00+09:00", 0)}));
    for (const std::vector<HistoryRun>& runs : summary.runs)
        QVERIFY(runs.size() <= 1);
    const std::vector<MapCell> cells = Cells(summary.ranges[1], 1);
    QCOMPARE(At(cells, 3, 4), Cell(3, 4, 1, 1, true, 50.0));
    QCOMPARE(At(cells, 5, 6).asked, 0);
}

void TestHistorySummary::piecesMakeNoDifference_data() {
    QTest::addColumn<qsizetype>("piece");
    for (qsizetype piece : {1, 2, 7, 61, 62, 63, 4096})
        QTest::addRow("%lld bytes", static_cast<long long>(piece)) << piece;
}

void TestHistorySummary::piecesMakeNoDifference() {
    QFETCH(qsizetype, piece);
    const HistorySummary whole = Read(Fixture(), Fixture().size());
    const HistorySummary pieces = Read(Fixture(), piece);
    QCOMPARE(pieces.skippedLines, whole.skippedLines);
    QCOMPARE(pieces.askings, whole.askings);
    for (std::size_t i = 0; i < whole.runs.size(); ++i)
        QCOMPARE(pieces.runs[i], whole.runs[i]);
    for (std::uint8_t range = 0; range < HistorySummary::Ranges; ++range)
        QCOMPARE(MapCells(pieces.ranges[range], range, Today),
                 MapCells(whole.ranges[range], range, Today));
}

void TestHistorySummary::readsThroughTheHost() {
    const WorkFolder work;
    QVERIFY(work.isValid());
    ScriptedHost host;
    host.appFolder = work.path();
    HistorySummary summary;

    // No file yet: an empty history.
    QVERIFY(ReadHistory(host, summary).ok());
    QVERIFY(summary.runsOf(GameMode::Normal, 1, 1).empty());

    QVERIFY(Put(work.filePath(QLatin1String(HistoryFileName)), Fixture()));
    QVERIFY(ReadHistory(host, summary).ok());
    QCOMPARE(summary.runsOf(GameMode::Normal, 1, 1).size(), std::size_t{4});
    // Joined as the game joins it, with "/" after the folder as the host reports it.
    QCOMPARE(host.journal.last(), "read " + work.path() + '/' + QLatin1String(HistoryFileName));

    // A folder at the name is no history file.
    const WorkFolder other({QLatin1String(HistoryFileName)});
    QVERIFY(other.isValid());
    host.appFolder = other.path();
    QVERIFY(!ReadHistory(host, summary).ok());
    host.appFolder = work.path();

    host.failNext(ScriptedHost::Op::ReadFileInPieces, QStringLiteral("I/O error"));
    const Status s = ReadHistory(host, summary);
    QCOMPARE(s.error(), QStringLiteral("I/O error"));
    QVERIFY(summary.runsOf(GameMode::Normal, 1, 1).empty());
}

// A link at the name whose target is gone is a history that cannot be read, said with its
// reason, not one that is not there yet. Windows makes such a link only with a privilege: where
// none can be made, there is nothing to check.
void TestHistorySummary::danglingLinkIsUnreadable() {
    const WorkFolder work;
    QVERIFY(work.isValid());
    std::error_code made;
    std::filesystem::create_symlink(
        std::filesystem::path(work.filePath(QStringLiteral("gone.csv")).toStdU16String()),
        std::filesystem::path(work.filePath(QLatin1String(HistoryFileName)).toStdU16String()),
        made);
    if (made)
        QSKIP("no symbolic link can be made here");
    ScriptedHost host;
    host.appFolder = work.path();
    HistorySummary summary;
    const Status s = ReadHistory(host, summary);
    QVERIFY(!s.ok());
    QVERIFY(!s.error().isEmpty());
}

void TestHistorySummary::aLongLineIsSkippedUnheld_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<std::size_t>("runs"); // of Contest level 1
    const QByteArray junk(1 << 20, 'x');
    for (qsizetype piece : {qsizetype{1000}, qsizetype{4096}, qsizetype{65536}}) {
        QTest::addRow("no line end, %lld-byte pieces", static_cast<long long>(piece))
            << junk << piece << std::size_t{0};
        QTest::addRow("a run after it, %lld-byte pieces", static_cast<long long>(piece))
            << junk + "\r\n" + ContestCleared() << piece << std::size_t{1};
        QTest::addRow("a run before it, %lld-byte pieces", static_cast<long long>(piece))
            << ContestCleared() + junk << piece << std::size_t{1};
    }
}

// A file with no line ends (or one huge line) costs no more memory than a line's cap, and
// counts as one skipped line.
void TestHistorySummary::aLongLineIsSkippedUnheld() {
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, piece);
    QFETCH(std::size_t, runs);
    HistoryReader reader;
    const std::int64_t before = MemoryInUse();
    std::int64_t most = 0;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.Feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        most = std::max(most, MemoryInUse() - before);
    }
    // Holding the line would take a mebibyte; the cap and the measure's grain stay far below.
    QVERIFY2(most < 256 * 1024, qPrintable(QString::number(most)));
    const HistorySummary summary = reader.Finish();
    QCOMPARE(summary.skippedLines, 1);
    QCOMPARE(summary.runsOf(GameMode::Contest, 1, 1).size(), runs);
}

QTEST_GUILESS_MAIN(TestHistorySummary)
#include "tst_history_summary.moc"
