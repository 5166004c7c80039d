/*
 * Checks how a run ends, by clearing it, running out of time, clicking Com or closing the window,
 * and what follows. A result that ranks in the list of the run's mode and level brings up a
 * message, the name entry and the record viewer, in that order; otherwise the lists stay as they
 * were. Tests fill the lists first and queue in rig.host.modalScreens one function for each modal
 * screen, taken in order of appearance; a name entry with none queued closes at once. Com ends a
 * running run with one click and leads back to the title with the next.
 */
#include "battle_rig.h"
#include "model/record_table.h"
#include "screens/newrec/newrec.h"
#include "screens/records/records.h"
#include "support/record_lists.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// The two texts of Com show what a click will do: this one from the start of a run until its end,
// Menu from the end until the window is left. Going back to the title restores this text.
const QString Abort = QStringLiteral("中止");
const QString Menu = QString::fromUtf16(u"メニュー\u30D8");

// A name-entry driver that clicks the keys with the given indices and then Exxt.
std::function<void(QWidget&)> EnterName(QList<int> keys) {
    // keys is captured by value because the function runs only when the screen opens, long after
    // EnterName has returned. Each key fills the cell at the cursor and moves on, so 30 to 33 give
    // abcd. Exxt accepts the name, and with an empty list it accepts the one already shown.
    return [keys](QWidget& screen) {
        for (int key : keys)
            screen.findChild<QPushButton*>(QStringLiteral("Inp(%1)").arg(key))->click();
        screen.findChild<QPushButton*>(QStringLiteral("Exxt"))->click();
    };
}

} // namespace

class TestBattleEnd : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contestClearedIsANewRecordAtRank3();
    void resultOutsideTheList_data();
    void resultOutsideTheList();
    void abortRun_data();
    void abortRun();
    void onlyALeftClickOnComCounts();
    void nameEntryKeptOrRenewed();
    void closeDuringARun();
    void closeAfterARun();
    void menuLeadsBackAndTheNextRunStartsFresh_data();
    void menuLeadsBackAndTheNextRunStartsFresh();
    void newRecordOfTheRunsOwnLevel_data();
    void newRecordOfTheRunsOwnLevel();
    void contestTimeLimitIsRanked_data();
    void contestTimeLimitIsRanked();

private:
    qsizetype topLevels_ = 0;
};

void TestBattleEnd::init() {
    topLevels_ = QApplication::topLevelWidgets().size();
}

// Battle keeps its name-entry screen as a child between runs, so that screen has to go with the
// rig; one left alive would show up in this count.
void TestBattleEnd::cleanup() {
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels_);
}

// Follows a cleared Contest from its last answer through both messages, the name entry and the
// viewer to the window as it is left. All 754 ticks come before the answers, so the time stays at
// 754 tenths, which ranks third in the filled list.
void TestBattleEnd::contestClearedIsANewRecordAtRank3() {
    BattleRig rig;
    Battle& b = rig.battle;
    FillTable(rig.state.records);
    rig.state.settings.RangeIndex = 3;
    const RecordTable before = rig.state.records;

    QString viewerLine;
    RecordsChoice viewerChoice;
    // The queue must match the order in which the screens open: the name entry first, then the
    // viewer.
    rig.host.modalScreens.push_back(EnterName({30, 31, 32, 33}));
    rig.host.modalScreens.push_back([&](QWidget& screen) {
        // A failing QVERIFY returns from this lambda alone. The failure is recorded, but the test
        // function goes on.
        QVERIFY(qobject_cast<Records*>(&screen));
        // Rows count from 0, so row 2 is rank 3. The text and the choice are copied while the
        // viewer is open, to be compared after the run has ended.
        viewerLine = screen.findChild<QListWidget*>(QStringLiteral("List1"))->item(2)->text();
        viewerChoice = rig.state.viewer;
    });

    // The clock is stopped before the first box, and stays stopped.
    QList<bool> timerRunning;
    // Called for each message while it is up. A timer still running then could go on ticking
    // behind the box.
    rig.host.whileShown = [&](const ScriptedHost::ShownMessage&) {
        timerRunning << b.Timer1->isActive();
    };

    rig.begin(GameMode::Contest);
    rig.ticks(754);
    for (int i = 0; i < 19; ++i)
        rig.answer();
    const QString last =
        QStringLiteral("%1と%2").arg(rig.state.battle.First).arg(rig.state.battle.Second);
    rig.answer();

    QCOMPARE(rig.host.messages.size(), std::size_t{2});
    QCOMPARE(rig.host.messages[0].text, QStringLiteral("クリア！\rタイム＝01 分 15 秒 4"));
    QCOMPARE(rig.host.messages[0].icon, MessageIcon::None);
    QCOMPARE(rig.host.messages[0].buttons, MessageButtons::Ok);
    QCOMPARE(rig.host.messages[1].text, QStringLiteral("新記録達成！3位"));
    QCOMPARE(rig.host.messages[1].icon, MessageIcon::None);
    QCOMPARE(rig.host.messages[1].buttons, MessageButtons::Ok);
    QCOMPARE(timerRunning, (QList<bool>{false, false}));
    // Cuts off what was noted before the first message, such as the readying of the beep, so that
    // the order of the ending can be compared as a whole.
    const QStringList tail = rig.host.journal.mid(rig.host.journal.indexOf("message"));
    QCOMPARE(tail, (QStringList{"message", "message", "modal NewRec", "modal Records"}));
    QVERIFY(rig.host.modalScreens.empty());

    // The time in tenths, the name typed by the first driver and the RangeIndex set at the top.
    const RecordEntry entry{754, Name{'a', 'b', 'c', 'd'}, 3};
    QCOMPARE(rig.state.records.at(GameMode::Contest, 1, 3), entry);
    for (int rank = 1; rank <= 2; ++rank)
        QCOMPARE(rig.state.records.at(GameMode::Contest, 1, rank),
                 before.at(GameMode::Contest, 1, rank));
    // The new entry pushes the old ranks 3 to 19 down by one, so the new rank 4 is the old rank 3,
    // and the old rank 20 drops out.
    for (int rank = 4; rank <= 20; ++rank)
        QCOMPARE(rig.state.records.at(GameMode::Contest, 1, rank),
                 before.at(GameMode::Contest, 1, rank - 1));
    QVERIFY(viewerLine.contains(QStringLiteral("abcd")));
    QCOMPARE(viewerChoice.UK, 2);
    QCOMPARE(viewerChoice.UL, 1);

    QCOMPARE(rig.state.battle.Score, 754);
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QVERIFY(!b.Timer1->isActive());
    QCOMPARE(b.Label3->text(), QStringLiteral("Clear!"));
    QCOMPARE(b.Label7->text(), QStringLiteral("新記録達成！"));
    QCOMPARE(b.Label8->text(), QStringLiteral("20問"));
    QCOMPARE(b.Label6->text(), last + QStringLiteral("|"));
    QCOMPARE(b.Label5->text(), QStringLiteral("01 分 15 秒 4"));
    QCOMPARE(b.Com->text(), Menu);
    QCOMPARE(b.Com->accessibleName(), Menu);
    QVERIFY(b.isVisible());

    const int beeps = rig.host.beeps;
    // During a run a key would wipe Label7 and a tick would move the clock. After the end neither
    // may touch the result on screen or make a sound.
    rig.type(QStringLiteral("5 \b\r"));
    rig.ticks(3);
    QCOMPARE(rig.host.beeps, beeps);
    QCOMPARE(b.Label7->text(), QStringLiteral("新記録達成！"));
    QCOMPARE(b.Label6->text(), last + QStringLiteral("|"));
    QCOMPARE(b.Label5->text(), QStringLiteral("01 分 15 秒 4"));
}

// In the filled list two right answers equal the score at rank 20. A tie does not displace the
// entry that is there, so it is treated like the lower scores.
void TestBattleEnd::resultOutsideTheList_data() {
    QTest::addColumn<int>("answers");
    QTest::newRow("ties rank 20") << 2;
    QTest::newRow("below rank 20") << 1;
    QTest::newRow("no answer") << 0;
}

void TestBattleEnd::resultOutsideTheList() {
    QFETCH(int, answers);
    BattleRig rig;
    FillTable(rig.state.records);
    const RecordTable before = rig.state.records;
    rig.begin(GameMode::Normal);
    for (int i = 0; i < answers; ++i)
        rig.answer();
    // 600 ticks are the whole minute of level 1, so the run ends by itself. With no record to
    // announce, Label7 keeps the last verdict, or stays empty if nothing was answered.
    rig.ticks(600);

    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(rig.battle.Label3->text(), QStringLiteral("Time Over ..."));
    QVERIFY(rig.host.messages.empty());
    // The journal notes such screens as "modal" and a name, so searching the joined text rules out
    // the name entry and the viewer at once.
    QVERIFY(!rig.host.journal.join(' ').contains(QStringLiteral("modal")));
    QCOMPARE(rig.state.records, before);
    QCOMPARE(rig.battle.Label7->text(), answers ? QStringLiteral("正解！") : QString());
    QCOMPARE(rig.battle.Com->text(), Menu);
}

// An aborted Normal or Survival run is ranked as if its time had run out, so 12 right answers
// reach rank 16 and 2 * 200 = 400 points rank 14. An aborted Contest is not ranked, and its score
// stays the number of right answers. One or two ticks leave the run in its three-tick count-down.
// Rank 0 means that no entry is expected.
void TestBattleEnd::abortRun_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("endText"); // empty: the line keeps what it showed
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("score");

    const QString timeOver = QStringLiteral("Time Over ...");
    QTest::newRow("Normal, 12 right")
        << GameMode::Normal << 3 << 12 << timeOver << QStringList{"新記録達成！16位"} << 16 << 12;
    QTest::newRow("Survival, 2 right")
        << GameMode::Survival << 3 << 2 << timeOver << QStringList{"新記録達成！14位"} << 14 << 400;
    QTest::newRow("Normal, count-down")
        << GameMode::Normal << 1 << 0 << timeOver << QStringList{} << 0 << 0;
    QTest::newRow("Contest, 3 right")
        << GameMode::Contest << 3 << 3 << QString() << QStringList{} << 0 << 3;
    QTest::newRow("Contest, count-down")
        << GameMode::Contest << 2 << 0 << QString() << QStringList{} << 0 << 0;
}

void TestBattleEnd::abortRun() {
    QFETCH(GameMode, mode);
    QFETCH(int, ticks);
    QFETCH(int, answers);
    QFETCH(QString, endText);
    QFETCH(QStringList, messages);
    QFETCH(int, rank);
    QFETCH(int, score);

    BattleRig rig;
    Battle& b = rig.battle;
    FillTable(rig.state.records);
    // Any Contest time would rank in this list, so a ranked abort would show.
    FillWithSlowTimes(rig.state.records, 1);
    const RecordTable before = rig.state.records;

    rig.queueQuestion(3, 4);
    b.StartBattle(mode);
    rig.ticks(ticks);
    for (int i = 0; i < answers; ++i)
        rig.answer();
    // These ticks move the clock on to 5 tenths after the answers. A Contest that took its time as
    // the score would then show 5 instead of the expected 3.
    rig.ticks(answers ? 5 : 0);
    // Read before the click, for the Contest rows, where the question or the count-down digit must
    // still be there afterwards.
    const QString shown = b.Label3->text();
    QTest::mouseClick(b.Com, Qt::LeftButton);

    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QVERIFY(!b.Timer1->isActive());
    QCOMPARE(b.Label3->text(), endText.isEmpty() ? shown : endText);
    QStringList shownMessages;
    for (const auto& m : rig.host.messages)
        shownMessages << m.text;
    QCOMPARE(shownMessages, messages);
    QCOMPARE(rig.state.battle.Score, score);
    if (rank) {
        const RecordEntry& entry = rig.state.records.at(mode, rig.state.battle.Level, rank);
        QCOMPARE(entry.Score, score);
        // The name-entry screen was closed at once: the name is the one held before.
        QCOMPARE(entry.Name, (Name{0, 0, 0, 0}));
        QCOMPARE(entry.RangeIndex, 1);
        QCOMPARE(b.Label7->text(), QStringLiteral("新記録達成！"));
        QVERIFY(rig.host.journal.contains(QStringLiteral("modal Records")));
    } else {
        QCOMPARE(rig.state.records, before);
    }
    QCOMPARE(b.Com->text(), Menu);
    QVERIFY(b.isVisible());
    QVERIFY(!rig.title.isVisible());
}

// Com is a QLabel that acts as a button. A press counts only when the left button is also released
// over it, and the point -5, -5 lies outside. The two full clicks then abort the run and return to
// the title.
void TestBattleEnd::onlyALeftClickOnComCounts() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Normal);
    QTest::mouseClick(b.Com, Qt::RightButton);
    QTest::mousePress(b.Com, Qt::LeftButton);
    QTest::mouseRelease(b.Com, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Running);
    QCOMPARE(b.Com->text(), Abort);

    QTest::mouseClick(b.Com, Qt::LeftButton);
    QCOMPARE(b.Com->text(), Menu);
    QTest::mouseClick(b.Com, Qt::LeftButton);
    QVERIFY(!b.isVisible());
    QVERIFY(rig.title.isVisible());
}

// Four runs share one Battle, to show that an accepted name is offered again in the next entry,
// and that closing the screen instead throws it away together with its letters.
void TestBattleEnd::nameEntryKeptOrRenewed() {
    BattleRig rig;
    Battle& b = rig.battle;
    QPointer<NewRec> first;
    QStringList cellsShown;
    // Reads the four letter cells as one string. It is called before the driver clicks anything,
    // so it gives the name the screen opens with.
    auto cells = [](QWidget& screen) {
        QString text;
        for (int k = 0; k < 4; ++k)
            text += screen.findChild<QLabel*>(QStringLiteral("Nam(%1)").arg(k))->text();
        return text;
    };
    // Each run scores 1, which takes the place after the earlier runs in the empty Normal list.
    int runs = 0;
    // Plays one whole run: a right answer, a click to end it and be ranked, and a click back to
    // the title. It returns the name stored for that run, and as equal scores rank below older
    // ones, run n is found at rank n. first is set whenever it is null, so it also picks up a new
    // screen once the old one has been deleted.
    auto run = [&](std::function<void(QWidget&)> drive) {
        rig.host.modalScreens.push_back([&, drive](QWidget& screen) {
            cellsShown << cells(screen);
            if (!first)
                first = qobject_cast<NewRec*>(&screen);
            drive(screen);
        });
        rig.begin(GameMode::Normal);
        rig.answer();
        b.ComClick();
        b.ComClick();
        return rig.state.records.at(GameMode::Normal, 1, ++runs).Name;
    };

    QCOMPARE(run(EnterName({30, 31, 32, 33})), (Name{'a', 'b', 'c', 'd'}));
    QVERIFY(first);
    // The same object serves the next entry, which is how abcd comes to be in the cells when it
    // opens.
    QCOMPARE(b.findChild<NewRec*>(), first.data());

    // Each entry starts on the first cell, wherever the last one left the cursor.
    QCOMPARE(run(EnterName({34})), (Name{'e', 'b', 'c', 'd'}));
    QCOMPARE(b.findChild<NewRec*>(), first.data());

    // Closed by its close box: the name stays as it was and the screen goes.
    QCOMPARE(run([](QWidget& screen) {
                 // This letter is not accepted: without Exxt the record gets ebcd, the name from
                 // the entry before.
                 screen.findChild<QPushButton*>(QStringLiteral("Inp(25)"))->click();
                 screen.show();
                 screen.close();
             }),
             (Name{'e', 'b', 'c', 'd'}));
    // A QPointer turns null when its object is deleted, so this shows that the screen is really
    // gone and not just hidden.
    QVERIFY(!first);
    QVERIFY(!b.findChild<NewRec*>());

    // A screen made afresh starts with AAAA, and accepting it unchanged stores just that.
    QCOMPARE(run(EnterName({})), (Name{'A', 'A', 'A', 'A'}));
    QCOMPARE(cellsShown, (QStringList{"AAAA", "abcd", "ebcd", "AAAA"}));
    QVERIFY(rig.host.modalScreens.empty());
}

// Closing the window in mid-run does the work of two clicks on Com: it ends the run, ranking
// included, and then returns to the title. close() gives false because the window refuses the
// event and hides, so that it can serve the next run.
void TestBattleEnd::closeDuringARun() {
    BattleRig rig;
    Battle& b = rig.battle;
    FillTable(rig.state.records);
    rig.begin(GameMode::Normal);
    for (int i = 0; i < 12; ++i)
        rig.answer();

    QVERIFY(!b.close());
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QVERIFY(!b.Timer1->isActive());
    QCOMPARE(rig.host.messages.size(), std::size_t{1});
    QCOMPARE(rig.host.messages[0].text, QStringLiteral("新記録達成！16位"));
    QCOMPARE(rig.state.records.at(GameMode::Normal, 1, 16).Score, 12);
    QCOMPARE(b.Label3->text(), QStringLiteral("Time Over ..."));
    QVERIFY(!b.isVisible());
    QVERIFY(rig.title.isVisible());
    QCOMPARE(b.Com->text(), Abort);
}

// Once the run is over, closing only leads back. An unchanged journal shows that the result is not
// ranked or announced a second time.
void TestBattleEnd::closeAfterARun() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Survival);
    rig.ticks(200);
    QCOMPARE(b.Com->text(), Menu);
    const QStringList journal = rig.host.journal;

    QVERIFY(!b.close());
    QCOMPARE(rig.host.journal, journal);
    QVERIFY(!b.isVisible());
    QVERIFY(rig.title.isVisible());
    QCOMPARE(b.Com->text(), Abort);
}

void TestBattleEnd::menuLeadsBackAndTheNextRunStartsFresh_data() {
    QTest::addColumn<GameMode>("first");
    QTest::addColumn<GameMode>("second");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("clock");
    QTest::newRow("Normal, then Survival") << GameMode::Normal << GameMode::Survival << "0"
                                           << "";
    QTest::newRow("Contest, then Normal") << GameMode::Contest << GameMode::Normal << "0問"
                                          << "";
    QTest::newRow("Contest, then Contest") << GameMode::Contest << GameMode::Contest << "0問"
                                           << "00 分 00 秒 0";
}

// The first run leaves a score, a half-typed answer and a moved clock behind, and a Normal run a
// shrunken bar as well. StartBattle must reset them all, whichever mode comes next.
void TestBattleEnd::menuLeadsBackAndTheNextRunStartsFresh() {
    QFETCH(GameMode, first);
    QFETCH(GameMode, second);
    QFETCH(QString, score);
    QFETCH(QString, clock);
    BattleRig rig;
    Battle& b = rig.battle;
    // The first run ends with a question on screen, a verdict, a score and time gone by.
    rig.begin(first);
    rig.answer();
    rig.type(QStringLiteral("12"));
    // 600 ticks use up a Normal run, whereas a Contest is still going at 754 and has to be ended
    // by a click. The click after the phase check leads to the title in both cases.
    rig.ticks(first == GameMode::Contest ? 754 : 600);
    if (first == GameMode::Contest)
        b.ComClick();
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    b.ComClick();
    QVERIFY(!b.isVisible());
    QVERIFY(rig.title.isVisible());
    QCOMPARE(b.Com->text(), Abort);

    b.StartBattle(second);
    QVERIFY(b.isVisible());
    QVERIFY(!rig.title.isVisible());
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Three);
    QCOMPARE(b.Label8->text(), score);
    QCOMPARE(b.Label3->text(), QStringLiteral("3"));
    QCOMPARE(b.Label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(b.Label7->text(), QString());
    QCOMPARE(b.Label6->text(), QStringLiteral("|"));
    QCOMPARE(b.Label5->text(), clock);
    QCOMPARE(b.Label5->width(), 409);
    QCOMPARE(b.Com->text(), Abort);
    QCOMPARE(b.Timer1->interval(), 1000);
    QVERIFY(b.Timer1->isActive());
    QCOMPARE(rig.state.battle.Score, 0);
    QCOMPARE(rig.state.battle.Input, QString());
    if (second == GameMode::Contest) {
        QCOMPARE(rig.state.battle.Clock, 0);
        // Queuing this late is early enough, as the question is drawn when the count-down ends.
        // Three of the four ticks count down, and the fourth is the first tenth of the run.
        rig.queueQuestion(3, 4);
        rig.ticks(4);
        QCOMPARE(b.Label5->text(), QStringLiteral("00 分 00 秒 1"));
    }
}

void TestBattleEnd::newRecordOfTheRunsOwnLevel_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("level");
    QTest::newRow("Normal 2") << GameMode::Normal << 2;
    QTest::newRow("Survival 3") << GameMode::Survival << 3;
    QTest::newRow("Contest 2") << GameMode::Contest << 2;
    QTest::newRow("Contest 3") << GameMode::Contest << 3;
}

// Only the run's own list takes the result: in the lists of the other levels of its mode, it
// would not rank at all.
void TestBattleEnd::newRecordOfTheRunsOwnLevel() {
    QFETCH(GameMode, mode);
    QFETCH(int, level);
    BattleRig rig;
    Battle& b = rig.battle;
    Settings& s = rig.state.settings;
    const auto other = static_cast<std::int16_t>(level % 3 + 1);
    s.NormalLevel = s.SurvivalLevel = s.ContestLevel = other;
    (mode == GameMode::Normal     ? s.NormalLevel
     : mode == GameMode::Survival ? s.SurvivalLevel
                                  : s.ContestLevel) = static_cast<std::int16_t>(level);
    const bool contest = mode == GameMode::Contest;
    // In the run's own list any result comes first: Contest times there start at 100001, and the
    // other scores are 0. The lists of the other levels hold times of 1 to 20 tenths, or scores
    // from 999980 to 999999, which the run cannot beat, so an entry in the wrong list would be
    // missed here.
    for (int l = 1; l <= 3; ++l) {
        FillList(rig.state.records, mode, l, [&](int r) {
            if (l == level)
                return contest ? 100000 + r : 0;
            return contest ? r : 1000000 - r;
        });
    }
    RecordsChoice viewerChoice;
    QString viewerFirst;
    rig.host.modalScreens.push_back(EnterName({30}));
    rig.host.modalScreens.push_back([&](QWidget& screen) {
        viewerChoice = rig.state.viewer;
        viewerFirst = screen.findChild<QListWidget*>(QStringLiteral("List1"))->item(0)->text();
    });

    rig.begin(mode);
    // A Contest is ranked here by being cleared, with 20 * level answers, 40 at level 2 and 60 at
    // level 3, in 50 tenths. In the other modes one right answer beats 0, and the click ends the
    // run.
    if (contest) {
        rig.ticks(50);
        for (int i = 0; i < 20 * level; ++i)
            rig.answer();
    } else {
        rig.answer();
        b.ComClick();
    }

    // The last message is the one to check, since a cleared Contest announces its time before the
    // record.
    QCOMPARE(rig.host.messages.back().text, QStringLiteral("新記録達成！1位"));
    QCOMPARE(rig.state.battle.Level, level);
    const RecordEntry& entry = rig.state.records.at(mode, level, 1);
    QCOMPARE(entry.Score, rig.state.battle.Score);
    QCOMPARE(entry.Name, (Name{'a', 'A', 'A', 'A'}));
    QCOMPARE(viewerChoice.UK, static_cast<std::uint8_t>(mode));
    QCOMPARE(viewerChoice.UL, level);
    QVERIFY(viewerFirst.contains(QStringLiteral("aAAA")));
}

// 36000 tenths is the hour at which a Contest ends by itself, and it is ranked like any other
// time. It beats 36001 and takes rank 20, but against 36000 it is a tie and stays out.
void TestBattleEnd::contestTimeLimitIsRanked_data() {
    QTest::addColumn<int>("worst");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("list holds a slower time") << 36001 << QStringList{"新記録達成！20位"};
    QTest::newRow("list holds no slower time") << 36000 << QStringList{};
}

void TestBattleEnd::contestTimeLimitIsRanked() {
    QFETCH(int, worst);
    QFETCH(QStringList, messages);
    BattleRig rig;
    // Ranks 1 to 19 hold 30001 to 30019, all faster than the limit, so rank 20 alone decides.
    FillList(rig.state.records, GameMode::Contest, 1,
             [worst](int r) { return r == 20 ? worst : 30000 + r; });
    rig.begin(GameMode::Contest);
    rig.ticks(36000);

    QCOMPARE(rig.battle.Label3->text(), QStringLiteral("Time Over ..."));
    QStringList shownMessages;
    for (const auto& m : rig.host.messages)
        shownMessages << m.text;
    // In the second row rank 20 would read 36000 with or without a new entry, so there the empty
    // list of messages is what shows that nothing was ranked.
    QCOMPARE(shownMessages, messages);
    QCOMPARE(rig.state.records.at(GameMode::Contest, 1, 20).Score,
             messages.isEmpty() ? worst : 36000);
}

QTEST_MAIN(TestBattleEnd)
#include "tst_battle_end.moc"
