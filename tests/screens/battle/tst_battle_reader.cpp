#include "battle_rig.h"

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

void Record(QAccessibleEvent* event) {
    Told.emplace_back(event->object(), event->type());
}

QString Read(QWidget* widget) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    return reader ? reader->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

QAccessible::Role RoleOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->role();
}

int NamesTold(QObject* object) {
    int count = 0;
    for (const auto& [what, type] : Told)
        count += what == object && type == QAccessible::NameChanged;
    return count;
}

} // namespace

// The quiz screen as a screen reader reads it, through the accessibility interface.
class TestBattleReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void readsTheRun_data();
    void readsTheRun();
    void timeBarReadsTheTimeLeft();
    void changesAreTold();
    void comIsAButton();
};

void TestBattleReader::initTestCase() {
    QAccessible::installUpdateHandler(Record);
    // Qt tells of changes only while a screen reader's bus is there; with_atspi.sh provides
    // one, and the bridge finds it once the event loop runs.
    if (qEnvironmentVariableIsSet("SOROBINA_ATSPI"))
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void TestBattleReader::init() {
    Told.clear();
}

void TestBattleReader::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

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

    rig.queueQuestion(1, 2);
    rig.type(QStringLiteral("\r"));
    QCOMPARE(Read(b.Label7), QStringLiteral("判定 正解！"));
    QCOMPARE(Read(b.Label8), score);
    QCOMPARE(Read(b.Label3), QStringLiteral("問題 たして 3 かけて 2"));
    rig.type(QStringLiteral("5\r"));
    QCOMPARE(Read(b.Label7), QStringLiteral("判定 間違い..."));

    if (!clock.isEmpty()) {
        QCOMPARE(RoleOf(b.Label5), QAccessible::StaticText);
        QCOMPARE(Read(b.Label5), clock);
        rig.ticks(754);
        QCOMPARE(Read(b.Label5), QStringLiteral("時間 01 分 15 秒 4"));
    }
    QTest::mouseClick(b.Com, Qt::LeftButton);
    QCOMPARE(Read(b.Com), QString::fromUtf16(u"メニュー\u30D8"));
}

void TestBattleReader::timeBarReadsTheTimeLeft() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Normal);
    QCOMPARE(RoleOf(b.Label5), QAccessible::ProgressBar);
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
    Told.clear();
    rig.ticks(1);
    QCOMPARE(NamesTold(b.Label3), 1);

    rig.type(QStringLiteral("1 2\r"));
    QCOMPARE(NamesTold(b.Label7), 1);
    QCOMPARE(NamesTold(b.Label3), 1);

    rig.queueQuestion(5, 6);
    rig.answer();
    QCOMPARE(NamesTold(b.Label7), 2);
    QCOMPARE(NamesTold(b.Label8), 1);
    QCOMPARE(NamesTold(b.Label3), 2);
    QCOMPARE(Read(b.Label3), QStringLiteral("問題 たして 11 かけて 30"));

    // The time bar is told once for each percent of the time it loses, not at every tick.
    Told.clear();
    rig.ticks(150);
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

    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(com->text(QAccessible::Name), QString::fromUtf16(u"メニュー\u30D8"));
    QVERIFY(com->state().focusable);

    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!b.isVisible());
    QVERIFY(rig.title.isVisible());
}

QTEST_MAIN(TestBattleReader)
#include "tst_battle_reader.moc"
