#include "model/history_file.h"
#include "model/history_summary.h"
#include "screens/battle/battle_rig.h"
#include "screens/history/history.h"
#include "screens/history/history_plot.h"
#include "screens/history/history_rig.h"
#include "screens/history/pair_map.h"
#include "screens/look.h"
#include "screens/records/records.h"
#include "screens/speaker.h"
#include "support/test_files.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <initializer_list>

using namespace sorobina;
using namespace sorobina::testing;

using Script = std::function<void(BattleRig&)>;
// Lets a test row carry the function that plays its battle, since column values travel as
// QVariants.
Q_DECLARE_METATYPE(Script)

namespace {

// The start time the battle tests expect in every line of a run, with the comma that ends the
// first field. It names the run, so all the questions of one run share it.
const QByteArray Start = "2026-12-20T09:41:07+09:00,";

// The lines of a run started at Start, from its rows without the start and the line end.
QByteArray RunLines(std::initializer_list<const char*> rows) {
    // Lines end in CR LF whatever the platform, because the tests compare the file byte for byte.
    QByteArray lines;
    for (const char* row : rows)
        lines += Start + row + "\r\n";
    return lines;
}

// The lines of a Contest run on range 1..9 cleared with one tick a question, on 1 and 2, then
// 3 and 4 in turn.
QByteArray ContestLines(int questions) {
    QByteArray lines;
    // The fields after the question number are sum, product, the two numbers, ticks, wrong answers
    // and outcome: question 1 gives "contest,1,1,1,3,2,1,2,1,0,right", from 1+2=3 and 1×2=2.
    for (int q = 1; q <= questions; ++q)
        lines += Start + "contest,1,1," + QByteArray::number(q) +
                 (q % 2 ? ",3,2,1,2,1,0,right\r\n" : ",7,12,3,4,1,0,right\r\n");
    return lines;
}

// A history for the screen: two Normal runs on range 1..9; 3 and 4 five times, once wrong.
QByteArray ScreenFixture() {
    // The tests below work from these figures. 3 and 4 took 20, 21, 23, 25 and 30 ticks, a median
    // of 23; 6 and 7 took 55 with two wrong answers, 2 and 9 took 80, and 1 and 2 was answered
    // wrong and never right. The runs have three and four right answers.
    return QByteArray(HistoryHeader) +
           "2026-12-01T20:00:00+09:00,normal,1,1,1,7,12,3,4,20,1,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,2,11,18,2,9,80,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,3,7,12,3,4,23,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,4,10,25,5,5,477,0,timeover\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,1,7,12,3,4,30,0,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,2,7,12,3,4,25,0,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,3,13,42,6,7,55,2,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,4,7,12,3,4,21,0,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,5,3,2,1,2,446,1,timeover\r\n";
}

// A cleared 20-question Contest run of total tenths on range, each question on 1 and 2.
QByteArray ContestRun(const char* started, int total, int range) {
    QByteArray lines;
    // The last question takes what the integer division leaves over, so the ticks add up to total
    // exactly: 283 gives 19 questions of 14 and a last one of 17.
    for (int q = 1; q <= 20; ++q)
        lines += QByteArray(started) + ",contest,1," + QByteArray::number(range) + ',' +
                 QByteArray::number(q) + ",3,2,1,2," +
                 QByteArray::number(q < 20 ? total / 20 : total - 19 * (total / 20)) +
                 ",0,right\r\n";
    return lines;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void battleAppendsItsRows_data();
    void battleAppendsItsRows();
    void unrankedRunsWriteNothing_data();
    void unrankedRunsWriteNothing();
    void failedAppendIsSaidOnceAndTheGameGoesOn();
    void recordsViewerOpensTheHistoryOfItsList();
    void screenShowsTheHistory();
    void rangesOneAtATime();
    void plotScaledToTheRuns();
    void headingIsReadFirst();
    void mapCells();
    void legendMarkAsOnTheMap();
    void legendNamesAreReadable_data();
    void legendNamesAreReadable();

private:
    // The number of top-level widgets before the test began.
    qsizetype windows_ = 0;
};

void TestHistory::init() {
    windows_ = QApplication::topLevelWidgets().size();
}

void TestHistory::cleanup() {
    // Fails the test that leaves a window behind, before it can disturb the count of the next one.
    QCOMPARE(QApplication::topLevelWidgets().size(), windows_);
}

void TestHistory::battleAppendsItsRows_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<Script>("play");
    QTest::addColumn<QByteArray>("lines");

    // The wrong answer 1 and 6 has the sum 7 but not the product 12, so it is counted and the
    // question stays. The right one comes after 23 ticks, and 577 more make up the 600 of the
    // one-minute battle. The pair queued as 9 and 2 is written smaller number first.
    QTest::newRow("Normal, time over") << GameMode::Normal << Script([](BattleRig& rig) {
        rig.ticks(23);
        rig.type(QStringLiteral("1 6\r"));
        rig.queueQuestion(9, 2);
        rig.answer();
        rig.ticks(577);
    }) << RunLines({"normal,1,1,1,7,12,3,4,23,1,right", "normal,1,1,2,11,18,2,9,577,0,timeover"});
    // Both wrong answers belong to the second question, which is still open when the button ends
    // the run: its line has 7 ticks, 2 wrong answers and "abandoned".
    QTest::newRow("Normal, abandoned") << GameMode::Normal << Script([](BattleRig& rig) {
        rig.ticks(5);
        rig.queueQuestion(6, 5);
        rig.answer();
        rig.ticks(7);
        rig.type(QStringLiteral("1 1\r2 2\r"));
        rig.battle.ComClick();
    }) << RunLines({"normal,1,1,1,7,12,3,4,5,0,right", "normal,1,1,2,11,30,5,6,7,2,abandoned"});
    // The second question starts its own count after the answer, so its line says 200 ticks and
    // not 240.
    QTest::newRow("Survival, time over") << GameMode::Survival << Script([](BattleRig& rig) {
        rig.ticks(40);
        rig.queueQuestion(1, 5);
        rig.answer();
        rig.ticks(200);
    }) << RunLines({"survival,2,1,1,7,12,3,4,40,0,right", "survival,2,1,2,6,5,1,5,200,0,timeover"});
    QTest::newRow("Contest, cleared") << GameMode::Contest << Script([](BattleRig& rig) {
        for (int q = 1; q <= 20; ++q) {
            rig.ticks(1);
            // The next pair must be queued before the answer that brings it up. The run begins on
            // 1 and 2, so odd questions queue 3 and 4, matching ContestLines; the twentieth answer
            // clears the run and needs no successor.
            if (q < 20)
                rig.queueQuestion(q % 2 ? 3 : 1, q % 2 ? 4 : 2);
            rig.answer();
        }
    }) << ContestLines(20);
    // An hour is 60 × 60 × 10 = 36000 ticks; a Contest left alone that long ends as a time over on
    // its first question.
    QTest::newRow("Contest, an hour")
        << GameMode::Contest << Script([](BattleRig& rig) { rig.ticks(36000); })
        << RunLines({"contest,1,1,1,3,2,1,2,36000,0,timeover"});
}

void TestHistory::battleAppendsItsRows() {
    QFETCH(GameMode, mode);
    QFETCH(Script, play);
    QFETCH(QByteArray, lines);
    const WorkFolder work;
    QVERIFY(work.isValid());
    BattleRig rig;
    rig.host.appFolder = work.path();
    // Joined as the game joins it, with "/" after the folder as the host reports it.
    const QString path = work.path() + '/' + QLatin1String(HistoryFileName);

    // The first question is chosen here, and the expected lines depend on it: 1 and 2 for Contest,
    // 3 and 4 for the other modes.
    rig.begin(mode, mode == GameMode::Contest ? 1 : 3, mode == GameMode::Contest ? 2 : 4);
    play(rig);
    // The run has to be over by now, whether by its clock, its last answer or the button, or its
    // lines could still be missing.
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(Contents(path), QByteArray(HistoryHeader) + lines);
    // The history is the only file in the folder, so the append leaves no helper file beside it.
    QCOMPARE(Entries(work.path()), QStringList{QLatin1String(HistoryFileName)});

    // Written once, as the run stops, before any box or screen that the end brings.
    const QStringList& journal = rig.host.journal;
    QCOMPARE(journal.count("append " + path), 1);
    QVERIFY(!journal.mid(0, journal.indexOf("append " + path)).contains(QStringLiteral("message")));

    // The result the history gives the run is the one the game ranked.
    HistorySummary summary;
    // Reading the file back with the code the screen uses ties what is written to what can be
    // read, for abandoned and timed-out runs as well.
    QVERIFY(ReadHistory(rig.host, summary).ok());
    const std::vector<HistoryRun>& runs = summary.runsOf(mode, rig.state.battle.Level, 1);
    QCOMPARE(runs.size(), std::size_t{1});
    QCOMPARE(runs[0].result, rig.state.battle.Score);

    // The next run adds its lines after these.
    rig.battle.ComClick();
    rig.begin(GameMode::Normal, 5, 5);
    // Ended without a tick or an answer, the run still leaves one line, for the question on
    // screen, with 0 ticks and 0 wrong answers.
    rig.battle.ComClick();
    // The header is expected once, at the top: an append to an existing file adds only the lines
    // of the run.
    QCOMPARE(Contents(path), QByteArray(HistoryHeader) + lines +
                                 RunLines({"normal,1,1,1,10,25,5,5,0,0,abandoned"}));
}

// The counterpart of the abandoned Normal run above, which is written: a Contest given up in play
// and a Normal run stopped before play leave no trace.
void TestHistory::unrankedRunsWriteNothing_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("ticks");
    QTest::newRow("Contest aborted") << GameMode::Contest << 3 + 40;
    QTest::newRow("Normal aborted in the count-down") << GameMode::Normal << 2;
}

void TestHistory::unrankedRunsWriteNothing() {
    QFETCH(GameMode, mode);
    QFETCH(int, ticks);
    const WorkFolder work;
    QVERIFY(work.isValid());
    BattleRig rig;
    rig.host.appFolder = work.path();
    rig.queueQuestion(1, 2);
    // Started directly and not through rig.begin, so the row's ticks include the count-down; 2
    // ticks end inside it.
    rig.battle.StartBattle(mode);
    rig.ticks(ticks);
    rig.battle.ComClick();
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    // Not even a file with only its header may appear.
    QCOMPARE(Entries(work.path()), QStringList{});
    // The journal is searched as one string, so an append to any path would be found.
    QVERIFY(!rig.host.journal.join(QLatin1Char(' ')).contains(QLatin1String("append")));
}

void TestHistory::failedAppendIsSaidOnceAndTheGameGoesOn() {
    const WorkFolder work;
    QVERIFY(work.isValid());
    BattleRig rig;
    rig.host.appFolder = work.path();
    rig.host.failNext(ScriptedHost::Op::AppendFile, QStringLiteral("No space left on device"));

    // A result of 1 enters the empty table: the end goes on to its box and screens.
    rig.begin(GameMode::Normal);
    rig.answer();
    rig.ticks(600);
    QCOMPARE(rig.host.messages.size(), std::size_t{1});
    QCOMPARE(rig.host.messages[0].text, QStringLiteral("新記録達成！1位"));
    QVERIFY(rig.host.journal.contains(QStringLiteral("modal NewRec")));
    QVERIFY(rig.host.journal.contains(QStringLiteral("modal Records")));
    QCOMPARE(rig.battle.Com->text(), QString::fromUtf16(u"メニュー\u30D8"));
    QCOMPARE(Entries(work.path()), QStringList{});

    const QString said = QStringLiteral("2026-12-20T09:41:07+09:00 に始めたノーマル 1分の 2 問を "
                                        "Sorobina-history.csv に書けませんでした: No space left "
                                        "on device");
    {
        History history(rig.host, rig.state, GameMode::Normal, 1, nullptr);
        QCOMPARE(history.Label4->text(), said);
        QCOMPARE(history.Label4->accessibleDescription(), said);
    }
    History again(rig.host, rig.state, GameMode::Normal, 1, nullptr);
    QCOMPARE(again.Label4->text(), QString());

    // A file that cannot be read is said too.
    rig.host.failNext(ScriptedHost::Op::ReadFileInPieces, QStringLiteral("Permission denied"));
    History unread(rig.host, rig.state, GameMode::Normal, 1, nullptr);
    QCOMPARE(unread.Label4->text(),
             QStringLiteral("Sorobina-history.csv を読めませんでした: Permission denied"));
}

void TestHistory::recordsViewerOpensTheHistoryOfItsList() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    // The viewer starts on the 60-question Contest list, for which the fixture has no run.
    state.viewer = {2, 3};
    QVERIFY(Put(rig.historyPath(), ScreenFixture()));

    Records viewer(state, nullptr, &host);
    QPushButton* button = viewer.findChild<QPushButton*>(QStringLiteral("Seiseki"));
    QVERIFY(button && button == viewer.Seiseki);
    QCOMPARE(button->text(), QStringLiteral("成績"));
    QCOMPARE(button->accessibleName(), QStringLiteral("成績"));
    QCOMPARE(button->geometry(), QRect(304, 360, 137, 33));
    QCOMPARE(button->font(), viewer.Closer->font());
    QVERIFY(button->isEnabled());

    QStringList shown;
    // Runs on the history screen while it is modal. A failed check in here returns from the lambda
    // only, but then shown stays short and the comparison below fails.
    const auto look = [&shown](QWidget& screen) {
        auto* history = qobject_cast<History*>(&screen);
        QVERIFY(history);
        shown << history->Label1->text() << QString::number(history->points.size());
    };
    // Each screen look is queued for one opening, so it is pushed again before the second click.
    host.modalScreens.push_back(look);
    button->click();
    // Turns the viewer to the one-minute Normal list; the next click must follow the list now
    // shown, not the one the viewer opened with.
    viewer.KirikClick(0);
    host.modalScreens.push_back(look);
    button->click();
    QCOMPARE(shown, (QStringList{QStringLiteral("コンテスト 60問モード　範囲 1...9"), "0",
                                 QStringLiteral("ノーマル 1分モード　範囲 1...9"), "2"}));
    QCOMPARE(host.journal.count(QStringLiteral("modal History")), 2);

    // Without a host to open it with, the viewer offers no history.
    Records bare(state, nullptr);
    QVERIFY(!bare.Seiseki->isEnabled());
}

void TestHistory::screenShowsTheHistory() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    state.records.at(GameMode::Normal, 1, 20).Score = 2;
    QVERIFY(Put(rig.historyPath(), ScreenFixture()));

    History history(host, state, GameMode::Normal, 1, nullptr);
    QCOMPARE(history.objectName(), QStringLiteral("History"));
    QCOMPARE(history.windowTitle(), QStringLiteral("成績"));
    QCOMPARE(history.size(), QSize(457, 401));
    QVERIFY(!(history.windowFlags() & Qt::WindowMinMaxButtonsHint));

    QCOMPARE(history.points.size(), std::size_t{2});
    QCOMPARE(history.points[1].result, 4);
    // Never answered right, then wrong the last time, then the slowest; 5 and 5, on screen at
    // the end of the first run, was never asked.
    QCOMPARE(history.Label2->text(),
             QStringLiteral("遅いペア\n1. 1と2  未正解\n2. 6と7  5.5 秒 ■\n3. 2と9  8.0 秒\n"
                            "4. 3と4  2.3 秒"));
    QCOMPARE(history.Label3->text(),
             QStringLiteral("対局 2 回\n問題 8 問\n覚えた 0・復習 0\nまだ 4・未出題 41"));
    QCOMPARE(history.Label4->text(), QString());
    QCOMPARE(history.Plot1->accessibleDescription(),
             QStringLiteral("2 回、最新 4問、最高 4問、20位 2問"));
    QCOMPARE(history.Map1->accessibleDescription(),
             QStringLiteral("45 組のうち出題 4 組、前回誤答 2 組、復習 0 組、目盛り 0 から 8 秒"));
    for (QWidget* widget : history.findChildren<QWidget*>()) {
        // The drop-down's list, a window of its own, and the notices' scrolled area's own parts
        // are Qt's.
        QWidget* owner = widget->parentWidget();
        while (owner && owner != history.Combo1 && owner != history.Notes)
            owner = owner->parentWidget();
        if (owner && widget != history.Label4)
            continue;
        QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
        if (qobject_cast<QLabel*>(widget))
            QCOMPARE(widget->accessibleDescription(), static_cast<QLabel*>(widget)->text());
        QVERIFY(!widget->accessibleName().isEmpty());
    }

    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));
    const QPoint corner = history.Map1->CellCorner(3, 4);
    QHelpEvent tip(QEvent::ToolTip, corner + QPoint(1, 1), history.Map1->mapToGlobal(corner));
    QApplication::sendEvent(history.Map1, &tip);
    QCOMPARE(QToolTip::text(),
             QStringLiteral("たして 7 かけて 12 → 3と4: 5 回、中央値 2.3 秒、誤答 1、"
                            "次の復習 2026-12-05"));
    // The tip goes on a timer of Qt's own, and its window after that.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    history.Closer->click();
    QVERIFY(!history.isVisible());

    // Of six pairs answered right, the five slowest.
    QByteArray six = HistoryHeader;
    for (int q = 1; q <= 6; ++q)
        six += "2026-12-01T20:00:00+09:00,normal,1,1," + QByteArray::number(q) + ',' +
               QByteArray::number(1 + q + 1) + ',' + QByteArray::number(q + 1) + ",1," +
               QByteArray::number(q + 1) + ',' + QByteArray::number(10 * q) + ",0,right\r\n";
    QVERIFY(Put(rig.historyPath(), six));
    History slowest(host, state, GameMode::Normal, 1, nullptr);
    QCOMPARE(slowest.Label2->text(),
             QStringLiteral("遅いペア\n1. 1と7  6.0 秒\n2. 1と6  5.0 秒\n3. 1と5  4.0 秒\n"
                            "4. 1と4  3.0 秒\n5. 1と3  2.0 秒"));
}

void TestHistory::rangesOneAtATime() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    state.settings.RangeIndex = 3;
    // The screen's Normal runs on 1..9, and one on 0..20 with 3 and 4 slow.
    QVERIFY(Put(rig.historyPath(),
                ScreenFixture() +
                    "2026-12-03T20:00:00+09:00,normal,1,3,1,7,12,3,4,99,0,right\r\n"
                    "2026-12-03T20:00:00+09:00,normal,1,3,2,0,0,0,0,501,1,timeover\r\n"));

    History history(host, state, GameMode::Normal, 1, nullptr);
    // The drop-down in the heading's row, at its right; the heading narrowed to leave it room.
    QCOMPARE(history.range(), 3);
    QCOMPARE(history.Combo1->currentText(), QStringLiteral("0...20"));
    QCOMPARE(history.Combo1->count(), 7);
    QCOMPARE(history.Combo1->itemText(6), QStringLiteral("-20...20"));
    QCOMPARE(history.Combo1->accessibleName(), QStringLiteral("範囲"));
    QCOMPARE(history.Label5->text(), QStringLiteral("範囲"));
    QCOMPARE(history.Label5->buddy(), history.Combo1);
    QVERIFY(history.Combo1->geometry().top() < history.Label1->geometry().bottom());
    QCOMPARE(history.Combo1->geometry().right(), history.Plot1->geometry().right());
    QVERIFY(history.Label1->geometry().right() < history.Label5->geometry().left());
    QVERIFY(history.Label5->geometry().right() < history.Combo1->geometry().left());

    QCOMPARE(history.Label1->text(), QStringLiteral("ノーマル 1分モード　範囲 0...20"));
    QCOMPARE(history.points.size(), std::size_t{1});
    QCOMPARE(history.points[0].result, 1);
    QCOMPARE(history.cells.size(), std::size_t{230});
    QCOMPARE(history.Label2->text(), QStringLiteral("遅いペア\n1. 3と4  9.9 秒"));
    QCOMPARE(history.Label3->text(),
             QStringLiteral("対局 1 回\n問題 1 問\n覚えた 0・復習 0\nまだ 1・未出題 229"));

    // Another range: its runs and its pairs, the others' left out.
    history.Combo1->setCurrentIndex(1);
    QCOMPARE(history.range(), 3);
    history.Combo1Change(1);
    QCOMPARE(history.range(), 1);
    QCOMPARE(history.Label1->text(), QStringLiteral("ノーマル 1分モード　範囲 1...9"));
    QCOMPARE(history.accessibleDescription(), Speaker::Spoken(history.Label1->text()));
    QCOMPARE(history.points.size(), std::size_t{2});
    QCOMPARE(history.cells.size(), std::size_t{45});
    QCOMPARE(history.Label2->text().count(QLatin1Char('\n')), 4);
    QCOMPARE(state.settings.RangeIndex, 3);
    // Choosing it by the keyboard, as the drop-down reports it.
    history.Combo1->setCurrentIndex(6);
    emit history.Combo1->activated(6);
    QCOMPARE(history.range(), 6);
    QCOMPARE(history.cells.size(), std::size_t{41 * 42 / 2 - 1});
    QCOMPARE(history.Label2->text(), QStringLiteral("遅いペア\nまだありません"));
    QCOMPARE(history.Plot1->accessibleDescription(), QStringLiteral("20位 0問"));
}

void TestHistory::plotScaledToTheRuns() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    // Rank 20 of Contest 20 questions at 7分50秒0; two runs of 13.5 and 28.3 seconds.
    state.records.at(GameMode::Contest, 1, 20).Score = 4700;
    QVERIFY(Put(rig.historyPath(), QByteArray(HistoryHeader) +
                                       ContestRun("2026-12-20T09:41:07+09:00", 283, 1) +
                                       ContestRun("2026-12-20T10:15:00+09:00", 135, 1) +
                                       ContestRun("2026-12-20T10:30:00+09:00", 99, 2)));

    History history(host, state, GameMode::Contest, 1, nullptr);
    QCOMPARE(history.points.size(), std::size_t{2});
    const PlotScale& scale = history.Plot1->scale();
    QCOMPARE(scale.rule, PlotScale::Place::BelowBottom);
    QVERIFY(scale.low > 100 && scale.high < 300);
    QCOMPARE(history.Plot1->RuleNote(), QStringLiteral("20位 7分50秒0 ↓"));
    QStringList labels;
    for (std::int32_t tick : scale.ticks)
        labels << HistoryPlot::AxisText(GameMode::Contest, tick);
    QCOMPARE(labels, (QStringList{"15秒", "20秒", "25秒"}));
    // Both runs on one morning in Tokyo: times of day on the player's clock there, whatever
    // the zone of the machine that shows them.
    const TimeLabels times = history.Plot1->timeLabels();
    QCOMPARE(times.first, QStringLiteral("2026-12-20 09:41"));
    QCOMPARE(times.last, QStringLiteral("10:15"));
    QCOMPARE(HistoryPlot::AxisText(GameMode::Contest, 600), QStringLiteral("1分"));
    QCOMPARE(HistoryPlot::AxisText(GameMode::Contest, 750), QStringLiteral("1分15秒"));
    QCOMPARE(HistoryPlot::AxisText(GameMode::Contest, 125), QStringLiteral("12.5秒"));
    QCOMPARE(HistoryPlot::AxisText(GameMode::Survival, 1500), QStringLiteral("1500点"));
    QCOMPARE(HistoryPlot::ResultText(GameMode::Contest, 650), QStringLiteral("1分05秒0"));

    // The shorter time higher: the dot of the later run, 13.5 s, above that of the first.
    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));
    const QImage plot = history.Plot1->grab().toImage();
    const auto dotRows = [&plot](int fromX, int toX) {
        std::vector<int> rows;
        // Below the legend, whose sample dot is drawn in the same blue.
        for (int y = 24; y < plot.height(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (plot.pixelColor(x, y) == QColor(0, 0, 255))
                    rows.push_back(y);
        return rows;
    };
    const std::vector<int> firstDot = dotRows(0, plot.width() / 2);
    const std::vector<int> laterDot = dotRows(plot.width() / 2, plot.width());
    QVERIFY(!firstDot.empty() && !laterDot.empty());
    QVERIFY2(laterDot.back() < firstDot.front(),
             qPrintable(QStringLiteral("%1 %2").arg(laterDot.back()).arg(firstDot.front())));

    // Inside the scale, the rule is drawn and needs no note.
    state.records.at(GameMode::Contest, 1, 20).Score = 200;
    History inside(host, state, GameMode::Contest, 1, nullptr);
    QCOMPARE(inside.Plot1->scale().rule, PlotScale::Place::Inside);
    QCOMPARE(inside.Plot1->RuleNote(), QString());
    inside.show();
    QVERIFY(!inside.Plot1->grab().isNull());
}

void TestHistory::headingIsReadFirst() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    QVERIFY(Put(rig.historyPath(), ScreenFixture()));
    History history(host, state, GameMode::Normal, 1, nullptr);
    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));

    // A screen reader says the window with its description, the heading, then what has the
    // focus: the drop-down beside the heading. Read in order, the heading comes first.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&history);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("成績"));
    QCOMPARE(window->text(QAccessible::Description),
             QStringLiteral("ノーマル 1分モード　範囲 1から9"));
    QCOMPARE(window->child(0)->object(), history.Label1);
    QCOMPARE(history.focusWidget(), history.Combo1);
    // Labelled 範囲 (Qt names a drop-down by its label on Linux, by its accessible name on
    // Windows), reading the range it shows.
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(history.Combo1);
    QCOMPARE(combo->text(QAccessible::Value), QStringLiteral("1...9"));
    const auto labels = combo->relations(QAccessible::Label);
    QVERIFY(std::any_of(labels.begin(), labels.end(),
                        [&history](const auto& r) { return r.first->object() == history.Label5; }));
    // Tab goes on to the map, the practice and 閉じる.
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        order << history.focusWidget()->objectName();
        QTest::keyClick(history.focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"Combo1", "Map1", "Renshu", "Closer"}));
    QCOMPARE(history.focusWidget(), history.Combo1);
}

void TestHistory::mapCells() {
    PairMap map(nullptr);
    map.resize(268, 168);
    const std::vector<MapCell> cells = {
        {1, 1, 0, 0, false, std::nullopt},
        {1, 2, 3, 0, false, 20.0},
        {2, 2, 2, 1, true, std::nullopt, PairClass::NotYetKnown, DayNumber(QDate(2026, 12, 21))},
        {1, 3, 1, 0, false, 0.0},
        {2, 3, 4, 0, false, 40.0},
        {3, 3, 1, 0, false, 10.0}};
    // The scale reaches the slowest median, rounded up to a whole second.
    map.setCells({{1, 1, 1, 0, false, 25.0}}, 0);
    QCOMPARE(map.ScaleSeconds(), 3);
    map.setCells(cells, 0);
    QCOMPARE(map.ScaleSeconds(), 4);
    QCOMPARE(map.CellColour(cells[0]), QColor(192, 192, 192));
    QCOMPARE(map.CellColour(cells[3]), QColor(0, 255, 0));
    QCOMPARE(map.CellColour(cells[1]), QColor(255, 255, 0));
    QCOMPARE(map.CellColour(cells[4]), QColor(255, 0, 0));
    // Asked, never answered right: the slow end of the scale.
    QCOMPARE(map.CellColour(cells[2]), QColor(255, 0, 0));
    QCOMPARE(PairMap::CellText(cells[0]), QStringLiteral("たして 2 かけて 1 → 1と1: 0 回"));
    QCOMPARE(
        PairMap::CellText(cells[2]),
        QStringLiteral("たして 4 かけて 4 → 2と2: 2 回、中央値 なし、誤答 1、次の復習 2026-12-21"));

    // Across the first number, down the second; nothing above the diagonal.
    const QPoint corner = map.CellCorner(1, 3);
    QCOMPARE(map.CellAt(corner)->second, 3);
    QCOMPARE(map.CellAt(corner)->first, 1);
    QVERIFY(map.CellCorner(2, 3).x() > corner.x());
    QVERIFY(map.CellCorner(1, 2).y() < corner.y());
    QVERIFY(!map.CellAt(map.CellCorner(3, 1)));
    QVERIFY(!map.CellAt(QPoint(0, 0)));

    // The arrow keys walk the cells and hand each one's figures to a screen reader.
    const QString summary = map.accessibleDescription();
    QCOMPARE(summary,
             QStringLiteral("6 組のうち出題 5 組、前回誤答 1 組、復習 0 組、目盛り 0 から 4 秒"));
    QVERIFY(!map.ChosenCell());
    const auto key = [&map](Qt::Key k) {
        QTest::keyClick(&map, k);
        const auto chosen = map.ChosenCell();
        return chosen ? QPoint(chosen->first, chosen->second) : QPoint();
    };
    QCOMPARE(key(Qt::Key_Down), QPoint(1, 1));
    QCOMPARE(key(Qt::Key_Right), QPoint(1, 1));
    QCOMPARE(key(Qt::Key_Up), QPoint(1, 1));
    QCOMPARE(key(Qt::Key_Down), QPoint(1, 2));
    QCOMPARE(key(Qt::Key_Right), QPoint(2, 2));
    QCOMPARE(map.accessibleDescription(), PairMap::CellText(cells[2]));
    QCOMPARE(key(Qt::Key_Down), QPoint(2, 3));
    QCOMPARE(key(Qt::Key_Down), QPoint(2, 3));
    QCOMPARE(key(Qt::Key_Left), QPoint(1, 3));
    QCOMPARE(map.accessibleDescription(), PairMap::CellText(cells[3]));
    // The tip goes on a timer of Qt's own, and its window after that.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The legend's mark and ring are those of a cell, in its size.
void TestHistory::legendMarkAsOnTheMap() {
    for (const std::uint8_t range : {0, 1, 6}) {
        PairMap map(nullptr);
        map.resize(268, 168);
        std::vector<MapCell> cells;
        ForEachRangePair(range, [&cells](std::int16_t first, std::int16_t second) {
            cells.push_back({first, second, 0, 0, false, std::nullopt, PairClass::New});
        });
        cells[1] = {cells[1].first, cells[1].second, 2, 1, true, 30.0, PairClass::NotYetKnown};
        // A due pair of the fastest colour, as the legend's ring is drawn on.
        cells[2] = {cells[2].first, cells[2].second, 2, 0, false, 0.0, PairClass::Due};
        map.setCells(cells, range);
        const QImage image = map.grab().toImage();
        const auto black = [&image](const QRect& box) {
            int count = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    count += image.pixelColor(x, y) == QColor(0, 0, 0);
            return count;
        };
        const int size = map.CellCorner(cells[0].first + 1, cells[0].second).x() -
                         map.CellCorner(cells[0].first, cells[0].second).x();
        const QRect cell(map.CellCorner(cells[1].first, cells[1].second), QSize(size, size));
        const PairMap::Legend legend = map.LegendBoxes();
        QVERIFY2(black(cell) > 0, qPrintable(QString::number(range)));
        QCOMPARE(black(legend.mark), black(cell));
        QCOMPARE(black(legend.grey), 0);
        // The ring, drawn smooth: its dark pixels, as on the map.
        const auto dark = [&image](const QRect& box) {
            int count = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    count += image.pixelColor(x, y).lightness() < 100;
            return count;
        };
        const QRect due(map.CellCorner(cells[2].first, cells[2].second), QSize(size, size));
        QVERIFY2(dark(due) > 0, qPrintable(QString::number(range)));
        QCOMPARE(dark(legend.due), dark(due));
        QCOMPARE(dark(legend.grey), 0);
        QVERIFY(legend.due.top() > legend.mark.bottom() && legend.due.bottom() < map.height());
        QVERIFY(legend.mark.height() >= 12 && legend.mark.bottom() < map.height());
        QVERIFY(legend.bar.height() > 24);
    }
}

void TestHistory::legendNamesAreReadable_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<std::uint8_t>("range");
    QTest::newRow("the screen's map") << QSize(268, 168) << std::uint8_t(1);
    // Narrower than high: the grid gives the legend the room it keeps.
    QTest::newRow("a narrow map") << QSize(150, 300) << std::uint8_t(1);
}

// The names beside the legend's boxes (未出題, 前回誤答, 復習) are drawn at a size that reads at
// the normal scale, and whole: the ink of each is as tall as the screen's smallest texts, and stops
// short of the edge.
void TestHistory::legendNamesAreReadable() {
    QFETCH(QSize, size);
    QFETCH(std::uint8_t, range);
    PairMap map(nullptr);
    map.resize(size);
    std::vector<MapCell> cells;
    ForEachRangePair(range, [&cells](std::int16_t first, std::int16_t second) {
        cells.push_back({first, second, 0, 0, false, std::nullopt, PairClass::New});
    });
    map.setCells(cells, range);
    const QImage image = map.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const PairMap::Legend legend = map.LegendBoxes();
    const QFontMetrics small(ScreenFont(PGothic, 9));
    for (const QRect& box : {legend.grey, legend.mark, legend.due}) {
        int top = image.height();
        int bottom = -1;
        int right = -1;
        for (int y = std::max(0, box.top() - 3);
             y <= std::min(image.height() - 1, box.bottom() + 3); ++y) {
            for (int x = box.right() + 2; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) >= 128)
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
        }
        QVERIFY2(bottom - top + 1 >= small.ascent() - 1,
                 qPrintable(QStringLiteral("%1 pixels high").arg(bottom - top + 1)));
        QVERIFY2(right < image.width() - 1, qPrintable(QStringLiteral("to %1").arg(right)));
    }
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
