#include "host/scripted_host.h"
#include "model/history_summary.h"
#include "model/practice.h"

#include <QTest>
#include <algorithm>
#include <random>

using namespace sorobina;

Q_DECLARE_METATYPE(std::vector<float>)

namespace {

// What a place of a practice run asks for, and the fallbacks.
enum class Place { Review, Learn, Fresh, Refresh };

bool Fits(Place place, PairClass kind) {
    switch (place) {
    case Place::Review:
        return kind == PairClass::Due || kind == PairClass::Known;
    case Place::Learn:
        return kind == PairClass::NotYetKnown || kind == PairClass::Due;
    case Place::Fresh:
        return kind == PairClass::New;
    case Place::Refresh:
        break;
    }
    return kind == PairClass::Known;
}

using Pair = std::pair<int, int>;

// The runs start on 20 December 2026, the day the tests look at the history.
const char* const Start = "2026-12-20T20:00:00+09:00";
const std::int32_t Today = DayNumber(QDate(2026, 12, 20));

// A practice line of the range 1..5, asked on a day of December 2026.
QByteArray On(int day, Pair pair, int tenths, int wrong = 0, const char* end = "right") {
    const auto [first, second] = pair;
    return QStringLiteral("2026-12-%1T20:00:00+09:00")
               .arg(day, 2, 10, QLatin1Char('0'))
               .toLatin1() +
           ",practice,0,0,1," + QByteArray::number(first + second) + ',' +
           QByteArray::number(first * second) + ',' + QByteArray::number(first) + ',' +
           QByteArray::number(second) + ',' + QByteArray::number(tenths) + ',' +
           QByteArray::number(wrong) + ',' + end + "\r\n";
}

// The same on the tests' day.
QByteArray Line(Pair pair, int tenths, int wrong = 0, const char* end = "right") {
    return On(20, pair, tenths, wrong, end);
}

std::vector<PracticePair> PairsOf(const QByteArray& lines) {
    HistoryReader reader;
    reader.Feed(lines);
    return PracticePairs(reader.Finish().ranges[0], 0);
}

// Range 1..5 on 20 December, a history over three weeks: due 3 and 5 (Easy on the 1st:
// S 8.2956, R 0.8346) and 2 and 4 (Good on the 10th and 11th: S 7.3153, R 0.8878); known 4 and 4
// (Good on the 12th and 13th: R 0.9044) and 1 and 1 (Easy on the 15th: R 0.9386); not yet known
// 2 and 3 (median 40, wrong the last time), 1 and 3 (Hard, median 80), 2 and 2 (never right),
// 1 and 2 (Good once, median 20); the other seven new.
QByteArray Fixture() {
    return On(1, {3, 5}, 15) + On(10, {2, 4}, 20) + On(11, {2, 4}, 20) + On(12, {4, 4}, 25) +
           On(13, {4, 4}, 25) + On(15, {1, 1}, 15) + On(16, {2, 3}, 40, 1) + On(17, {1, 3}, 80) +
           On(18, {2, 2}, 70, 1, "abandoned") + On(19, {1, 2}, 20);
}

Pair Of(const PracticePair& pair) {
    return {pair.first, pair.second};
}

PairClass ClassOf(const PracticeRun& run, Pair pair) {
    for (const PracticePair& p : run.pairs())
        if (Of(p) == pair)
            return p.record.Class(run.today());
    return PairClass::New;
}

// Answers the question on screen: wrong first when asked, after tenths.
void Answer(PracticeRun& run, int tenths, bool wrongFirst = false) {
    for (int i = 0; i < tenths; ++i)
        run.Tick();
    if (wrongFirst)
        run.Wrong();
    run.Right();
}

PracticePair Made(Pair pair, std::initializer_list<QByteArray> lines = {}) {
    HistoryReader reader;
    for (const QByteArray& line : lines)
        reader.Feed(line);
    return {static_cast<std::int16_t>(pair.first), static_cast<std::int16_t>(pair.second),
            reader.Finish().ranges[0].pair(pair.first, pair.second)};
}

} // namespace

class TestPractice : public QObject {
    Q_OBJECT
private slots:
    void weights_data();
    void weights();
    void manySeededRuns();
    void reviewsTakeTheLowestRecall();
    void wrongPairComesBackTwoLater();
    void fallbacks_data();
    void fallbacks();
    void rowsAndSummary();
    void givenUpQuestion();
};

void TestPractice::weights_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<float>("draw");
    QTest::addColumn<Pair>("pair");
    // The pairs not yet known and the due ones, in pair order: 20; 240, twice the slowest
    // median (80) and half again for the wrong last asking; 80; 60, 40 and half again; the due
    // 20 and 15. Of 435.
    const QByteArray fixture = Fixture();
    QTest::newRow("first") << fixture << 0.0f << Pair{1, 2};
    QTest::newRow("end of 20") << fixture << 0.045f << Pair{1, 2};
    QTest::newRow("start of 240") << fixture << 0.047f << Pair{2, 2};
    QTest::newRow("end of 240") << fixture << 0.595f << Pair{2, 2};
    QTest::newRow("start of 80") << fixture << 0.598f << Pair{1, 3};
    QTest::newRow("end of 80") << fixture << 0.78f << Pair{1, 3};
    QTest::newRow("start of 60") << fixture << 0.783f << Pair{2, 3};
    QTest::newRow("due, start of 20") << fixture << 0.92f << Pair{2, 4};
    QTest::newRow("last, due") << fixture << 0.9999f << Pair{3, 5};
    // Never right with the slowest median 2 seconds: 100, and half again for the wrong last
    // asking: 20 against 150.
    const QByteArray quick = Line({1, 2}, 20) + Line({2, 2}, 70, 1, "abandoned");
    QTest::newRow("at least 100, end of 20") << quick << 0.117f << Pair{1, 2};
    QTest::newRow("at least 100, start of 150") << quick << 0.118f << Pair{2, 2};
}

void TestPractice::weights() {
    QFETCH(QByteArray, lines);
    QFETCH(float, draw);
    QFETCH(Pair, pair);
    ScriptedHost host;
    host.draws = {draw};
    PracticeRun run(PairsOf(lines), 0, Today);
    run.Start(Start);
    QCOMPARE(Of(run.NextQuestion(host)), pair);
    QVERIFY(host.draws.empty());
}

// Over many runs with their own draws and answers: each question is of the kind its place asks
// for, or the first kind there is after it; never the pair just asked; a pair answered wrong
// comes back two questions later.
void TestPractice::manySeededRuns() {
    int reviews = 0;
    int fellBack = 0;
    int cameBack = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        ScriptedHost host;
        for (int i = 0; i < 40; ++i)
            host.draws.push_back(std::uniform_real_distribution<float>(0, 1)(random));
        PracticeRun run(PairsOf(Fixture()), 0, Today);
        run.Start(Start);
        std::vector<Pair> asked;
        std::vector<bool> wrong;
        for (int q = 1; q <= PracticeQuestions; ++q) {
            // The classes and asking order as the draw sees them.
            const std::vector<PracticePair> before = run.pairs();
            const Pair pair = Of(run.NextQuestion(host));
            QCOMPARE(run.question(), q);
            if (!asked.empty())
                QVERIFY2(pair != asked.back(), qPrintable(QString::number(q)));
            if (q >= 3 && wrong[std::size_t(q - 3)]) {
                QCOMPARE(pair, asked[std::size_t(q - 3)]);
                ++cameBack;
            } else {
                const Place wanted = q % 5 == 0   ? Place::Review
                                     : q % 4 == 0 ? Place::Fresh
                                                  : Place::Learn;
                std::vector<PracticePair> open;
                std::copy_if(
                    before.begin(), before.end(), std::back_inserter(open),
                    [&](const PracticePair& p) { return asked.empty() || Of(p) != asked.back(); });
                const auto classOf = [&](const PracticePair& p) { return p.record.Class(Today); };
                Place place = wanted;
                for (Place k : {wanted, Place::Learn, Place::Fresh, Place::Refresh}) {
                    if (std::any_of(open.begin(), open.end(),
                                    [&](const PracticePair& p) { return Fits(k, classOf(p)); })) {
                        place = k;
                        break;
                    }
                }
                const auto drawn = std::find_if(open.begin(), open.end(),
                                                [&](const auto& p) { return Of(p) == pair; });
                QVERIFY(drawn != open.end());
                QVERIFY2(Fits(place, classOf(*drawn)), qPrintable(QString::number(q)));
                fellBack += place != wanted;
                if (place == Place::Review || place == Place::Refresh) {
                    ++reviews;
                    // A review takes a due pair while there is one, and of its kind the one
                    // of lowest recall, then the one asked longest ago.
                    const bool anyDue =
                        place == Place::Review &&
                        std::any_of(open.begin(), open.end(), [&](const PracticePair& p) {
                            return classOf(p) == PairClass::Due;
                        });
                    QCOMPARE(classOf(*drawn), anyDue ? PairClass::Due : PairClass::Known);
                    for (const PracticePair& p : open) {
                        if (classOf(p) != classOf(*drawn))
                            continue;
                        const double r = p.record.Recall(Today);
                        const double drawnR = drawn->record.Recall(Today);
                        QVERIFY(r > drawnR ||
                                (r == drawnR && p.record.lastAsking >= drawn->record.lastAsking));
                    }
                }
            }
            asked.push_back(pair);
            wrong.push_back(random() % 4 == 0);
            Answer(run, int(random() % 50), wrong.back());
        }
        QVERIFY(run.complete());
        QCOMPARE(run.answered(), PracticeQuestions);
    }
    // Every rule was at work.
    QVERIFY(reviews > 300);
    QVERIFY(fellBack > 0);
    QVERIFY(cameBack > 300);
}

void TestPractice::reviewsTakeTheLowestRecall() {
    // The due pairs first, the lowest recall first; then the known ones. A review answered at
    // once is known after it, its recall 1 today.
    ScriptedHost host;
    host.draws.assign(40, 0.0f);
    PracticeRun run(PairsOf(Fixture()), 0, Today);
    run.Start(Start);
    std::vector<Pair> reviewed;
    for (int q = 1; q <= PracticeQuestions; ++q) {
        const Pair pair = Of(run.NextQuestion(host));
        if (q % 5 == 0) {
            reviewed.push_back(pair);
            if (q <= 10)
                QCOMPARE(ClassOf(run, pair), PairClass::Due);
        }
        // The reviews Easy, the others Hard, which leaves them not yet known.
        Answer(run, q % 5 == 0 ? 12 : 45);
        if (q % 5 == 0)
            QCOMPARE(ClassOf(run, pair), PairClass::Known);
    }
    QCOMPARE(reviewed, (std::vector<Pair>{{3, 5}, {2, 4}, {4, 4}, {1, 1}}));
    QCOMPARE(run.Reviewed(), 2);
}

void TestPractice::wrongPairComesBackTwoLater() {
    ScriptedHost host;
    PracticeRun run(PairsOf(Fixture()), 0, Today);
    run.Start(Start);
    std::vector<Pair> asked;
    for (int q = 1; q <= 6; ++q) {
        asked.push_back(Of(run.NextQuestion(host)));
        // Wrong at 2 (back at 4, before the new pair of that place) and at 3 (back at 5, before
        // the review), and at 4, the pair that came back, which comes back again at 6.
        Answer(run, 20, q >= 2 && q <= 4);
    }
    QCOMPARE(asked[3], asked[1]);
    QCOMPARE(asked[4], asked[2]);
    QCOMPARE(asked[5], asked[1]);
    QVERIFY(asked[2] != asked[1]);
}

void TestPractice::fallbacks_data() {
    QTest::addColumn<std::vector<PracticePair>>("pairs");
    QTest::addColumn<std::vector<Pair>>("expected"); // the first questions, all answered in 5 s
    QTest::addColumn<std::vector<float>>("draws");
    QTest::addColumn<int>("tenths"); // of every answer

    const PracticePair known1 = Made({1, 1}, {Line({1, 1}, 10)});
    const PracticePair known2 = Made({1, 2}, {Line({1, 2}, 10)});
    const PracticePair slow = Made({1, 3}, {Line({1, 3}, 50)});
    const PracticePair slower = Made({2, 3}, {Line({2, 3}, 90)});
    const PracticePair fresh1 = Made({1, 4});
    const PracticePair fresh2 = Made({2, 4});
    // known1 was asked before known2.
    PracticePair later2 = known2;
    later2.record.lastAsking += 10;

    // The draws 0.9 take the last pair of a random choice, 0.0 the first.
    QTest::newRow("no known pair to review: not yet known at 5")
        << std::vector<PracticePair>{slow, slower, fresh1, fresh2}
        << std::vector<Pair>{{2, 3}, {1, 3}, {2, 3}, {2, 4}, {1, 3}}
        << std::vector<float>{0.9f, 0.0f, 0.9f, 0.9f, 0.0f} << 50;
    QTest::newRow("no new pair: not yet known at 4")
        << std::vector<PracticePair>{known1, slow, slower}
        << std::vector<Pair>{{1, 3}, {2, 3}, {1, 3}, {2, 3}, {1, 1}}
        << std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f} << 50;
    // Each pair answered slowly is not yet known after.
    QTest::newRow("none not yet known: new, then known")
        << std::vector<PracticePair>{known1, later2, fresh1}
        << std::vector<Pair>{{1, 4}, {1, 1}, {1, 4}, {1, 1}, {1, 2}} << std::vector<float>{0.0f}
        << 50;
    // All known today, recall 1: the one asked longest ago, and the pair learnt at question 1
    // counts as asked after all of the history (first of the pairs, it would take a tie with
    // the history's last asking at 3).
    QTest::newRow("ties of recall: the one asked longest ago")
        << std::vector<PracticePair>{fresh1, known1, later2}
        << std::vector<Pair>{{1, 4}, {1, 1}, {1, 2}, {1, 4}, {1, 1}} << std::vector<float>{0.0f}
        << 10;
    QTest::newRow("only the pair just asked: the next kind")
        << std::vector<PracticePair>{slow, fresh1}
        << std::vector<Pair>{{1, 3}, {1, 4}, {1, 3}, {1, 4}, {1, 3}} << std::vector<float>{0.0f}
        << 50;
    QTest::newRow("one pair: again and again")
        << std::vector<PracticePair>{fresh1} << std::vector<Pair>{{1, 4}, {1, 4}, {1, 4}}
        << std::vector<float>{0.0f} << 50;
}

void TestPractice::fallbacks() {
    QFETCH(std::vector<PracticePair>, pairs);
    QFETCH(std::vector<Pair>, expected);
    QFETCH(std::vector<float>, draws);
    QFETCH(int, tenths);
    ScriptedHost host;
    host.draws.assign(draws.begin(), draws.end());
    PracticeRun run(pairs, 0, Today);
    run.Start(Start);
    std::vector<Pair> asked;
    for (std::size_t q = 0; q < expected.size(); ++q) {
        asked.push_back(Of(run.NextQuestion(host)));
        Answer(run, tenths);
    }
    QCOMPARE(asked, expected);
}

void TestPractice::rowsAndSummary() {
    ScriptedHost host;
    PracticeRun run(PairsOf(Fixture()), 0, Today);
    QCOMPARE(run.Counts(), (ClassCounts{2, 2, 4, 7}));
    run.Start("2026-12-20T09:41:07+09:00");
    host.draws.assign(40, 0.0f);
    QCOMPARE(run.question(), 0);
    std::vector<Pair> asked;
    for (int q = 1; q <= PracticeQuestions; ++q) {
        asked.push_back(Of(run.NextQuestion(host)));
        // All at once in 2 seconds, the first one after a wrong answer.
        Answer(run, 20, q == 1);
        QCOMPARE(run.answered(), q);
    }
    QVERIFY(run.complete());
    const std::vector<HistoryRow> rows = run.Finish();
    QCOMPARE(rows.size(), std::size_t(PracticeQuestions));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HistoryRow& row = rows[i];
        QCOMPARE(row.started, QByteArray("2026-12-20T09:41:07+09:00"));
        QVERIFY(row.practice);
        QCOMPARE(row.level, 0);
        QCOMPARE(row.range, 0);
        QCOMPARE(row.question, int(i) + 1);
        QCOMPARE((Pair{row.first, row.second}), asked[i]);
        QCOMPARE(row.tenths, 20);
        QCOMPARE(row.wrong, i == 0 ? 1 : 0);
        QCOMPARE(row.end, QuestionEnd::Right);
    }

    // What the run says of the range is what the history says once its rows are added.
    QByteArray lines = Fixture();
    for (const HistoryRow& row : rows)
        lines += HistoryLine(row);
    HistoryReader reader;
    reader.Feed(lines);
    const HistorySummary after = reader.Finish();
    const std::vector<MapCell> cells = MapCells(after.ranges[0], 0, Today);
    QCOMPARE(run.Counts(), CountClasses(cells));
    int becameKnown = 0;
    for (const MapCell& cell : cells)
        becameKnown += cell.state == PairClass::Known &&
                       ClassOf(PracticeRun(PairsOf(Fixture()), 0, Today),
                               {cell.first, cell.second}) != PairClass::Known;
    QCOMPARE(run.BecameKnown(), becameKnown);
    QVERIFY(becameKnown > 0);
    QCOMPARE(run.Reviewed(), 2);
}

void TestPractice::givenUpQuestion() {
    ScriptedHost host;
    host.draws = {0.0f};
    PracticeRun run(PairsOf(Fixture()), 0, Today);
    run.Start(Start);
    QCOMPARE(Of(run.NextQuestion(host)), (Pair{1, 2}));
    Answer(run, 10);
    // 2 and 2 is drawn, answered wrong, then given up: an asking of it.
    host.draws = {0.1f};
    QCOMPARE(Of(run.NextQuestion(host)), (Pair{2, 2}));
    for (int i = 0; i < 35; ++i)
        run.Tick();
    QCOMPARE(run.tenths(), 35);
    run.Wrong();
    const std::vector<HistoryRow> rows = run.Finish();
    QCOMPARE(rows.size(), std::size_t{2});
    QCOMPARE(rows[1].end, QuestionEnd::Abandoned);
    QCOMPARE(rows[1].tenths, 35);
    QCOMPARE(rows[1].wrong, 1);
    QCOMPARE(run.answered(), 1);
    for (const PracticePair& p : run.pairs())
        if (Of(p) == Pair{2, 2})
            QCOMPARE(p.record.asked, 2);

    // A question given up without a wrong answer tells nothing of its pair.
    PracticeRun quiet(PairsOf(Fixture()), 0, Today);
    quiet.Start(Start);
    host.draws = {0.0f};
    QCOMPARE(Of(quiet.NextQuestion(host)), (Pair{1, 2}));
    quiet.Tick();
    QCOMPARE(quiet.Finish().back().end, QuestionEnd::Abandoned);
    QCOMPARE(quiet.Counts(), (ClassCounts{2, 2, 4, 7}));
    QCOMPARE(ClassOf(quiet, {1, 2}), PairClass::NotYetKnown);
    for (const PracticePair& p : quiet.pairs())
        if (Of(p) == Pair{1, 2})
            QCOMPARE(p.record.asked, 1);
}

QTEST_GUILESS_MAIN(TestPractice)
#include "tst_practice.moc"
