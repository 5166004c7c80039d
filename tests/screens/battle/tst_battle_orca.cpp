// A Normal run and a practice question played with the keyboard while the screen reader Orca
// listens (with_orca.sh): what Orca says is looked for, in order, in the lines its speech
// server wrote.

#include "battle_rig.h"
#include "screens/practice/practice_rig.h"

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
    void practiceQuestion();

private:
    // Presses key on the X server, as a player does, so that Orca hears it on its way.
    static void press(const QString& key);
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

void TestBattleOrca::press(const QString& key) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}), 0);
}

#define QVERIFY_HEARD(line) QVERIFY2(heard(line), qPrintable(sinceLastFound()))

void TestBattleOrca::normalRun() {
    BattleRig rig;
    Battle& b = rig.battle;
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

void TestBattleOrca::practiceQuestion() {
    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.host.draws = {DrawFor(5, 0, 44)}; // 3 and 3
    p.Timer1->stop();
    p.show();
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QVERIFY_HEARD(QStringLiteral("練習 範囲 1...9 3"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("2"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("1"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("たして 6 かけて 9"));
    press(QStringLiteral("3"));
    QVERIFY_HEARD(QStringLiteral("3"));
    press(QStringLiteral("space"));
    QVERIFY_HEARD(QStringLiteral("3と"));
    press(QStringLiteral("3"));
    QVERIFY_HEARD(QStringLiteral("3と3"));
    press(QStringLiteral("Return"));
    // The next question is drawn once the key has come.
    QTRY_COMPARE_WITH_TIMEOUT(p.run().answered(), 1, OrcaTimeout);
    QVERIFY_HEARD(QStringLiteral("正解！ できた問題 1/20問 ") + rig.question());

    press(QStringLiteral("1"));
    QVERIFY_HEARD(QStringLiteral("1"));
    press(QStringLiteral("Return"));
    const PracticePair pair = p.run().current();
    QVERIFY_HEARD(QStringLiteral("間違い... 正解は %1と%2").arg(pair.first).arg(pair.second));

    QTest::mouseClick(p.Com, Qt::LeftButton);
    // 3 and 3 answered at once is known; the pair answered wrong is not.
    QVERIFY_HEARD(QStringLiteral("中止 答えた問題　1 問 復習したペア　0 組・今回覚えたペア　1 組 "
                                 "覚えた 1 組・復習 0 組・まだ 1 組・未出題 43 組"));
}

QTEST_MAIN(TestBattleOrca)
#include "tst_battle_orca.moc"
