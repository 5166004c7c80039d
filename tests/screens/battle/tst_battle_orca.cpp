// A Normal run, a practice question and the history screen played with the keyboard while the
// screen reader Orca listens (with_orca.sh): what Orca says is looked for, in order, in the
// lines its speech server wrote.

#include "battle_rig.h"
#include "screens/history/history.h"
#include "screens/history/history_rig.h"
#include "screens/practice/practice_rig.h"
#include "screens/records/records.h"
#include "screens/records/records_rig.h"
#include "screens/speaker.h"
#include "support/screen_case.h"

#include <QAccessible>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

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
    void historyScreen();
    void recordsList();

private:
    // Presses key on the X server, as a player does, so that Orca hears it on its way.
    static void press(const QString& key);
    // Whether Orca says line, after the line found last, within OrcaTimeout; moves past it.
    bool heard(const QString& line);
    // The same for a line that may change as the keys come: asked afresh at each look.
    bool heard(const std::function<QString()>& line);
    bool said(const QString& line);
    // What Orca said since the line found last, for a failure's message.
    QString sinceLastFound() const;
    // Where the next line is looked for from, and the lines Orca spoke (not the keys it
    // echoed) from there to the line found last, that one left out.
    qsizetype mark() const { return next_; }
    QStringList spokenSince(qsizetype from) const;
    // Types keys on the X server, then Return, and expects Orca to have said nothing but its
    // echo of each key before it says verdict, which is asked for once the keys have come.
    bool eachKeyHeardOnce(const QStringList& keys, const std::function<QString()>& verdict);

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
    return heard([&line] { return line; });
}

bool TestBattleOrca::heard(const std::function<QString()>& line) {
    // A loop that sleeps between its rounds would answer Orca's questions late.
    QEventLoop loop;
    bool found = said(line());
    QTimer look;
    connect(&look, &QTimer::timeout, &loop, [&] {
        found = said(line());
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

QStringList TestBattleOrca::spokenSince(qsizetype from) const {
    QStringList spoken;
    for (qsizetype at = from; at < next_ - 1; ++at) {
        if (lines_[at].startsWith(QLatin1String("speak: ")))
            spoken << lines_[at];
    }
    return spoken;
}

bool TestBattleOrca::eachKeyHeardOnce(const QStringList& keys,
                                      const std::function<QString()>& verdict) {
    const qsizetype from = mark();
    for (const QString& key : keys)
        press(key);
    press(QStringLiteral("Return"));
    if (!heard(verdict))
        return false;
    QStringList echoed;
    for (qsizetype at = from; at < next_; ++at) {
        if (lines_[at].startsWith(QLatin1String("key: ")))
            echoed << lines_[at].mid(5);
    }
    QStringList expected;
    for (const QString& key : keys)
        expected << key.toLower();
    expected << QStringLiteral("return");
    return spokenSince(from).isEmpty() && echoed == expected;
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

    // Each key is heard once, as Orca echoes it: the screen says nothing of it.
    rig.queueQuestion(1, 2);
    QVERIFY2(eachKeyHeardOnce({"3", "space", "4"},
                              [] { return QStringLiteral("正解！ 得点 1問 たして 3 かけて 2"); }),
             qPrintable(sinceLastFound()));
    QCOMPARE(b.Label6->text(), QStringLiteral("|"));

    QVERIFY2(eachKeyHeardOnce({"5"}, [] { return QStringLiteral("間違い"); }),
             qPrintable(sinceLastFound()));

    QTest::mouseClick(b.Com, Qt::LeftButton);
    QVERIFY_HEARD(QStringLiteral("Time Over 得点 1問"));
    for (const QString& line : std::as_const(lines_))
        QVERIFY2(!line.contains(QStringLiteral("percent")) && !line.contains(QStringLiteral("...")),
                 qPrintable(line));
}

void TestBattleOrca::practiceQuestion() {
    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.host.draws = {DrawFor(5, 0, 44)}; // 3 and 3
    p.Timer1->stop();
    p.show();
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QVERIFY_HEARD(QStringLiteral("練習 範囲 1から9 3"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("2"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("1"));
    rig.ticksAlone(1);
    QVERIFY_HEARD(QStringLiteral("たして 6 かけて 9"));
    QVERIFY2(eachKeyHeardOnce(
                 {"3", "space", "3"},
                 [&rig] { return QStringLiteral("正解！ できた問題 1/20問 ") + rig.question(); }),
             qPrintable(sinceLastFound()));
    QCOMPARE(p.run().answered(), 1);

    const PracticePair pair = p.run().current();
    QVERIFY2(eachKeyHeardOnce(
                 {"1"},
                 [&pair] {
                     return QStringLiteral("間違い 正解は %1と%2").arg(pair.first).arg(pair.second);
                 }),
             qPrintable(sinceLastFound()));

    // The end is said once, with the focus on 閉じる.
    const qsizetype ending = mark();
    QTest::mouseClick(p.Com, Qt::LeftButton);
    QVERIFY_HEARD(QStringLiteral("閉じる push button"));
    // 3 and 3 answered at once is known; the pair answered wrong is not.
    const QString end =
        QStringLiteral("中止 答えた問題　1 問 復習したペア　0 組・今回覚えたペア　1 組 "
                       "覚えた 1 組・復習 0 組・まだ 1 組・未出題 43 組");
    QVERIFY_HEARD(end);
    // A line said after it comes after any other Orca had to say of the end.
    Speaker after(p);
    after.say(QStringLiteral("以上"));
    QVERIFY_HEARD(QStringLiteral("以上"));
    const QStringList spoken = spokenSince(ending);
    QVERIFY2(spoken.size() == 2 && spoken.count(QStringLiteral("speak: ") + end + '.') == 1,
             qPrintable(spoken.join('\n')));
}

// 成績 with a small history: the heading with the window, the figures with the drop-down that
// has the focus, three cells of the map, a change of range, and the figures again at Orca's
// where-am-I.
void TestBattleOrca::historyScreen() {
    testing::SmallHistoryScreen screen;
    QVERIFY(screen.written);
    History& history = screen.history;
    QVERIFY(testing::ShowActive(history));
    QVERIFY_HEARD(QStringLiteral("成績 dialog ノーマル 1分モード　範囲 1から9"));
    QVERIFY_HEARD(QStringLiteral("範囲 combo box"));
    QVERIFY_HEARD(QStringLiteral("1から9 ") + testing::SmallHistoryFigures);

    press(QStringLiteral("Tab"));
    QVERIFY_HEARD(QStringLiteral("ペアごとの時間"));
    press(QStringLiteral("Down"));
    QVERIFY_HEARD(QStringLiteral("1と1 たして 2 かけて 1、0 回、未出題"));
    press(QStringLiteral("Down"));
    QVERIFY_HEARD(QStringLiteral("1と2 たして 3 かけて 2、1 回、中央値 2.5 秒、誤答 0、まだ、"
                                 "次の復習 2026年12月5日"));
    press(QStringLiteral("Right"));
    QVERIFY_HEARD(
        QStringLiteral("2と2 たして 4 かけて 4、1 回、中央値 4.0 秒、誤答 1、まだ、前回誤答、"
                       "次の復習 2026年12月3日"));

    press(QStringLiteral("shift+Tab"));
    QVERIFY_HEARD(QStringLiteral("範囲 combo box"));
    press(QStringLiteral("Down"));
    QVERIFY_HEARD(QStringLiteral("ノーマル 1分モード　範囲 0から10 ") + testing::ZeroToTenFigures);
    QCOMPARE(history.range(), 2);
    // Orca's where-am-I under its desktop layout.
    press(QStringLiteral("KP_Enter"));
    QVERIFY_HEARD(QStringLiteral("0から10 ") + testing::ZeroToTenFigures);
}

// The records list says the row it is on as it takes the focus, and again at Up on rank 1.
void TestBattleOrca::recordsList() {
    GameState state = testing::OneRecord();
    Records viewer(state, nullptr);
    viewer.Refres(10, 10);
    QVERIFY(testing::ShowActive(viewer));
    QVERIFY_HEARD(QStringLiteral("ノーマル 1分モードの記録"));
    viewer.List1->setFocus(Qt::TabFocusReason);
    QVERIFY_HEARD(QStringLiteral("1位 abcd 25問 1から9"));
    press(QStringLiteral("Up"));
    QVERIFY_HEARD(QStringLiteral("1位 abcd 25問 1から9"));
}

QTEST_MAIN(TestBattleOrca)
#include "tst_battle_orca.moc"
