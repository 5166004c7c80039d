// A Normal run played with the keyboard while the screen reader Orca listens (with_orca.sh):
// what Orca says is looked for, in order, in the lines its speech server wrote.

#include "battle_rig.h"

#include <QAccessible>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace sorobina;

namespace {

// Orca gets the events of the other process through its own event loop: a few seconds under
// load, rarely more.
constexpr int OrcaTimeout = 30000;

} // namespace

class TestBattleOrca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void normalRun();

private:
    // Whether Orca says line, after the line found last, within OrcaTimeout; moves past it.
    bool heard(const QString& line);
    bool said(const QString& line);
    // What Orca said since the line found last, for a failure's message.
    QString sinceLastFound() const;

    QString log_;
    QStringList lines_;
    qsizetype next_ = 0;
};

void TestBattleOrca::initTestCase() {
    log_ = qEnvironmentVariable("SOROBINA_SPEECH_LOG");
    if (log_.isEmpty())
        QSKIP("no screen reader here: run through with_orca.sh");
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), OrcaTimeout);
}

bool TestBattleOrca::said(const QString& line) {
    QFile file(log_);
    if (file.open(QIODevice::ReadOnly))
        lines_ = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Orca ends a line that ends in a letter or digit with a full stop.
    const QString spoken = QStringLiteral("speak: ") + line;
    for (qsizetype at = next_; at < lines_.size(); ++at) {
        if (lines_[at] == spoken || lines_[at] == spoken + QLatin1Char('.')) {
            next_ = at + 1;
            return true;
        }
    }
    return false;
}

bool TestBattleOrca::heard(const QString& line) {
    // A loop that sleeps between its rounds would answer Orca's questions late.
    QEventLoop loop;
    bool found = said(line);
    QTimer look;
    connect(&look, &QTimer::timeout, &loop, [&] {
        found = said(line);
        if (found)
            loop.quit();
    });
    QTimer::singleShot(OrcaTimeout, &loop, &QEventLoop::quit);
    if (!found) {
        look.start(20);
        loop.exec();
    }
    return found;
}

QString TestBattleOrca::sinceLastFound() const {
    return lines_.mid(next_).join(QLatin1Char('\n'));
}

#define QVERIFY_HEARD(line) QVERIFY2(heard(line), qPrintable(sinceLastFound()))

void TestBattleOrca::normalRun() {
    BattleRig rig;
    Battle& b = rig.battle;
    // Keys come from the X server, as a player's do, so that Orca hears them on their way.
    const auto press = [&](const QString& key) {
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}), 0);
    };
    rig.queueQuestion(3, 4);
    b.StartBattle(GameMode::Normal);
    b.Timer1->stop();
    b.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&b));
    QVERIFY_HEARD(QStringLiteral("ノーマルモード 1分 3"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("2"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("1"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("たして 7 かけて 12"));

    // Three seconds pass: the time bar's share is not read out between the question and the
    // answer. Orca reads what it hears in order, so a share it meant to say comes before the
    // first key's line below.
    rig.ticksAlone(30);

    // Each key that changes the answer has it read, as typed so far.
    press(QStringLiteral("3"));
    QVERIFY_HEARD(QStringLiteral("3"));
    press(QStringLiteral("space"));
    QVERIFY_HEARD(QStringLiteral("3と"));
    press(QStringLiteral("4"));
    QVERIFY_HEARD(QStringLiteral("3と4"));
    QCOMPARE(b.Label6->text(), QStringLiteral("3と4|"));

    rig.queueQuestion(1, 2);
    press(QStringLiteral("Return"));
    QVERIFY_HEARD(QStringLiteral("正解！ 得点 1問 たして 3 かけて 2"));

    press(QStringLiteral("5"));
    QVERIFY_HEARD(QStringLiteral("5"));
    press(QStringLiteral("Return"));
    QVERIFY_HEARD(QStringLiteral("間違い..."));

    QTest::mouseClick(b.Com, Qt::LeftButton);
    QVERIFY_HEARD(QStringLiteral("Time Over ... 得点 1問"));
    for (const QString& line : std::as_const(lines_))
        QVERIFY2(!line.contains(QStringLiteral("percent")), qPrintable(line));
}

QTEST_MAIN(TestBattleOrca)
#include "tst_battle_orca.moc"
