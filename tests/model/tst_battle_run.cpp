/*
 * Checks the rules of a quiz run, from the count-down and key entry to judging, scoring, ranking
 * and history, by driving BattleRun without a screen. Play stands in for the caller: it feeds
 * ticks and keys to the run and acts on what they return, asking for the next question or ending
 * the run. Tests then compare the BattleState that both share. The range and level must be set and
 * the draws queued before a run starts, because the run takes its bounds from the settings and its
 * questions from those draws. Scripts of short steps let one table row describe a whole run.
 */
#include "host/scripted_host.h"
#include "model/battle_run.h"
#include "model/game_state.h"
#include "model/history_file.h"
#include "model/record_table.h"
#include "support/draws.h"
#include "support/record_lists.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// FillTable, and Contest levels 2 and 3 only times that any run beats.
void FillEveryList(RecordTable& table) {
    // The slow times come second, so that they stand whatever FillTable put into those two lists.
    // Even the worst time a Contest can end with, 36000 tenths, then takes rank 1 there.
    FillTable(table);
    for (int level = 2; level <= 3; ++level)
        FillWithSlowTimes(table, level);
}

// A run played through BattleRun as the quiz screen calls it, with the settings of a first
// start, a scripted random source and the ticks as its clock.
struct Play {
    // Declared first and so destroyed last. It gives each Play an empty history of its own, which
    // goes away with it.
    QTemporaryDir folder;
    ScriptedHost host;
    GameState state;
    // Has to stay below host and state: members are built in the order of their declaration, and
    // this one is handed both.
    BattleRun run{host, state};
    // Empty as long as the run goes on. Set by end(), since the reason is passed to the run and
    // not read back from it.
    std::optional<EndReason> ended;
    std::int32_t rank = 0; // 0: not ranked
    // The result of each key that type() passed on, oldest first. Keys the run did not take leave
    // no entry, which is how a test can see that they were dropped.
    QList<KeyResult> keys;

    Play() {
        host.appFolder = folder.path();
        // No run is going before the first Start.
        state.battle.Phase = BattlePhase::Idle;
        SetDefaultSettings(state.settings, QString());
    }

    // Sets the level of mode; the other modes get another one, so that only the run's counts.
    void setLevel(GameMode mode, int level) {
        Settings& s = state.settings;
        // The remainder picks a valid level that differs from the wanted one: 1 gives 2, 2 gives 3
        // and 3 gives 1. A run that read the setting of another mode would then show the wrong
        // level.
        s.NormalLevel = s.SurvivalLevel = s.ContestLevel = static_cast<std::int16_t>(level % 3 + 1);
        (mode == GameMode::Normal     ? s.NormalLevel
         : mode == GameMode::Survival ? s.SurvivalLevel
                                      : s.ContestLevel) = static_cast<std::int16_t>(level);
    }

    // Queues the two draws of a question on first and second from the current range.
    void queueQuestion(int first, int second) {
        // The bounds are those of the setting at this moment, so RangeIndex has to be chosen
        // before. Both numbers must lie within them, and they are drawn in this order, first
        // before second.
        const NumberRange& range = NumberRanges[state.settings.RangeIndex];
        host.draws.push_back(DrawFor(first, range.Low, range.High));
        host.draws.push_back(DrawFor(second, range.Low, range.High));
    }

    // Starts a run whose first question is on first and second.
    void start(GameMode mode, int first = 3, int second = 4) {
        // The draws have to be in place by the third tick, when tick() asks for the first
        // question.
        queueQuestion(first, second);
        run.Start(mode);
    }
    // The same, counted down to that question.
    void begin(GameMode mode, int first = 3, int second = 4) {
        start(mode, first, second);
        // Three ticks lead from Three over Two and One to Running, and the last of them also
        // brings the question. They take nothing off the clock: a 1-minute Normal run still stands
        // at 600 afterwards.
        ticks(3);
    }

    // Ends the run and then asks for its rank, in that order. An aborted Contest has no place in
    // the lists, so its rank is not asked for and stays 0. For a Contest that was cleared or
    // reached the hour, Score holds the time instead of the number of right answers once this is
    // done.
    void end(EndReason reason) {
        run.End(reason);
        ended = reason;
        if (reason != EndReason::Aborted)
            rank = run.Rank();
    }

    // Does what the caller of Tick owes the run: a question when the count-down is over, and the
    // end when the time is. The other results need no answer.
    TickResult tick() {
        const TickResult result = run.Tick();
        if (result == TickResult::Begun)
            run.NextQuestion();
        else if (result == TickResult::RanOut)
            end(EndReason::TimeOver);
        // Returned after it has been acted on, so a test that sees Begun finds the first question
        // already in the state.
        return result;
    }
    // Goes on through the end of a run; further ticks are then Idle and change nothing.
    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            tick();
    }

    // Types text key by key and judges at each Enter. After a right answer the rest of the text
    // goes into the line of the next question.
    void type(const QString& text) {
        for (QChar c : text) {
            // Asked again for every character, since an Enter in the middle of the text can end
            // the run.
            if (!run.takesKeys())
                continue;
            const KeyResult result = run.Key(CodeOf(c));
            keys << result;
            if (result != KeyResult::Judge)
                continue;
            // A wrong answer needs nothing more: Judge has emptied the line and the question
            // stays. A cleared run must not ask for another question, so it goes straight to its
            // end.
            switch (run.Judge()) {
            case Verdict::Wrong:
                break;
            case Verdict::Right:
                run.NextQuestion();
                break;
            case Verdict::Cleared:
                end(EndReason::Cleared);
                break;
            }
        }
    }
    // Built from the question in the state, so scripts work for numbers they don't know; 3 and 4
    // give "3 4" and Enter. The input line must be empty, or what is already there becomes part of
    // the answer.
    QString rightAnswer() const {
        return QStringLiteral("%1 %2\r").arg(state.battle.First).arg(state.battle.Second);
    }

    // Plays a script: "t" and a count of ticks, "!" the right answer to the question on screen,
    // "abort" the player's abort, anything else keys as typed.
    void play(const QStringList& script) {
        // The order of the tests matters little except for the last: any step that begins with "t"
        // is read as ticks, so keys that start with that letter can't be scripted. "abort" lets
        // the run name its reason, which is TimeOver in Normal and Survival and Aborted in
        // Contest.
        for (const QString& step : script) {
            if (step == QLatin1String("!"))
                type(rightAnswer());
            else if (step == QLatin1String("abort"))
                end(run.AbortReason());
            else if (step.startsWith(QLatin1Char('t')))
                ticks(step.mid(1).toInt());
            else
                type(step);
        }
    }

    // Both results mean a key that was turned down. The count covers the whole life of the Play,
    // not just the last text typed.
    int beeps() const {
        return static_cast<int>(keys.count(KeyResult::Refused) + keys.count(KeyResult::TooLong));
    }
};

// Repeats a step of a script. Twenty times "!" answers twenty questions, as each "!" looks up the
// question when its turn comes.
QStringList Times(int count, const QString& step) {
    QStringList steps;
    for (int i = 0; i < count; ++i)
        steps << step;
    return steps;
}

} // namespace

// Qt Test calls a slot once for each row of the _data slot that shares its name, so those two
// names must stay in step. The run tests build a new Play inside the slot, and no row sees what
// another left behind.
class TestBattleRun : public QObject {
    Q_OBJECT
private slots:
    void limits_data();
    void limits();
    void countDown_data();
    void countDown();
    void runs_data();
    void runs();
    void nothingAfterTheEnd_data();
    void nothingAfterTheEnd();
    void keys_data();
    void keys();
    void keyResults_data();
    void keyResults();
    void judging_data();
    void judging();
    void contestClearedOnLastAnswer_data();
    void contestClearedOnLastAnswer();
    void survivalPoints_data();
    void survivalPoints();
    void newRecordEntry();
    void historyRows_data();
    void historyRows();
    void clockAsItStands_data();
    void clockAsItStands();
    void randomBetween_data();
    void randomBetween();
    void nextQuestion_data();
    void nextQuestion();
    void questionCarriesOverRuns();
};

// The tenths are the time of a whole run in Normal and Contest, but of a single question in
// Survival. 0 questions means that no number of answers ends the run. The figure is the level in
// the mode's own unit: 600 tenths are 1 minute, 100 tenths 10 seconds, and a Contest counts its
// questions.
void TestBattleRun::limits_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("figure");

    QTest::newRow("Normal 1") << GameMode::Normal << 1 << 600 << 0 << 1;
    QTest::newRow("Normal 2") << GameMode::Normal << 2 << 1200 << 0 << 2;
    QTest::newRow("Normal 3") << GameMode::Normal << 3 << 1800 << 0 << 3;
    QTest::newRow("Survival 1") << GameMode::Survival << 1 << 100 << 0 << 10;
    QTest::newRow("Survival 2") << GameMode::Survival << 2 << 200 << 0 << 20;
    QTest::newRow("Survival 3") << GameMode::Survival << 3 << 300 << 0 << 30;
    QTest::newRow("Contest 1") << GameMode::Contest << 1 << 36000 << 20 << 20;
    QTest::newRow("Contest 2") << GameMode::Contest << 2 << 36000 << 40 << 40;
    QTest::newRow("Contest 3") << GameMode::Contest << 3 << 36000 << 60 << 60;
}

void TestBattleRun::limits() {
    QFETCH(GameMode, mode);
    QFETCH(int, level);
    QFETCH(int, tenths);
    QFETCH(int, questions);
    QFETCH(int, figure);
    QCOMPARE(LimitsOf(mode, level).tenths, tenths);
    QCOMPARE(LimitsOf(mode, level).questions, questions);
    QCOMPARE(LevelFigure(mode, level), figure);
}

// Normal and Survival run down from their limit to 0. A Contest runs up from 0, and its state
// holds 0 as the limit although LimitsOf gives it 36000 tenths.
void TestBattleRun::countDown_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("clock"); // when the first question comes

    QTest::newRow("Normal 1") << GameMode::Normal << 1 << 1 << 1 << 9 << 600 << 600;
    QTest::newRow("Normal 3") << GameMode::Normal << 3 << 1 << 1 << 9 << 1800 << 1800;
    QTest::newRow("Survival 2") << GameMode::Survival << 2 << 1 << 1 << 9 << 200 << 200;
    QTest::newRow("Survival 3") << GameMode::Survival << 3 << 1 << 1 << 9 << 300 << 300;
    QTest::newRow("Contest 1") << GameMode::Contest << 1 << 1 << 1 << 9 << 0 << 0;
    QTest::newRow("Contest 3") << GameMode::Contest << 3 << 1 << 1 << 9 << 0 << 0;
    QTest::newRow("Normal 2, -20...20") << GameMode::Normal << 2 << 6 << -20 << 20 << 1200 << 1200;
}

void TestBattleRun::countDown() {
    QFETCH(GameMode, mode);
    QFETCH(int, level);
    QFETCH(int, range);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, limit);
    QFETCH(int, clock);

    Play p;
    p.setLevel(mode, level);
    p.state.settings.RangeIndex = static_cast<std::uint8_t>(range);
    BattleState& st = p.state.battle;
    // A score and a half-typed line as an earlier run could leave them; Start has to clear both.
    st.Score = 7;
    st.Input = QStringLiteral("12");
    p.start(mode);
    QCOMPARE(st.Mode, mode);
    QCOMPARE(st.Phase, BattlePhase::Three);
    QCOMPARE(st.Level, level);
    QCOMPARE(st.Low, low);
    QCOMPARE(st.High, high);
    QCOMPARE(st.Score, 0);
    QCOMPARE(st.Input, QString());

    // Keys count only once the first question is on screen, three ticks on.
    const QList<BattlePhase> phases = {BattlePhase::Two, BattlePhase::One};
    // The first two ticks of the count-down. The keys are checked before each tick, which covers
    // the phases Three and Two here and One just below.
    for (BattlePhase phase : phases) {
        QVERIFY(!p.run.takesKeys());
        QCOMPARE(p.tick(), TickResult::Counted);
        QCOMPARE(st.Phase, phase);
    }
    QVERIFY(!p.run.takesKeys());
    // tick() has also asked for the question by now, so the clock, the limit and both numbers can
    // be checked at once.
    QCOMPARE(p.tick(), TickResult::Begun);
    QCOMPARE(st.Phase, BattlePhase::Running);
    QVERIFY(p.run.takesKeys());
    QCOMPARE(st.Limit, limit);
    QCOMPARE(st.Clock, clock);
    QCOMPARE(st.First, 3);
    QCOMPARE(st.Second, 4);
    // The first question took exactly the two draws queued for it.
    QVERIFY(p.host.draws.empty());
    // The fourth tick is the first to move the clock.
    QCOMPARE(p.tick(), TickResult::Clocked);
}

// The ranks rest on the lists that FillEveryList makes. Rank 21 is a run that was ranked but came
// below all 20 entries, while 0 is one that was not ranked, because it goes on or is an aborted
// Contest. Typing takes no ticks, so the clock moves by the "t" steps alone.
void TestBattleRun::runs_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("reason"); // -1: still going
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("rank"); // 0: not ranked
    QTest::addColumn<int>("clock");

    const int going = -1;
    const int cleared = int(EndReason::Cleared);
    const int timeOver = int(EndReason::TimeOver);
    const int aborted = int(EndReason::Aborted);
    const auto normal = GameMode::Normal;
    const auto survival = GameMode::Survival;
    const auto contest = GameMode::Contest;
    const QStringList twelve = Times(12, QStringLiteral("!"));

    QTest::newRow("Normal, a tick before the end")
        << normal << 1 << QStringList{"t3", "t599"} << going << 0 << 0 << 1;
    QTest::newRow("Normal, the 600th tick")
        << normal << 1 << QStringList{"t3", "t600"} << timeOver << 0 << 21 << 0;
    QTest::newRow("Normal, 12 right, time over")
        << normal << 1 << QStringList{"t3"} + twelve + QStringList{"t600"} << timeOver << 12 << 16
        << 0;
    // Giving up a Normal run counts as its time being over: the 12 points are ranked just as if
    // the clock had run out, and the clock stays at 600 - 5 = 595.
    QTest::newRow("Normal, 12 right, aborted")
        << normal << 1 << QStringList{"t3"} + twelve + QStringList{"t5", "abort"} << timeOver << 12
        << 16 << 595;
    // The question is 3 and 4 throughout the four misses. "2 6" has the same product, the empty
    // line and "34" lack a second number, and none of them brings a new question.
    QTest::newRow("Normal, wrong answers score nothing")
        << normal << 1 << QStringList{"t3", "1 1\r", "2 6\r", "\r", "34\r", "!", "t600"} << timeOver
        << 1 << 21 << 0;
    // Two points equal those at rank 20, and a tie goes to the older entry; the row below needs a
    // third to get in.
    QTest::newRow("Normal, a tie with rank 20")
        << normal << 1 << QStringList{"t3", "!", "!", "t600"} << timeOver << 2 << 21 << 0;
    QTest::newRow("Normal, three right pass rank 20")
        << normal << 1 << QStringList{"t3", "!", "!", "!", "t600"} << timeOver << 3 << 20 << 0;
    QTest::newRow("Normal, aborted in the count-down")
        << normal << 1 << QStringList{"t1", "abort"} << timeOver << 0 << 21 << 600;
    QTest::newRow("Normal 3, 3 minutes")
        << normal << 3 << QStringList{"t3", "!", "t1799"} << going << 1 << 0 << 1;
    // An answer before the first tick is worth the full 200, so two make 400. The clock is back at
    // 200 because the second one brought a new question.
    QTest::newRow("Survival, 2 right at once, aborted")
        << survival << 2 << QStringList{"t3", "!", "!", "abort"} << timeOver << 400 << 14 << 200;
    QTest::newRow("Survival, the first question's time runs out")
        << survival << 2 << QStringList{"t3", "t200"} << timeOver << 0 << 21 << 0;
    // After 40 of 200 tenths 160 are left, which gives 100 + 80 = 180 points. The next question
    // starts again at 200, and 199 ticks leave 1.
    QTest::newRow("Survival, each question its own time")
        << survival << 2 << QStringList{"t3", "t40", "!", "t199"} << going << 180 << 0 << 1;
    QTest::newRow("Survival, the second question's time runs out")
        << survival << 2 << QStringList{"t3", "t40", "!", "t200"} << timeOver << 180 << 18 << 0;
    // The 40 ticks before the miss and the 160 after it use up one and the same 200.
    QTest::newRow("Survival, a wrong answer keeps the clock")
        << survival << 2 << QStringList{"t3", "t40", "1 1\r", "t160"} << timeOver << 0 << 21 << 0;
    // Survival's clock is set by its first question, so it still holds the 0 of a fresh state
    // here, unlike Normal's, which is at 600 from the start.
    QTest::newRow("Survival 1, aborted in the count-down")
        << survival << 1 << QStringList{"t2", "abort"} << timeOver << 0 << 21 << 0;
    QTest::newRow("Contest, cleared after 754 tenths")
        << contest << 1 << QStringList{"t3", "t754"} + Times(20, QStringLiteral("!")) << cleared
        << 754 << 3 << 754;
    QTest::newRow("Contest 2, cleared after 40 questions")
        << contest << 2 << QStringList{"t3", "t50"} + Times(40, QStringLiteral("!")) << cleared
        << 50 << 1 << 50;
    // While the run goes on the score is the number of right answers; it turns into the time at
    // the end, as the rows above show.
    QTest::newRow("Contest, 19 of 20")
        << contest << 1 << QStringList{"t3", "t754"} + Times(19, QStringLiteral("!")) << going << 19
        << 0 << 754;
    QTest::newRow("Contest, aborted")
        << contest << 1 << QStringList{"t3", "!", "!", "!", "t5", "abort"} << aborted << 3 << 0
        << 5;
    QTest::newRow("Contest, aborted in the count-down")
        << contest << 1 << QStringList{"t2", "abort"} << aborted << 0 << 0 << 0;
    QTest::newRow("Contest, a tick before the hour")
        << contest << 1 << QStringList{"t3", "t35999"} << going << 0 << 0 << 35999;
    QTest::newRow("Contest, the hour")
        << contest << 1 << QStringList{"t3", "t36000"} << timeOver << 36000 << 21 << 36000;
    // The right answer does not show in the score: at the hour it is the time, 36000, and that
    // ranks first among the slow times of this level.
    QTest::newRow("Contest 3, the hour ranked")
        << contest << 3 << QStringList{"t3", "!", "t36000"} << timeOver << 36000 << 1 << 36000;
}

void TestBattleRun::runs() {
    QFETCH(GameMode, mode);
    QFETCH(int, level);
    QFETCH(QStringList, script);
    QFETCH(int, reason);
    QFETCH(int, score);
    QFETCH(int, rank);
    QFETCH(int, clock);

    Play p;
    // The lists have to be full before the script runs, because the rank is taken at the moment
    // the run ends.
    FillEveryList(p.state.records);
    p.setLevel(mode, level);
    p.start(mode);
    p.play(script);

    const BattleState& st = p.state.battle;
    QCOMPARE(p.ended.has_value(), reason >= 0);
    if (p.ended)
        QCOMPARE(int(*p.ended), reason);
    // The phase and the recorded end must agree: Idle exactly when the row expects an end.
    QCOMPARE(st.Phase == BattlePhase::Idle, reason >= 0);
    QCOMPARE(st.Score, score);
    QCOMPARE(p.rank, rank);
    QCOMPARE(st.Clock, clock);
    QCOMPARE(st.Level, level);
}

void TestBattleRun::nothingAfterTheEnd_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<QStringList>("script");
    // "12" is still in the line when the time runs out, so this row also shows that later keys
    // don't touch what was left there.
    QTest::newRow("Normal, time over") << GameMode::Normal << QStringList{"t3", "!", "12", "t600"};
    QTest::newRow("Survival, aborted") << GameMode::Survival << QStringList{"t3", "!", "abort"};
    QTest::newRow("Contest, the hour") << GameMode::Contest << QStringList{"t3", "t36000"};
    QTest::newRow("Contest, aborted") << GameMode::Contest << QStringList{"t3", "t5", "abort"};
}

void TestBattleRun::nothingAfterTheEnd() {
    QFETCH(GameMode, mode);
    QFETCH(QStringList, script);
    Play p;
    p.start(mode);
    p.play(script);
    QVERIFY(p.ended);
    // A copy, not a reference, so that it keeps the state as it was when the run ended.
    const BattleState st = p.state.battle;
    const qsizetype keys = p.keys.size();

    QCOMPARE(p.tick(), TickResult::Idle);
    p.ticks(5);
    QVERIFY(!p.run.takesKeys());
    // Would be a whole answer in a live run. The unchanged number of results below shows that no
    // key reached it.
    p.type(QStringLiteral("3 4\r"));
    QCOMPARE(p.keys.size(), keys);
    QCOMPARE(p.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(p.state.battle.Clock, st.Clock);
    QCOMPARE(p.state.battle.Score, st.Score);
    QCOMPARE(p.state.battle.Input, st.Input);
}

// The line is compared as it stands after the last key, with every separator turned into the one
// character と. Beeps count keys that were turned down; a key that is ignored adds none. No text
// holds an Enter, so nothing is judged.
void TestBattleRun::keys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("beeps");

    QTest::newRow("digits") << "1234"
                            << "1234" << 0;
    QTest::newRow("space separates") << "3 4"
                                     << "3と4" << 0;
    QTest::newRow("& separates") << "3&4"
                                 << "3と4" << 0;
    QTest::newRow(", separates") << "3,4"
                                 << "3と4" << 0;
    QTest::newRow(". separates") << "3.4"
                                 << "3と4" << 0;
    QTest::newRow("_ separates") << "3_4"
                                 << "3と4" << 0;
    QTest::newRow("separator first") << " "
                                     << "" << 1;
    QTest::newRow("second separator") << "3 4,"
                                      << "3と4" << 1;
    QTest::newRow("separator after minus") << "-."
                                           << "-" << 1;
    QTest::newRow("minus at start") << "-3"
                                    << "-3" << 0;
    QTest::newRow("minus after separator") << "-3 -4"
                                           << "-3と-4" << 0;
    QTest::newRow("minus after digit") << "3-"
                                       << "3" << 1;
    QTest::newRow("minus after minus") << "--"
                                       << "-" << 1;
    QTest::newRow("zero after minus") << "-0"
                                      << "-" << 1;
    QTest::newRow("zero after separator minus") << "3 -0"
                                                << "3と-" << 1;
    // A number that is a single 0 takes no digit from 1 to 9 after it, so all nine are turned
    // down.
    QTest::newRow("digits after lone zero") << "0123456789"
                                            << "0" << 9;
    // A second 0 is let in, and after two of them the number is no longer a lone 0, so the 5 is
    // accepted.
    QTest::newRow("zeros after zero") << "005"
                                      << "005" << 0;
    QTest::newRow("digit after separator zero") << "3 05"
                                                << "3と0" << 1;
    QTest::newRow("digit after separator zeros") << "3 005"
                                                 << "3と005" << 0;
    QTest::newRow("digit after zero separator") << "0 5"
                                                << "0と5" << 0;
    QTest::newRow("backspace") << "12\b"
                               << "1" << 0;
    QTest::newRow("slash deletes") << "12/"
                                   << "1" << 0;
    // The separator goes like any other character, and the 4 then joins the first number.
    QTest::newRow("backspace separator") << "3 \b4"
                                         << "34" << 0;
    QTest::newRow("backspace on empty") << "\b"
                                        << "" << 1;
    QTest::newRow("slash on empty") << "/"
                                    << "" << 1;
    QTest::newRow("escape") << "-3 4\x1b"
                            << "" << 0;
    // Clearing an empty line is silent, while deleting from one beeps.
    QTest::newRow("escape on empty") << "\x1b"
                                     << "" << 0;
    // The letters, the plus and the star are passed over without a beep as long as the line has
    // room.
    QTest::newRow("unlisted keys") << "3a+*Z4"
                                   << "34" << 0;
    QTest::newRow("negative code") << QString::fromUtf16(u"3é4") << "34" << 0;
    QTest::newRow("control codes") << "3\t\x01\x1f"
                                   << "3" << 0;
    // The minus and the separator count towards the limit of nine characters: 1 + 4 + 1 + 3.
    QTest::newRow("nine characters") << "-1234 567"
                                     << "-1234と567" << 0;
    QTest::newRow("tenth digit") << "1234567890"
                                 << "123456789" << 1;
    // Eight digits and the separator fill the line. After that the limit comes first, so even a
    // letter that would be ignored in a shorter line beeps.
    QTest::newRow("full: minus, separators, letters, zero") << "12345678 -.a0"
                                                            << "12345678と" << 4;
    QTest::newRow("full: negative code") << QString::fromUtf16(u"123456789é") << "123456789" << 0;
    QTest::newRow("full: control codes") << "123456789\t\x01"
                                         << "123456789" << 0;
    // Keys that shorten the line must work when it is full, or the player could not correct it.
    QTest::newRow("full: backspace") << "123456789\b"
                                     << "12345678" << 0;
    QTest::newRow("full: slash") << "123456789/"
                                 << "12345678" << 0;
    QTest::newRow("full: escape") << "123456789\x1b"
                                  << "" << 0;
    // The separator is the ninth character, so the 1 has no room.
    QTest::newRow("eight nines, separator, one") << "99999999 1"
                                                 << "99999999と" << 1;
}

void TestBattleRun::keys() {
    QFETCH(QString, keys);
    QFETCH(QString, input);
    QFETCH(int, beeps);

    Play p;
    // Counted down first, because keys typed earlier would be dropped.
    p.begin(GameMode::Normal);
    p.type(keys);
    QCOMPARE(p.state.battle.Input, input);
    QCOMPARE(p.beeps(), beeps);
    QCOMPARE(p.state.battle.First, 3);
    QCOMPARE(p.state.battle.Second, 4);
}

// Edited is also the answer for keys that leave the line as it is, such as a control code. On a
// full line a letter gives TooLong, but Enter is still accepted.
void TestBattleRun::keyResults_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<KeyResult>("result");

    QTest::newRow("digit") << "3"
                           << "4" << KeyResult::Edited;
    QTest::newRow("negative code") << "3" << QString::fromUtf16(u"é") << KeyResult::Edited;
    QTest::newRow("full: control code") << "123456789"
                                        << "\x01" << KeyResult::Edited;
    QTest::newRow("refused") << ""
                             << " " << KeyResult::Refused;
    QTest::newRow("full") << "123456789"
                          << "0" << KeyResult::TooLong;
    QTest::newRow("full: letter") << "123456789"
                                  << "a" << KeyResult::TooLong;
    QTest::newRow("enter") << "3と4"
                           << "\r" << KeyResult::Judge;
    QTest::newRow("full: enter") << "123456789"
                                 << "\r" << KeyResult::Judge;
}

void TestBattleRun::keyResults() {
    QFETCH(QString, line);
    QFETCH(QString, key);
    QFETCH(KeyResult, result);
    Play p;
    p.begin(GameMode::Normal);
    // Written straight into the state, so that the row tests one key and not the way the line came
    // about.
    p.state.battle.Input = line;
    QCOMPARE(p.run.Key(CodeOf(key.at(0))), result);
    // Edited says nothing sure about the line, so only the other results can promise that it is
    // untouched.
    if (result != KeyResult::Edited)
        QCOMPARE(p.state.battle.Input, line);
}

// The order of the two numbers is free, but the pair must be the right one: for 3 and 4, "2 6" has
// the product 12 and "1 6" the sum 7, and both are wrong.
void TestBattleRun::judging_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("right");

    QTest::newRow("in order") << 1 << 3 << 4 << "3 4" << true;
    QTest::newRow("swapped") << 1 << 3 << 4 << "4 3" << true;
    QTest::newRow("same product") << 1 << 3 << 4 << "2 6" << false;
    QTest::newRow("same sum") << 1 << 3 << 4 << "1 6" << false;
    QTest::newRow("one number") << 1 << 3 << 4 << "34" << false;
    QTest::newRow("empty line") << 1 << 3 << 4 << "" << false;
    // A missing second number reads as 0, which is right for 5 and 0 and wrong for 5 and 1 in the
    // next row. The separator itself is required, as the row "one number" shows.
    QTest::newRow("empty second part, 5 and 0") << 2 << 5 << 0 << "5 " << true;
    QTest::newRow("empty second part, 5 and 1") << 2 << 5 << 1 << "5 " << false;
    QTest::newRow("lone minus reads 0") << 2 << 5 << 0 << "5 -" << true;
    QTest::newRow("leading zeros") << 2 << 5 << 4 << "005 4" << true;
    QTest::newRow("negatives") << 4 << -3 << -4 << "-3 -4" << true;
    QTest::newRow("one sign wrong") << 4 << -3 << -4 << "3 -4" << false;
    QTest::newRow("mixed signs") << 4 << -5 << 2 << "2 -5" << true;
    // The line holds eight nines and the separator, as the 1 no longer fits. The number is far
    // beyond the 16 bits of a question's numbers and must still be judged wrong.
    QTest::newRow("eight nines") << 1 << 3 << 4 << "99999999 1" << false;
    QTest::newRow("full line") << 1 << 3 << 4 << "123456789" << false;
}

void TestBattleRun::judging() {
    QFETCH(int, range);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, keys);
    QFETCH(bool, right);

    Play p;
    BattleState& st = p.state.battle;
    p.state.settings.RangeIndex = static_cast<std::uint8_t>(range);
    p.begin(GameMode::Normal, first, second);
    // Moves the clock to 593, so that the check below can tell an untouched clock from one set
    // back to 600.
    p.ticks(7);
    p.type(keys);
    // Enter and Judge are called here and not through type(), which would go on to the next
    // question before the state could be checked.
    QCOMPARE(p.run.Key(13), KeyResult::Judge);
    QCOMPARE(p.run.Judge(), right ? Verdict::Right : Verdict::Wrong);

    QCOMPARE(st.Input, QString());
    QCOMPARE(st.Clock, 593);
    QCOMPARE(st.Score, right ? 1 : 0);
    // Even a right answer leaves the question in place; it moves to PrevFirst and PrevSecond when
    // NextQuestion is called.
    QCOMPARE(st.First, first);
    QCOMPARE(st.Second, second);
    QCOMPARE(st.Phase, BattlePhase::Running);
    if (right) {
        p.run.NextQuestion();
        QCOMPARE(st.PrevFirst, first);
        QCOMPARE(st.PrevSecond, second);
    }
}

void TestBattleRun::contestClearedOnLastAnswer_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("20 questions") << 1;
    QTest::newRow("40 questions") << 2;
    QTest::newRow("60 questions") << 3;
}

void TestBattleRun::contestClearedOnLastAnswer() {
    QFETCH(int, level);
    // 20, 40 and 60, the numbers of questions of the three levels.
    const int questions = 20 * level;
    Play p;
    const BattleState& st = p.state.battle;
    p.setLevel(GameMode::Contest, level);
    p.begin(GameMode::Contest);
    for (int i = 0; i < questions - 1; ++i)
        p.play({"t3", "!"});
    QCOMPARE(st.Score, questions - 1);
    QVERIFY(!p.ended);
    // A miss on the last question must neither end the run nor use that question up.
    p.type(QStringLiteral("1 1\r"));
    QVERIFY(!p.ended);

    const QString last = p.rightAnswer();
    const std::int16_t first = st.First;
    // Typed without its Enter, so that the state between the verdict and the end can be seen: the
    // score is still the number of questions, and no new question has replaced the last one.
    p.type(last.chopped(1));
    QCOMPARE(p.run.Key(13), KeyResult::Judge);
    QCOMPARE(p.run.Judge(), Verdict::Cleared);
    QCOMPARE(st.Score, questions);
    QCOMPARE(st.First, first);
    // Since the verdict did not pass through type(), the end has to be called by hand.
    p.end(EndReason::Cleared);
    QCOMPARE(st.Phase, BattlePhase::Idle);
    // Ranked by its time.
    QCOMPARE(st.Score, 3 * (questions - 1));
}

// A right answer is worth 100 plus the share of the time left, in hundredths and cut to a whole
// number: 199 of 200 tenths is 99.5, which gives 199, and 1 of 200 is 0.5, which gives 100.
void TestBattleRun::survivalPoints_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("points");

    QTest::newRow("before the first tick") << 1 << 0 << 200;
    QTest::newRow("one tick of 100") << 1 << 1 << 199;
    QTest::newRow("last moment of 100") << 1 << 99 << 101;
    QTest::newRow("one tick of 200") << 2 << 1 << 199;
    QTest::newRow("last moment of 200") << 2 << 199 << 100;
    QTest::newRow("half of 300") << 3 << 150 << 150;
    // 29 / 100 * 100 is just below 29 in double precision.
    QTest::newRow("29 of 100 left") << 1 << 71 << 128;
}

void TestBattleRun::survivalPoints() {
    QFETCH(int, level);
    QFETCH(int, ticks);
    QFETCH(int, points);

    Play p;
    p.setLevel(GameMode::Survival, level);
    p.begin(GameMode::Survival);
    p.ticks(ticks);
    p.play({"!"});
    QCOMPARE(p.state.battle.Score, points);

    // Answered without a tick, so the second question has its full time and adds 200, whatever the
    // first one took.
    p.play({"!"});
    QCOMPARE(p.state.battle.Score, points + 200);
}

void TestBattleRun::newRecordEntry() {
    Play p;
    FillEveryList(p.state.records);
    // A copy of the lists before the run, to hold the shifted ranks against.
    const RecordTable before = p.state.records;
    // Differs from the range of a first start, so the entry shows that it stores the range of this
    // run.
    p.state.settings.RangeIndex = 3;
    p.state.NewName.assign(QStringLiteral("abcd"));
    p.start(GameMode::Contest);
    p.play(QStringList{"t3", "t754"} + Times(20, QStringLiteral("!")));
    QCOMPARE(p.rank, 3);
    // The name entry comes between the rank and the entry.
    p.state.NewName.assign(QStringLiteral("xy"));
    // The name is read now and not at the start: "xy" replaces "abcd" and is filled up with spaces
    // to four characters.
    p.run.Insert(p.rank);

    const RecordTable& table = p.state.records;
    QCOMPARE(table.at(GameMode::Contest, 1, 3), (RecordEntry{754, Name{'x', 'y', ' ', ' '}, 3}));
    for (int rank = 1; rank <= 2; ++rank)
        QCOMPARE(table.at(GameMode::Contest, 1, rank), before.at(GameMode::Contest, 1, rank));
    // Everything from the new rank down moves by one, and the old rank 20 drops out.
    for (int rank = 4; rank <= 20; ++rank)
        QCOMPARE(table.at(GameMode::Contest, 1, rank), before.at(GameMode::Contest, 1, rank - 1));
    for (int level = 2; level <= 3; ++level)
        QCOMPARE(table.at(GameMode::Contest, level, 1), before.at(GameMode::Contest, level, 1));

    // A name never confirmed is four characters of code 0.
    Play q;
    // Nothing fills the lists of this Play, so a single right answer is enough for rank 1.
    q.begin(GameMode::Normal);
    q.play({"!", "abort"});
    QCOMPARE(q.rank, 1);
    q.run.Insert(q.rank);
    QCOMPARE(q.state.records.at(GameMode::Normal, 1, 1), (RecordEntry{1, Name{0, 0, 0, 0}, 1}));
}

// Questions are counted, not answers: one right answer and the question on screen at the end make
// 2 rows. An abort in the count-down has no question yet and writes none.
void TestBattleRun::historyRows_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastEnd");

    QTest::newRow("Normal, time over")
        << GameMode::Normal << QStringList{"t3", "!", "t600"} << 2 << "timeover";
    QTest::newRow("Normal, aborted")
        << GameMode::Normal << QStringList{"t3", "!", "t5", "abort"} << 2 << "abandoned";
    QTest::newRow("Normal, aborted in the count-down")
        << GameMode::Normal << QStringList{"t2", "abort"} << 0 << "";
    QTest::newRow("Survival, time over")
        << GameMode::Survival << QStringList{"t3", "t200"} << 1 << "timeover";
    // The last row ends with "right", as no further question is drawn after the twentieth.
    QTest::newRow("Contest, cleared")
        << GameMode::Contest << QStringList{"t3"} + Times(20, QStringLiteral("!")) << 20 << "right";
    QTest::newRow("Contest, the hour")
        << GameMode::Contest << QStringList{"t3", "t36000"} << 1 << "timeover";
    QTest::newRow("Contest, aborted")
        << GameMode::Contest << QStringList{"t3", "!", "t5", "abort"} << 0 << "";
}

// What the run's end adds to the history: its questions, the one on screen ended by the clock
// or given up; nothing for a run without a rank.
void TestBattleRun::historyRows() {
    QFETCH(GameMode, mode);
    QFETCH(QStringList, script);
    QFETCH(int, rows);
    QFETCH(QString, lastEnd);
    Play p;
    p.start(mode);
    p.play(script);
    QVERIFY(p.ended);
    // Without this a failed write would look like a run that had nothing to add.
    QVERIFY(p.state.historyFailures.isEmpty());

    QFile file(p.folder.filePath(QLatin1String(HistoryFileName)));
    if (rows == 0) {
        // The file must not exist at all; not even its header is written for such a run.
        QVERIFY(!file.exists());
        return;
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The header, the rows, and nothing after the last line end.
    QCOMPARE(lines.size(), rows + 2);
    QVERIFY(lines.at(rows).endsWith("," + lastEnd.toLatin1() + "\r"));
}

void TestBattleRun::clockAsItStands_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("clock");
    // The clock of the run before: 0 after Survival's time ran out.
    QTest::newRow("Survival, count-down") << GameMode::Survival << QStringList{"t1"} << 200;
    QTest::newRow("Survival, running") << GameMode::Survival << QStringList{"t3", "t5"} << 195;
    QTest::newRow("Survival, ended")
        << GameMode::Survival << QStringList{"t3", "t5", "abort"} << 195;
    QTest::newRow("Normal, count-down") << GameMode::Normal << QStringList{"t1"} << 600;
    QTest::newRow("Contest, count-down") << GameMode::Contest << QStringList{"t2"} << 0;
    QTest::newRow("Contest, running") << GameMode::Contest << QStringList{"t3", "t5"} << 5;
}

void TestBattleRun::clockAsItStands() {
    QFETCH(GameMode, mode);
    QFETCH(QStringList, script);
    QFETCH(int, clock);
    Play p;
    // A Survival run at 20 seconds a question, played until its clock stands at 0; the run under
    // test then starts in the same state.
    p.begin(GameMode::Survival);
    p.ticks(200);
    QCOMPARE(p.state.battle.Clock, 0);
    p.start(mode);
    p.play(script);
    // Asks the run and not battle.Clock, which a Survival run sets with its first question. In its
    // count-down the run already answers 200, the time that is to come.
    QCOMPARE(p.run.clock(), clock);
}

// The value is low plus the whole part of the draw times the number of values: 0.5 x 41 is 20.5,
// so -20 + 20 gives 0. Bounds in the wrong order give the same as in the right one.
void TestBattleRun::randomBetween_data() {
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<float>("draw");
    QTest::addColumn<int>("value");

    QTest::newRow("lowest") << 1 << 9 << 0.0f << 1;
    // The largest single-precision number below 1; it must land on the upper bound and not one
    // past it.
    QTest::newRow("highest") << 1 << 9 << 0.99999994f << 9;
    QTest::newRow("swapped bounds") << 9 << 1 << 0.0f << 1;
    QTest::newRow("swapped bounds, highest") << 9 << 1 << 0.99999994f << 9;
    QTest::newRow("middle of -20..20") << -20 << 20 << 0.5f << 0;
    QTest::newRow("one value") << 4 << 4 << 0.75f << 4;
    // 41 x 5319605 / 2^24 is 12.99999982 exactly but 13 in single precision.
    QTest::newRow("single precision") << -20 << 20 << 5319605.0f / 16777216.0f << -7;
    // 11 x 7626007 / 2^24 lies just under 5 and rounds up to it in single precision, so double
    // precision would give 4 here.
    QTest::newRow("single precision 0..10") << 0 << 10 << 7626007.0f / 16777216.0f << 5;
}

void TestBattleRun::randomBetween() {
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(float, draw);
    QFETCH(int, value);
    ScriptedHost host;
    host.draws = {draw};
    QCOMPARE(RandomBetween(host, static_cast<std::int16_t>(low), static_cast<std::int16_t>(high)),
             value);
    // One value takes one draw; more would shift all the numbers that follow it.
    QVERIFY(host.draws.empty());
}

// All pairs but the last must be turned down. A pair is a repeat when its sum and its product both
// match the question before, which also catches the swapped order: after 3 and 4, 2 and 5 share
// just the sum and 2 and 6 just the product, so both are taken.
void TestBattleRun::nextQuestion_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("prevFirst");
    QTest::addColumn<int>("prevSecond");
    QTest::addColumn<QList<int>>("pairs"); // drawn pairs; the last one is taken

    const auto normal = GameMode::Normal;
    QTest::newRow("same pair again") << normal << 1 << 3 << 4 << QList<int>{3, 4, 5, 6};
    QTest::newRow("swapped repeat") << normal << 1 << 3 << 4 << QList<int>{4, 3, 4, 3, 1, 2};
    QTest::newRow("same sum, other product") << normal << 1 << 3 << 4 << QList<int>{2, 5};
    QTest::newRow("same product, other sum") << normal << 1 << 3 << 4 << QList<int>{2, 6};
    // Two zeros are turned down, but 0 and 7 is a fair question in Normal.
    QTest::newRow("zero and zero") << normal << 2 << 1 << 1 << QList<int>{0, 0, 0, 7};
    QTest::newRow("zero and zero, Survival")
        << GameMode::Survival << 2 << 1 << 1 << QList<int>{0, 0, 3, 0};
    // Contest is stricter and turns down a pair with a zero on either side.
    QTest::newRow("a zero in Contest")
        << GameMode::Contest << 2 << 1 << 1 << QList<int>{0, 7, 7, 0, 0, 0, 2, 5};
    QTest::newRow("equal numbers") << normal << 0 << 0 << 0 << QList<int>{1, 1};
    QTest::newRow("negatives") << normal << 4 << 0 << 0 << QList<int>{-5, 2};
    QTest::newRow("same pair in Contest")
        << GameMode::Contest << 6 << -20 << 20 << QList<int>{20, -20, -20, -19};
}

void TestBattleRun::nextQuestion() {
    QFETCH(GameMode, mode);
    QFETCH(int, range);
    QFETCH(int, prevFirst);
    QFETCH(int, prevSecond);
    QFETCH(QList<int>, pairs);

    Play p;
    BattleState& st = p.state.battle;
    p.state.settings.RangeIndex = static_cast<std::uint8_t>(range);
    p.state.settings.SurvivalLevel = 3;
    // Has to come before the draws are queued, since it sets the Low and High they are worked out
    // from. The count-down is left out; NextQuestion is called directly.
    p.run.Start(mode);
    // A value that no mode starts with, so it shows whether NextQuestion touched the clock. The
    // two numbers below play the question before.
    st.Clock = 7;
    st.First = static_cast<std::int16_t>(prevFirst);
    st.Second = static_cast<std::int16_t>(prevSecond);
    for (int v : pairs)
        p.host.draws.push_back(DrawFor(v, st.Low, st.High));

    p.run.NextQuestion();
    // Every refused pair was really drawn, and nothing was drawn beyond the one taken.
    QVERIFY(p.host.draws.empty());
    QCOMPARE(st.First, pairs.at(pairs.size() - 2));
    QCOMPARE(st.Second, pairs.last());
    QCOMPARE(st.PrevFirst, prevFirst);
    QCOMPARE(st.PrevSecond, prevSecond);
    // Survival gives each question its full time, 300 tenths at level 3; the other modes let the
    // clock run on.
    QCOMPARE(st.Clock, mode == GameMode::Survival ? 300 : 7);
}

// The last question of one run still counts as the one before when the next run begins.
void TestBattleRun::questionCarriesOverRuns() {
    Play p;
    p.begin(GameMode::Normal, 3, 4);
    p.play({"abort"});

    // The same pair as in the first run, swapped, so it must be turned down and 2 and 2 taken in
    // its place.
    p.queueQuestion(4, 3);
    p.queueQuestion(2, 2);
    // Called on the run itself, as start() would queue a further question behind these two.
    p.run.Start(GameMode::Normal);
    p.ticks(3);
    QVERIFY(p.host.draws.empty());
    QCOMPARE(p.state.battle.First, 2);
    QCOMPARE(p.state.battle.Second, 2);
}

// The .moc file below has to follow the class: Q_OBJECT stands in a source file here, and without
// that generated code the slots could not be found or linked.
QTEST_MAIN(TestBattleRun)
#include "tst_battle_run.moc"
