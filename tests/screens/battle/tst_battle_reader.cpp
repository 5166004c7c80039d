/*
 * Plays the quiz screen through a rig and checks what a screen reader could read from it or be
 * told by it. Pull checks ask a widget's accessibility interface for its name, description, role,
 * value or actions. Push checks go through one update handler, which files each event both as an
 * object with its change in Told and with the recorder of spoken lines. Both stores are shared by
 * all tests and emptied before each one, and many tests empty them again just before the step they
 * measure. Time moves by ticks of a tenth of a second, three of which take the count-down to the
 * first question.
 */
#include "../spoken.h"
#include "battle_rig.h"
#include "screens/battle/clock_speech.h"
#include "screens/battle/picture_box.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <utility>
#include <vector>

using namespace sorobina;

namespace {

// The events the screen reader would get: which object, which change.
std::vector<std::pair<QObject*, QAccessible::Event>> Told;

// Installed as Qt's accessibility update handler. It keeps the bare object pointer, so an entry of
// Told may be compared at any time but followed only while its object lives. The event is passed
// on because the spoken lines are gathered from the same stream.
void Record(QAccessibleEvent* event) {
    Told.emplace_back(event->object(), event->type());
    testing::RecordSpoken(event);
}

// A widget without an interface gives a text that matches no expected reading, so the comparison
// fails with a message instead of a null pointer being followed.
QString Read(QWidget* widget) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    return reader ? reader->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// Needs a widget that has an interface: the result of the query is used unchecked.
QAccessible::Role RoleOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->role();
}

// Adds one for each name change told of object since Told was last cleared. Counts therefore add
// up over several steps of a test unless it clears Told in between.
int NamesTold(QObject* object) {
    int count = 0;
    for (const auto& [what, type] : Told)
        count += what == object && type == QAccessible::NameChanged;
    return count;
}

// Starts a run and counts down to its first question with the quiz timer stopped: the test
// runs the event loop, and only its own ticks count.
void BeginAlone(BattleRig& rig, GameMode mode) {
    rig.begin(mode);
    rig.battle.Timer1->stop();
}

// The strip's name is a fixed label, while its description holds the reading of the whole screen,
// so the description is what is compared.
QString StripReading(Battle& battle) {
    return QAccessible::queryAccessibleInterface(battle.Comm)->text(QAccessible::Description);
}

} // namespace

// The quiz screen as a screen reader reads it, through the accessibility interface.
class TestBattleReader : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, init before each test function and again before each of its
    // data rows, and cleanupTestCase at the end. A slot ending in _data fills the rows for the
    // slot of the same name without that ending, so the two must be renamed together.
    void initTestCase();
    void init();
    void cleanupTestCase();
    void readsTheRun_data();
    void readsTheRun();
    void timeBarReadsTheTimeLeft();
    void changesAreTold();
    void comIsAButton();
    void countDownIsSpoken_data();
    void countDownIsSpoken();
    void typedKeysAreLeftToTheReader_data();
    void typedKeysAreLeftToTheReader();
    void verdictsAreSpoken_data();
    void verdictsAreSpoken();
    void clearedRunIsSpokenBeforeItsBox();
    void clockIsSpokenAtFewPoints_data();
    void clockIsSpokenAtFewPoints();
    void stripReadsTheScreenOnRequest_data();
    void stripReadsTheScreenOnRequest();
    void clockReading_data();
    void clockReading();
    void timeBarIsNotSpokenAsItShrinks();
};

// A failure here makes Qt Test leave out all the test functions, which would otherwise compare
// against empty records.
void TestBattleReader::initTestCase() {
    QVERIFY(testing::RecordSpokenFromNowOn(Record));
}

void TestBattleReader::init() {
    Told.clear();
    testing::SpokenLines().clear();
}

// Takes Record out of Qt, so that events sent while the application closes down no longer reach
// Told.
void TestBattleReader::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

// An empty clock means that Label5 is not read as a text in that row; Contest alone gives one,
// since its clock counts up.
void TestBattleReader::readsTheRun_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<QString>("modeLine");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("clock");

    QTest::newRow("Normal") << GameMode::Normal << "モード ノーマルモード 1分"
                            << "得点 1問"
                            << "";
    QTest::newRow("Survival") << GameMode::Survival << "モード サバイバルモード 20秒"
                              << "得点 200"
                              << "";
    QTest::newRow("Contest") << GameMode::Contest << "モード コンテストモード 20問"
                             << "得点 1問"
                             << "時間 00 分 00 秒 0";
}

void TestBattleReader::readsTheRun() {
    QFETCH(GameMode, mode);
    QFETCH(QString, modeLine);
    QFETCH(QString, score);
    QFETCH(QString, clock);

    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(mode, 3, 4);
    for (QLabel* label : {b.Label2, b.Label7, b.Label8, b.Label3, b.Label6})
        QCOMPARE(RoleOf(label), QAccessible::StaticText);
    QCOMPARE(Read(b.Label2), modeLine);
    QCOMPARE(Read(b.Label3), QStringLiteral("問題 たして 7 かけて 12"));
    QCOMPARE(Read(b.Label7), QStringLiteral("判定"));
    QCOMPARE(Read(b.Label6), QStringLiteral("答え"));

    // The answer as typed, without the caret drawn after it.
    rig.type(QStringLiteral("3 4"));
    QCOMPARE(b.Label6->text(), QStringLiteral("3と4|"));
    QCOMPARE(Read(b.Label6), QStringLiteral("答え 3と4"));

    // The next pair has to be queued before Return, because a right answer puts the next question
    // at once. 1 and 2 give the sum 3 and the product 2 read below.
    rig.queueQuestion(1, 2);
    rig.type(QStringLiteral("\r"));
    QCOMPARE(Read(b.Label7), QStringLiteral("判定 正解！"));
    QCOMPARE(Read(b.Label8), score);
    QCOMPARE(Read(b.Label3), QStringLiteral("問題 たして 3 かけて 2"));
    rig.type(QStringLiteral("5\r"));
    QCOMPARE(Read(b.Label7), QStringLiteral("判定 間違い"));

    // The clock still stands at zero here, as no tick has passed since the question came. 754
    // ticks are 75.4 seconds, read as 1 minute, 15 seconds and 4 tenths.
    if (!clock.isEmpty()) {
        QCOMPARE(RoleOf(b.Label5), QAccessible::StaticText);
        QCOMPARE(Read(b.Label5), clock);
        rig.ticks(754);
        QCOMPARE(Read(b.Label5), QStringLiteral("時間 01 分 15 秒 4"));
    }
    QTest::mouseClick(b.Com, Qt::LeftButton);
    // U+30D8 is the katakana letter, which looks the same as the hiragana U+3078; the escape makes
    // plain which of the two is compared.
    QCOMPARE(Read(b.Com), QString::fromUtf16(u"メニュー\u30D8"));
}

void TestBattleReader::timeBarReadsTheTimeLeft() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Normal);
    QCOMPARE(RoleOf(b.Label5), QAccessible::ProgressBar);
    // The interface is fetched once and asked again after the ticks, so its value has to follow
    // the clock rather than be a copy from the start of the run.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(b.Label5);
    QAccessibleValueInterface* value = bar->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 100);
    QCOMPARE(value->currentValue().toInt(), 100);
    QCOMPARE(Read(b.Label5), QStringLiteral("時間 残り 100%"));

    // A quarter of the minute gone.
    rig.ticks(150);
    QCOMPARE(value->currentValue().toInt(), 75);
    QCOMPARE(Read(b.Label5), QStringLiteral("時間 残り 75%"));
    // 599 of the 600 ticks are now gone. The one left is about 0.17 percent, which reads as 0
    // although the run has not ended yet.
    rig.ticks(449);
    QCOMPARE(Read(b.Label5), QStringLiteral("時間 残り 0%"));
}

void TestBattleReader::changesAreTold() {
    if (!QAccessible::isActive())
        QSKIP("no screen reader's bus here: run through with_atspi.sh");
    BattleRig rig;
    Battle& b = rig.battle;
    rig.queueQuestion(3, 4);
    b.StartBattle(GameMode::Normal);
    rig.ticks(2);
    // Drops what was told of the start and the first two counts, so that the tick that puts the
    // question is counted alone.
    Told.clear();
    rig.ticks(1);
    QCOMPARE(NamesTold(b.Label3), 1);

    // 1 and 2 are wrong for 3 and 4: the verdict is told, but the question stays and its count
    // must not grow.
    rig.type(QStringLiteral("1 2\r"));
    QCOMPARE(NamesTold(b.Label7), 1);
    QCOMPARE(NamesTold(b.Label3), 1);

    // Told was not cleared after the wrong answer, so the counts below include it: the verdict's
    // second change, the score's first, and the question's second after the one at the end of the
    // count-down.
    rig.queueQuestion(5, 6);
    rig.answer();
    QCOMPARE(NamesTold(b.Label7), 2);
    QCOMPARE(NamesTold(b.Label8), 1);
    QCOMPARE(NamesTold(b.Label3), 2);
    QCOMPARE(Read(b.Label3), QStringLiteral("問題 たして 11 かけて 30"));

    // The time bar is told once for each percent of the time it loses, not at every tick.
    Told.clear();
    rig.ticks(150);
    // The run lasts 600 ticks, so a percent is 6 ticks and 150 ticks take the bar from 100 to 75.
    // Each of those 25 steps is told twice over, as a new name and as a new value.
    QCOMPARE(NamesTold(b.Label5), 25);
    int values = 0;
    for (const auto& [what, type] : Told)
        values += what == b.Label5 && type == QAccessible::ValueChanged;
    QCOMPARE(values, 25);
}

// The screen reader's press on Com does what a click does, during a run and after it.
void TestBattleReader::comIsAButton() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Contest);
    QAccessibleInterface* com = QAccessible::queryAccessibleInterface(b.Com);
    QCOMPARE(com->role(), QAccessible::Button);
    QCOMPARE(com->text(QAccessible::Name), QStringLiteral("中止"));
    QAccessibleActionInterface* actions = com->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    // The first press ends the run but leaves the screen open with a new caption; the second, on
    // the same button, closes it and brings back the title. The order matters, since the effect of
    // a press depends on the phase.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(com->text(QAccessible::Name), QString::fromUtf16(u"メニュー\u30D8"));
    QVERIFY(com->state().focusable);

    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!b.isVisible());
    QVERIFY(rig.title.isVisible());
}

void TestBattleReader::countDownIsSpoken_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<QString>("start");
    QTest::newRow("Normal") << GameMode::Normal << "ノーマルモード 1分 3";
    QTest::newRow("Survival") << GameMode::Survival << "サバイバルモード 20秒 3";
    QTest::newRow("Contest") << GameMode::Contest << "コンテストモード 20問 3";
}

void TestBattleReader::countDownIsSpoken() {
    SKIP_WITHOUT_READER();
    QFETCH(GameMode, mode);
    QFETCH(QString, start);

    BattleRig rig;
    rig.queueQuestion(3, 4);
    rig.battle.StartBattle(mode);
    rig.battle.Timer1->stop();
    // The mode and the first count come as one line, already there when StartBattle returns.
    // Taking it here keeps it out of the lines gathered from the ticks.
    QCOMPARE(testing::TakeSpoken(), QStringList{start});
    QStringList heard;
    for (int i = 0; i < 3; ++i) {
        rig.ticksAlone(1);
        heard << testing::TakeSpoken();
    }
    QCOMPARE(heard, (QStringList{"2", "1", "たして 7 かけて 12"}));
    // The keys still all go to the key strip, which holds the focus.
    QCOMPARE(rig.battle.focusWidget(), rig.battle.Comm);
}

// The answer column is the line as it stands after all the keys, a space or & between the numbers
// being shown as と.
void TestBattleReader::typedKeysAreLeftToTheReader_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("answer");

    QTest::newRow("digits and separator") << "3 4"
                                          << "答え 3と4";
    QTest::newRow("minus") << "-3&-4"
                           << "答え -3と-4";
    QTest::newRow("Backspace, slash") << "12\b/3"
                                      << "答え 3";
    QTest::newRow("Escape") << "12\x1b"
                            << "答え なし";
    // Backspace finds an empty line, the minus after 3 is refused, and so is the 0 after the
    // second minus: what is left is 30, the separator and a lone minus.
    QTest::newRow("refused keys") << "\b3-0 -0"
                                  << "答え 30と-";
    QTest::newRow("keys that change nothing") << "a+*\x01"
                                              << "答え なし";
    // Eight digits and the separator fill the line, so the last 9 is not taken.
    QTest::newRow("full line") << "12345678 9"
                               << "答え 12345678と";
}

// A screen reader echoes each key as its player has chosen: the screen says nothing of it, so
// that a key is heard once. Its where-am-I reads the line as it stands.
void TestBattleReader::typedKeysAreLeftToTheReader() {
    SKIP_WITHOUT_READER();
    QFETCH(QString, keys);
    QFETCH(QString, answer);

    BattleRig rig;
    BeginAlone(rig, GameMode::Normal);
    testing::TakeSpoken();
    // One entry is expected for each character of keys, each of them empty; a refused key must be
    // as silent as one that is taken.
    QCOMPARE(testing::TypeAndHear(rig, keys), QStringList(keys.size(), QString()));
    const QString reading =
        QAccessible::queryAccessibleInterface(rig.battle.Comm)->text(QAccessible::Description);
    QVERIFY2(reading.contains(answer), qPrintable(reading));
}

// A right answer is spoken in one line with the score and the next question. A wrong one has the
// verdict alone, since the score and the question stay as they are. The rows rely on 3 and 4 being
// the pair asked first.
void TestBattleReader::verdictsAreSpoken_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("heard");

    QTest::newRow("Normal, right") << GameMode::Normal << "3 4"
                                   << "正解！ 得点 1問 たして 3 かけて 2";
    QTest::newRow("Normal, right, other order") << GameMode::Normal << "4 3"
                                                << "正解！ 得点 1問 たして 3 かけて 2";
    QTest::newRow("Survival, right at once") << GameMode::Survival << "3 4"
                                             << "正解！ 得点 200 たして 3 かけて 2";
    QTest::newRow("Contest, right") << GameMode::Contest << "3 4"
                                    << "正解！ 得点 1問 たして 3 かけて 2";
    QTest::newRow("wrong") << GameMode::Normal << "2 6"
                           << "間違い";
    QTest::newRow("empty line") << GameMode::Survival << ""
                                << "間違い";
}

void TestBattleReader::verdictsAreSpoken() {
    SKIP_WITHOUT_READER();
    QFETCH(GameMode, mode);
    QFETCH(QString, answer);
    QFETCH(QString, heard);

    BattleRig rig;
    BeginAlone(rig, mode);
    rig.queueQuestion(1, 2);
    rig.type(answer);
    // Empties the record after typing, so that what is compared comes from Return alone.
    testing::TakeSpoken();
    rig.type(QStringLiteral("\r"));
    QCOMPARE(testing::TakeSpoken(), QStringList{heard});
}

// The end of a cleared run is said before the box with its time takes the focus.
void TestBattleReader::clearedRunIsSpokenBeforeItsBox() {
    SKIP_WITHOUT_READER();
    BattleRig rig;
    BeginAlone(rig, GameMode::Contest);
    // Nineteen of the twenty questions are answered here. The last pair is read from the state and
    // typed without Return, so that the step that clears the run can be watched by itself.
    for (int i = 0; i < 19; ++i)
        rig.answer();
    rig.type(QStringLiteral("%1 %2").arg(rig.state.battle.First).arg(rig.state.battle.Second));
    testing::TakeSpoken();
    // Stays at -1 if no box is shown. Otherwise it holds the number of lines spoken when the first
    // box came up: 1 if the end was said before it, 0 if it was said later. The test in the
    // callback keeps a later box from overwriting it.
    qsizetype spokenBeforeTheBox = -1;
    rig.host.whileShown = [&](const ScriptedHost::ShownMessage&) {
        if (spokenBeforeTheBox < 0)
            spokenBeforeTheBox = testing::SpokenLines().size();
    };
    rig.type(QStringLiteral("\r"));
    QCOMPARE(spokenBeforeTheBox, 1);
    QCOMPARE(testing::TakeSpoken(), QStringList{"正解！ 得点 20問 Clear!"});
    QCOMPARE(rig.host.messages.at(0).text, QStringLiteral("クリア！\rタイム＝00 分 00 秒 0"));
}

// Each expected line starts with the number of the tick at which it is spoken, ten ticks to a
// second. In the Survival row, 50 ticks of the 10 seconds leave 5, said in full; the counts after
// it are bare numbers.
void TestBattleReader::clockIsSpokenAtFewPoints_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("heard");

    QTest::newRow("Normal, 1 minute: none")
        << GameMode::Normal << 1 << 600 << QStringList{"600: Time Over 得点 0問"};
    QTest::newRow("Normal, 3 minutes: each minute left")
        << GameMode::Normal << 3 << 1800
        << QStringList{"600: 残り 2分", "1200: 残り 1分", "1800: Time Over 得点 0問"};
    QTest::newRow("Survival, 10 seconds: the last five")
        << GameMode::Survival << 1 << 100
        << QStringList{"50: 残り 5秒", "60: 4", "70: 3", "80: 2", "90: 1", "100: Time Over 得点 0"};
    QTest::newRow("Contest: each minute taken")
        << GameMode::Contest << 1 << 1800
        << QStringList{"600: 1分経過", "1200: 2分経過", "1800: 3分経過"};
}

void TestBattleReader::clockIsSpokenAtFewPoints() {
    SKIP_WITHOUT_READER();
    QFETCH(GameMode, mode);
    QFETCH(int, level);
    QFETCH(int, ticks);
    QFETCH(QStringList, heard);

    BattleRig rig;
    // The levels set the length of the run, so they must be in place before it begins.
    rig.state.settings.NormalLevel = level;
    rig.state.settings.SurvivalLevel = level;
    BeginAlone(rig, mode);
    testing::TakeSpoken();
    QStringList spoken;
    // Ticks go one at a time and the record is emptied after each, which ties a line to its tick.
    // A tick without a line adds nothing, so an extra or a late announcement shows up as a
    // difference.
    for (int tick = 1; tick <= ticks; ++tick) {
        rig.ticksAlone(1);
        for (const QString& line : testing::TakeSpoken())
            spoken << QStringLiteral("%1: %2").arg(tick).arg(line);
    }
    QCOMPARE(spoken, heard);
}

// countDown is the number of ticks before the keys are typed: 0 leaves the count at 3, 1 brings it
// to 2, and 3 puts the question. ticks then pass after the keys. In the row "typed", 155 ticks
// leave 44.5 seconds, read as 45.
void TestBattleReader::stripReadsTheScreenOnRequest_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("countDown");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("reading");

    QTest::newRow("count-down, Normal")
        << GameMode::Normal << 1 << "" << 0 << "2 答え なし 得点 0問 残り 1分";
    QTest::newRow("count-down, Survival")
        << GameMode::Survival << 0 << "" << 0 << "3 答え なし 得点 0 残り 20秒";
    QTest::newRow("typed") << GameMode::Normal << 3 << "3 4" << 155
                           << "たして 7 かけて 12 答え 3と4 得点 0問 残り 45秒";
    QTest::newRow("a minute and more")
        << GameMode::Normal << 3 << "" << 0 << "たして 7 かけて 12 答え なし 得点 0問 残り 1分";
    QTest::newRow("wrong") << GameMode::Survival << 3 << "5\r" << 1
                           << "たして 7 かけて 12 間違い 答え なし 得点 0 残り 20秒";
    QTest::newRow("Contest") << GameMode::Contest << 3 << "3" << 754
                             << "たして 7 かけて 12 答え 3 得点 0問 経過 01 分 15 秒 4";
    QTest::newRow("ended") << GameMode::Normal << 3 << "" << 600
                           << "Time Over 答え なし 得点 0問 残り 0秒";
}

// The key strip, which keeps the focus, reads the screen to a screen reader that asks, as
// its where-am-I does, without being told of each tick.
void TestBattleReader::stripReadsTheScreenOnRequest() {
    QFETCH(GameMode, mode);
    QFETCH(int, countDown);
    QFETCH(QString, keys);
    QFETCH(int, ticks);
    QFETCH(QString, reading);

    BattleRig rig;
    Battle& b = rig.battle;
    rig.queueQuestion(3, 4);
    b.StartBattle(mode);
    rig.ticks(countDown);
    rig.type(keys);
    // Cleared after the keys, so that the check at the end looks at the events of the ticks alone.
    Told.clear();
    rig.ticks(ticks);
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(b.Comm);
    QCOMPARE(strip->text(QAccessible::Name), QStringLiteral("答えの入力"));
    QCOMPARE(StripReading(b), reading);
    for (const auto& [what, type] : Told)
        QVERIFY(what != b.Comm);
}

// clock is in tenths of a second. Time left is rounded up to whole seconds: 591 is 59.1 seconds
// and reads as one minute, 601 reads as 1 minute 1 second, and a last tenth still reads as 1
// second. Contest's time taken keeps its tenths, and its minutes run on past 59 without hours.
void TestBattleReader::clockReading_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("reading");

    QTest::newRow("a tenth left") << GameMode::Normal << 1 << "残り 1秒";
    QTest::newRow("none left") << GameMode::Survival << 0 << "残り 0秒";
    QTest::newRow("just under a minute") << GameMode::Normal << 591 << "残り 1分";
    QTest::newRow("a minute and a tenth") << GameMode::Normal << 601 << "残り 1分1秒";
    QTest::newRow("three minutes") << GameMode::Normal << 1800 << "残り 3分";
    QTest::newRow("Contest, start") << GameMode::Contest << 0 << "経過 00 分 00 秒 0";
    QTest::newRow("Contest, an hour") << GameMode::Contest << 36000 << "経過 60 分 00 秒 0";
}

void TestBattleReader::clockReading() {
    QFETCH(GameMode, mode);
    QFETCH(int, clock);
    QFETCH(QString, reading);
    QCOMPARE(ClockReading(mode, clock), reading);
}

// The frame of the time bar is a status bar, whose progress bars screen readers do not speak
// as they change; the speaker's notification stands in one too, so its role is not spoken.
void TestBattleReader::timeBarIsNotSpokenAsItShrinks() {
    BattleRig rig;
    Battle& b = rig.battle;
    BeginAlone(rig, GameMode::Normal);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(b.Label5);
    QCOMPARE(bar->role(), QAccessible::ProgressBar);
    QCOMPARE(bar->parent()->role(), QAccessible::StatusBar);
    QCOMPARE(bar->parent()->text(QAccessible::Name), QStringLiteral("時間の枠"));

    // The roles above can be checked without a screen reader; what follows depends on something
    // being spoken.
    SKIP_WITHOUT_READER();
    testing::TakeSpoken();
    Told.clear();
    rig.type(QStringLiteral("5\r"));
    testing::TakeSpoken();
    // The wrong answer makes the screen speak, and the object shown for it is found by its
    // ObjectShow event. Told was cleared just before, so no object from the start of the run can
    // be taken for it; with several such events the last one counts.
    QObject* note = nullptr;
    for (const auto& [what, type] : Told) {
        if (type == QAccessible::ObjectShow)
            note = what;
    }
    QVERIFY(note);
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(note);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->parent()->role(), QAccessible::StatusBar);
    QCOMPARE(notification->text(QAccessible::Name), QStringLiteral("間違い"));
    // The notification must not be able to take the focus, which belongs to the key strip during a
    // run.
    QCOMPARE(notification->focusChild(), nullptr);
    QVERIFY(!notification->state().focusable);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class's meta-object would be missing at link time.
QTEST_MAIN(TestBattleReader)
#include "tst_battle_reader.moc"
