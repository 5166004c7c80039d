#include "host/scripted_host.h"
#include "model/history_summary.h"
#include "support/test_files.h"

#include <QTest>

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

qint64 Ms(const char* stamp) {
    return TimeStampMs(stamp);
}

MapCell Cell(int first, int second, int asked, int wrong, bool lastWrong,
             std::optional<double> median) {
    return {static_cast<std::int16_t>(first),
            static_cast<std::int16_t>(second),
            asked,
            wrong,
            lastWrong,
            median};
}

} // namespace

class TestHistorySummary : public QObject {
    Q_OBJECT
private slots:
    void runs();
    void plotPoints();
    void mapCells();
    void slowestPairs();
    void piecesMakeNoDifference_data();
    void piecesMakeNoDifference();
    void readsThroughTheHost();
    void aLongLineIsSkippedUnheld_data();
    void aLongLineIsSkippedUnheld();
};

void TestHistorySummary::runs() {
    const HistorySummary summary = Read(Fixture(), Fixture().size());
    QCOMPARE(summary.skippedLines, 2);
    QCOMPARE(summary.of(GameMode::Normal, 1).runs,
             (std::vector<HistoryRun>{{Ms("2026-12-01T20:00:00+09:00"), 3},
                                      {Ms("2026-11-30T20:00:00+09:00"), 1},
                                      {Ms("2026-12-02T08:00:00+00:00"), 3},
                                      {Ms("2026-12-03T20:00:00+09:00"), 1}}));
    QCOMPARE(summary.of(GameMode::Survival, 2).runs,
             (std::vector<HistoryRun>{{Ms("2026-12-04T20:00:00+09:00"), 275}}));
    QCOMPARE(summary.of(GameMode::Contest, 1).runs,
             (std::vector<HistoryRun>{{Ms("2026-12-04T21:00:00+09:00"), 36000},
                                      {Ms("2026-12-05T20:00:00+09:00"), 200}}));
    for (const auto& [mode, level] :
         {std::pair{GameMode::Normal, 2}, {GameMode::Survival, 1}, {GameMode::Contest, 3}})
        QVERIFY(summary.of(mode, level).runs.empty());
}

void TestHistorySummary::plotPoints() {
    const HistorySummary summary = Read(Fixture(), Fixture().size());
    QCOMPARE(PlotPoints(summary.of(GameMode::Normal, 1), GameMode::Normal),
             (std::vector<PlotPoint>{{Ms("2026-11-30T20:00:00+09:00"), 1, 1},
                                     {Ms("2026-12-01T20:00:00+09:00"), 3, 3},
                                     {Ms("2026-12-02T08:00:00+00:00"), 3, 3},
                                     {Ms("2026-12-03T20:00:00+09:00"), 1, 3}}));
    // In Contest the shorter time is the better one.
    QCOMPARE(PlotPoints(summary.of(GameMode::Contest, 1), GameMode::Contest),
             (std::vector<PlotPoint>{{Ms("2026-12-04T21:00:00+09:00"), 36000, 36000},
                                     {Ms("2026-12-05T20:00:00+09:00"), 200, 200}}));
    QVERIFY(PlotPoints(summary.of(GameMode::Normal, 3), GameMode::Normal).empty());
}

void TestHistorySummary::mapCells() {
    const HistorySummary summary = Read(Fixture(), Fixture().size());
    const ListHistory& normal = summary.of(GameMode::Normal, 1);

    // Range 1..9: 45 pairs, by second number, then first.
    const std::vector<MapCell> cells = MapCells(normal, 1);
    QCOMPARE(cells.size(), std::size_t{45});
    QCOMPARE(cells.front(), Cell(1, 1, 1, 2, true, std::nullopt));
    QCOMPARE(cells[1], Cell(1, 2, 5, 0, false, 40.0));
    QCOMPARE(cells[2], Cell(2, 2, 0, 0, false, std::nullopt));
    QCOMPARE(cells.back(), Cell(9, 9, 0, 0, false, std::nullopt));
    const auto at = [&cells](int first, int second) {
        return *std::find_if(cells.begin(), cells.end(), [&](const MapCell& c) {
            return c.first == first && c.second == second;
        });
    };
    // Times 30, 20, 40, 10, 50, 15: the last five are 20, 40, 10, 50, 15.
    QCOMPARE(at(3, 4), Cell(3, 4, 6, 0, false, 20.0));
    QCOMPARE(at(2, 9), Cell(2, 9, 1, 1, true, 50.0));
    // Right once in 7 seconds, then abandoned after a wrong answer.
    QCOMPARE(at(6, 7), Cell(6, 7, 2, 2, true, 70.0));
    QCOMPARE(at(5, 5), Cell(5, 5, 1, 0, false, std::nullopt));

    // Range 1..5 leaves 6 and 7 and the 9 out; range -5..5 has 0 and the negatives.
    const std::vector<MapCell> small = MapCells(normal, 0);
    QCOMPARE(small.size(), std::size_t{15});
    QVERIFY(
        std::none_of(small.begin(), small.end(), [](const MapCell& c) { return c.second > 5; }));
    const std::vector<MapCell> signedRange = MapCells(normal, 4);
    QCOMPARE(signedRange.size(), std::size_t{66});
    QCOMPARE(signedRange.front(), Cell(-5, -5, 0, 0, false, std::nullopt));

    // An even count of times takes the middle two.
    QCOMPARE(at(1, 2).medianTenths, 40.0);
    const std::vector<MapCell> survival = MapCells(summary.of(GameMode::Survival, 2), 1);
    QCOMPARE(std::count_if(survival.begin(), survival.end(),
                           [](const MapCell& c) { return c.asked > 0; }),
             3);
}

void TestHistorySummary::slowestPairs() {
    const HistorySummary summary = Read(Fixture(), Fixture().size());
    const std::vector<MapCell> slowest =
        SlowestPairs(MapCells(summary.of(GameMode::Normal, 1), 1), 5);
    // Only pairs with a right answer have a time.
    QCOMPARE(slowest,
             (std::vector<MapCell>{Cell(6, 7, 2, 2, true, 70.0), Cell(2, 9, 1, 1, true, 50.0),
                                   Cell(1, 2, 5, 0, false, 40.0), Cell(3, 4, 6, 0, false, 20.0)}));
    QCOMPARE(SlowestPairs(MapCells(summary.of(GameMode::Normal, 1), 1), 2).size(), std::size_t{2});

    // Even medians: the middle two of an even count.
    ListHistory list;
    for (int t : {10, 20, 30, 45}) {
        PairRecord& p = list.pairs[ListHistory::PairIndex(1, 1)];
        p.times[p.next] = t;
        p.next = static_cast<std::uint8_t>(p.next + 1);
        p.timeCount = p.next;
        ++p.asked;
    }
    QCOMPARE(MapCells(list, 0).front().medianTenths, 25.0);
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
    for (std::size_t i = 0; i < whole.lists.size(); ++i) {
        QCOMPARE(pieces.lists[i].runs, whole.lists[i].runs);
        QCOMPARE(MapCells(pieces.lists[i], 6), MapCells(whole.lists[i], 6));
    }
}

void TestHistorySummary::readsThroughTheHost() {
    const WorkFolder work;
    QVERIFY(work.isValid());
    ScriptedHost host;
    host.appFolder = work.path();
    HistorySummary summary;

    // No file yet: an empty history.
    QVERIFY(ReadHistory(host, summary).ok());
    QVERIFY(summary.of(GameMode::Normal, 1).runs.empty());

    QVERIFY(Put(work.filePath(QLatin1String(HistoryFileName)), Fixture()));
    QVERIFY(ReadHistory(host, summary).ok());
    QCOMPARE(summary.of(GameMode::Normal, 1).runs.size(), std::size_t{4});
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
    QVERIFY(summary.of(GameMode::Normal, 1).runs.empty());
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
    qsizetype held = 0;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.Feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        held = std::max(held, reader.held());
    }
    QVERIFY2(held <= HistoryReader::MaxLine, qPrintable(QString::number(held)));
    const HistorySummary summary = reader.Finish();
    QCOMPARE(summary.skippedLines, 1);
    QCOMPARE(summary.of(GameMode::Contest, 1).runs.size(), runs);
}

QTEST_GUILESS_MAIN(TestHistorySummary)
#include "tst_history_summary.moc"
