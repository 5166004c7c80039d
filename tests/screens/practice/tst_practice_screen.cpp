#include "model/history_file.h"
#include "model/history_summary.h"
#include "screens/battle/battle_rig.h"
#include "screens/battle/live_label.h"
#include "screens/battle/picture_box.h"
#include "screens/battle/question.h"
#include "screens/history/history.h"
#include "screens/history/history_rig.h"
#include "screens/history/pair_map.h"
#include "screens/label_button.h"
#include "screens/look.h"
#include "screens/practice/practice.h"
#include "screens/practice/practice_rig.h"
#include "support/test_files.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// The start time expected in the practice rows; a run's rows carry the same stamp, whichever
// question they are for.
const QString Stamp = QStringLiteral("2026-12-20T09:41:07+09:00");

// The accessible name of a widget. A widget without an interface gives a marker text, so a
// comparison with an expected reading fails legibly instead of crashing on a null pointer.
QString Read(QWidget* widget) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    return reader ? reader->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// A history for the screen: a Normal run on range 1..9 with 3 and 4 fast twice on one day,
// 2 and 9 slow: neither known.
QByteArray Fixture() {
    // The header ends with its own line break, so rows follow it directly. The four rows are one
    // run: 3 and 4 right twice in 2.0 and 2.3 seconds, 2 and 9 right after one wrong answer in 8.0
    // seconds, and 5 and 5 ended by the time limit.
    return QByteArray(HistoryHeader) +
           "2026-12-01T20:00:00+09:00,normal,1,1,1,7,12,3,4,20,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,2,11,18,2,9,80,1,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,3,7,12,3,4,23,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,4,10,25,5,5,477,0,timeover\r\n";
}

// A history on range 1..9 over three weeks, looked at on 20 December (the scripted clock):
// 3 and 5 due (Easy on the 1st: R 0.8346), 2 and 4 due (Good on the 10th and 11th: R 0.8878),
// 4 and 4 known (Good on the 12th and 13th), 1 and 1 known (Easy on the 15th), 2 and 3 and
// 1 and 2 not yet known (wrong on the 16th; Good once on the 19th); the other 39 new.
QByteArray DaysFixture() {
    QByteArray lines = HistoryHeader;
    const auto on = [&lines](int day, int first, int second, int tenths, int wrong) {
        lines +=
            QStringLiteral("2026-12-%1T19:00:00+09:00,practice,0,1,1,%2,%3,%4,%5,%6,%7,right\r\n")
                .arg(day, 2, 10, QLatin1Char('0'))
                .arg(first + second)
                .arg(first * second)
                .arg(first)
                .arg(second)
                .arg(tenths)
                .arg(wrong)
                .toLatin1();
    };
    on(1, 3, 5, 15, 0);
    on(10, 2, 4, 20, 0);
    on(11, 2, 4, 20, 0);
    on(12, 4, 4, 25, 0);
    on(13, 4, 4, 25, 0);
    on(15, 1, 1, 15, 0);
    on(16, 2, 3, 40, 1);
    on(19, 1, 2, 20, 0);
    return lines;
}

const MapCell& CellOf(const std::vector<MapCell>& cells, int first, int second) {
    return *std::find_if(cells.begin(), cells.end(), [&](const MapCell& cell) {
        return cell.first == first && cell.second == second;
    });
}

} // namespace

class TestPracticeScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void window();
    void laidOutAsTheQuizScreen_data();
    void laidOutAsTheQuizScreen();
    void countDownAndQuestions();
    void keysAsInABattle_data();
    void keysAsInABattle();
    void typedKeysReachTheRun();
    void wrongAnswerShowsTheRightOne();
    void tenMinutesEndTheRun();
    void endings_data();
    void endings();
    void comPressesAsAButton_data();
    void comPressesAsAButton();
    void readsAsTheQuizScreen();
    void playedFromTheHistoryScreen();
    void dueReviewsFromTheHistoryScreen();
    void failedAppendIsSaidOnTheHistoryScreen();

private:
    // A quiz screen and a practice window that the tables share: windows come slowly on
    // Windows.
    std::unique_ptr<BattleRig> quiz_;
    // Stays at its first question throughout: the tests that share it type no Return, so no answer
    // is judged.
    std::unique_ptr<PracticeRig> rig_;
    // Top-level windows counted just before a test or table row starts, compared again once it is
    // over.
    qsizetype windows_ = 0;
};

// Both windows must be at a question before the tables use them: keys are ignored in the
// count-down, and Label3 is centred there but left-aligned at a question, which would upset the
// layout comparison.
void TestPracticeScreen::initTestCase() {
    quiz_ = std::make_unique<BattleRig>();
    rig_ = std::make_unique<PracticeRig>();
    quiz_->begin(GameMode::Normal);
    rig_->begin();
}

void TestPracticeScreen::cleanupTestCase() {
    quiz_.reset();
    rig_.reset();
}

// Runs after initTestCase and before each table row, so the shared windows are already in the
// count.
void TestPracticeScreen::init() {
    windows_ = QApplication::topLevelWidgets().size();
}

// The test's local rigs are destroyed by now; a higher count means that a window outlived the test
// that made it.
void TestPracticeScreen::cleanup() {
    QCOMPARE(QApplication::topLevelWidgets().size(), windows_);
}

// Equal minimum and maximum sizes make the window fixed. The loop at the end holds for all
// descendants, so a control added without an object name or an accessible name fails here.
void TestPracticeScreen::window() {
    PracticeRig rig;
    Practice& p = *rig.practice;
    QCOMPARE(p.objectName(), QStringLiteral("Practice"));
    QCOMPARE(p.windowTitle(), QStringLiteral("Sorobina - 練習"));
    QCOMPARE(p.size(), QSize(441, 353));
    QCOMPARE(p.minimumSize(), p.maximumSize());
    QVERIFY(!(p.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(BackColor(p), QColor(192, 192, 255));
    QCOMPARE(p.Timer1->objectName(), QStringLiteral("Timer1"));
    QCOMPARE(p.Timer1->timerType(), Qt::PreciseTimer);
    // Focus given to the window itself lands on the key strip, which takes the answer's keys.
    QCOMPARE(p.focusProxy(), p.Comm);
    // With an input method on, a Japanese layout could deliver composed text in place of single
    // key presses.
    QVERIFY(!p.Comm->testAttribute(Qt::WA_InputMethodEnabled));
    for (QWidget* widget : p.findChildren<QWidget*>()) {
        QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
        QVERIFY2(!Read(widget).isEmpty(), qPrintable(widget->objectName()));
    }
}

void TestPracticeScreen::laidOutAsTheQuizScreen_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"Label2", "Label7", "Label8", "Label3", "Label6", "Label4", "Label5", "Comm", "Com"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each control where the quiz screen has it, in its size, font, colours and border.
void TestPracticeScreen::laidOutAsTheQuizScreen() {
    QFETCH(QString, name);
    // Controls are paired by object name, so one that is missing or renamed on either screen fails
    // the check for null below.
    auto* mine = rig_->practice->findChild<QWidget*>(name);
    auto* theirs = quiz_->battle.findChild<QWidget*>(name);
    QVERIFY(mine && theirs);
    // The practice control may be of a class derived from the quiz screen's, but not of an
    // unrelated one.
    QVERIFY(mine->inherits(theirs->metaObject()->className()));
    QCOMPARE(mine->geometry(), theirs->geometry());
    QCOMPARE(mine->font(), theirs->font());
    QCOMPARE(BackColor(*mine), BackColor(*theirs));
    QCOMPARE(mine->palette().color(QPalette::WindowText),
             theirs->palette().color(QPalette::WindowText));
    if (auto* label = qobject_cast<QLabel*>(mine)) {
        QCOMPARE(label->frameShape(), static_cast<QLabel*>(theirs)->frameShape());
        QCOMPARE(label->alignment(), static_cast<QLabel*>(theirs)->alignment());
    }
    QCOMPARE(mine->accessibleName(), theirs->accessibleName());
}

// Plays a whole run: three ticks of count-down, twenty questions, then the end. The first question
// is fixed by a draw; the later ones are answered from the pair the run holds.
void TestPracticeScreen::countDownAndQuestions() {
    PracticeRig rig;
    Practice& p = *rig.practice;
    QCOMPARE(p.Label2->text(), QStringLiteral("練習 範囲 1...9"));
    QCOMPARE(p.Label3->text(), QStringLiteral("3"));
    QCOMPARE(p.Label3->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(p.Label8->text(), QStringLiteral("0/20問"));
    QCOMPARE(p.Label6->text(), QStringLiteral("|"));
    QCOMPARE(p.Com->text(), QStringLiteral("中止"));
    QCOMPARE(p.Com->focusPolicy(), Qt::NoFocus);
    // A tick is a second during the count-down; at the first question the interval drops to 100 ms
    // and a tick becomes a tenth of a second.
    QCOMPARE(p.Timer1->interval(), 1000);
    QVERIFY(p.Timer1->isActive());

    // Keys count for nothing in the count-down, not even a beep.
    rig.type(QStringLiteral("3 4\r"));
    QCOMPARE(p.Label6->text(), QStringLiteral("|"));
    QCOMPARE(rig.host.beeps, 0);
    rig.ticks(1);
    QCOMPARE(p.Label3->text(), QStringLiteral("2"));
    rig.ticks(1);
    QCOMPARE(p.Label3->text(), QStringLiteral("1"));
    QCOMPARE(rig.host.beeps, 0);
    rig.host.draws = {DrawFor(5, 0, 44)}; // the sixth new pair of 1..9: 3 and 3
    rig.ticks(1);
    QCOMPARE(p.run().question(), 1);
    QCOMPARE(p.Label3->text(), QStringLiteral("たして 6 かけて 9"));
    QCOMPARE(p.Label3->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(p.Label5->text(), QStringLiteral("0.0 秒"));
    QCOMPARE(p.Timer1->interval(), 100);
    // The beep belongs to the question being shown; the steps 3, 2 and 1 are silent.
    QCOMPARE(rig.host.beeps, 1);

    // The seconds of the question count up by the tenth.
    rig.ticks(23);
    // 23 ticks of a tenth give 2.3 seconds, and the same 23 is the time in this question's history
    // row below.
    QCOMPARE(p.Label5->text(), QStringLiteral("2.3 秒"));
    rig.type(QStringLiteral("3 3\r"));
    QCOMPARE(p.Label7->text(), QStringLiteral("正解！"));
    QCOMPARE(p.Label8->text(), QStringLiteral("1/20問"));
    QCOMPARE(p.Label6->text(), QStringLiteral("|"));
    QCOMPARE(p.run().question(), 2);
    QCOMPARE(p.Label3->text(), rig.question());
    // The clock starts again from zero for the next question, as times are kept for each question
    // separately.
    QCOMPARE(p.Label5->text(), QStringLiteral("0.0 秒"));
    QCOMPARE(rig.host.beeps, 2);
    // The verdict stays until the next key.
    rig.ticks(12);
    QCOMPARE(p.Label7->text(), QStringLiteral("正解！"));
    QCOMPARE(p.Label5->text(), QStringLiteral("1.2 秒"));
    rig.type(QStringLiteral("1"));
    QCOMPARE(p.Label7->text(), QString());

    // All twenty: the end shows, the rows are written.
    rig.type(QStringLiteral("\x1b"));
    // The Escape above clears the 1 typed before it; left in the line, it would stand in front of
    // the right answer and spoil it. Each pass then answers one question until the twentieth ends
    // the run.
    while (!p.ended()) {
        rig.ticks(4);
        rig.type(rig.rightAnswer());
    }
    QCOMPARE(p.run().answered(), 20);
    QCOMPARE(p.Label8->text(), QStringLiteral("20/20問"));
    QCOMPARE(p.Label3->text(), QStringLiteral("練習おわり"));
    QVERIFY(!p.Timer1->isActive());
    // A beep for each question shown, none after the last.
    QCOMPARE(rig.host.beeps, 20);
    const QByteArray lines = rig.history();
    // One line break for the header and one for each of the twenty rows.
    QCOMPARE(lines.count("\r\n"), 21);
    // From the question number on, the row reads: question 1, sum 6, product 9, the pair 3 and 3,
    // 23 tenths, no wrong answers, ended by a right one.
    QVERIFY(lines.startsWith(QByteArray(HistoryHeader) + Stamp.toLatin1() +
                             ",practice,0,1,1,6,9,3,3,23,0,right\r\n"));
    // A tick after the end changes nothing.
    rig.ticks(5);
    QCOMPARE(p.Label3->text(), QStringLiteral("練習おわり"));
}

void TestPracticeScreen::keysAsInABattle_data() {
    QTest::addColumn<QString>("keys");
    // The rows with nine digits before a further key try what a full answer line does with digits,
    // separators, control keys and the clearing keys.
    for (const char* keys : {"1234",
                             "3 4",
                             "3&4",
                             "3,4",
                             "3.4",
                             "3_4",
                             " ",
                             "3 4,",
                             "-.",
                             "-3 -4",
                             "3-",
                             "--",
                             "-0",
                             "3 -0",
                             "0123456789",
                             "005",
                             "3 05",
                             "3 005",
                             "0 5",
                             "12\b",
                             "12/",
                             "3 \b4",
                             "\b",
                             "/",
                             "-3 4\x1b",
                             "\x1b",
                             "3a+*Z4",
                             "3\t\x01\x1f",
                             "-1234 567",
                             "1234567890",
                             "12345678 -.a0",
                             "123456789\t\x01",
                             "123456789\b",
                             "123456789/",
                             "123456789\x1b",
                             "99999999 1"})
        QTest::newRow(keys) << QString::fromLatin1(keys);
    // Given as UTF-16 because fromLatin1 would turn each byte of a UTF-8 é into a character of its
    // own.
    QTest::newRow("negative code") << QString::fromUtf16(u"3é4");
    QTest::newRow("full: negative code") << QString::fromUtf16(u"123456789é");
}

// The same keys make the same answer line and the same beeps as on the quiz screen.
void TestPracticeScreen::keysAsInABattle() {
    QFETCH(QString, keys);
    // Escape empties both lines without a beep; no key here answers the question on either.
    BattleRig& quiz = *quiz_;
    PracticeRig& rig = *rig_;
    quiz.type(QStringLiteral("\x1b"));
    rig.type(QStringLiteral("\x1b"));
    // The shared hosts have beeped since their windows began, so only the difference across this
    // row's keys is compared.
    const int quizBefore = quiz.host.beeps;
    quiz.type(keys);

    // A verdict put there by hand, since no question is answered here. It must be gone after the
    // keys, even where they leave the answer line as it was, such as Backspace on an empty line.
    rig.practice->Label7->setText(QStringLiteral("正解！"));
    const int before = rig.host.beeps;
    rig.type(keys);
    QCOMPARE(rig.practice->Label6->text(), quiz.battle.Label6->text());
    QCOMPARE(rig.host.beeps - before, quiz.host.beeps - quizBefore);
    QCOMPARE(rig.practice->Label7->text(), QString());
    // Still the first question, which the next row relies on as its starting point.
    QCOMPARE(rig.practice->run().question(), 1);
}

// Sends real key events to the strip, where the rig's type() calls the key handler directly; this
// covers the way from the widget to the run.
void TestPracticeScreen::typedKeysReachTheRun() {
    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.begin();
    // No draw is scripted, so the pair can be any of the range and the expected texts are built
    // from it.
    const PracticePair pair = p.run().current();
    // The Tab must neither move the focus nor enter the answer; the space after it becomes the
    // separator, so a first number of 5 shows as 5と|.
    QTest::keyClicks(p.Comm, QString::number(pair.first) + QStringLiteral("\t "));
    QCOMPARE(p.Label6->text(), QString::number(pair.first) + QStringLiteral("と|"));
    QCOMPARE(p.focusWidget(), p.Comm);
    // Escape belongs to the answer: it clears it and leaves the window open.
    QTest::keyClick(p.Comm, Qt::Key_Escape);
    QCOMPARE(p.Label6->text(), QStringLiteral("|"));
    // A QDialog rejects on an Escape that reaches it, so the strip has to keep the key to itself.
    QVERIFY(!p.ended());
    QTest::keyClicks(p.Comm, QStringLiteral("%1 %2").arg(pair.first).arg(pair.second));
    QTest::keyClick(p.Comm, Qt::Key_Return);
    QCOMPARE(p.Label7->text(), QStringLiteral("正解！"));
    QCOMPARE(p.run().answered(), 1);
}

// A wrong answer does not finish the question: it shows the right pair for a while, then asks the
// same one again, with the time and the wrong answer kept for its row.
void TestPracticeScreen::wrongAnswerShowsTheRightOne() {
    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.host.draws = {DrawFor(5, 0, 44)}; // 3 and 3
    rig.begin();
    rig.ticks(8);
    rig.type(QStringLiteral("1 5\r"));
    QCOMPARE(p.Label7->text(), QStringLiteral("間違い..."));
    QCOMPARE(p.Label3->text(), QStringLiteral("正解は 3と3"));
    QCOMPARE(p.Label6->text(), QStringLiteral("|"));
    const int beeps = rig.host.beeps;
    // Keys are ignored while it shows, without a beep; the clock goes on.
    for (int i = 1; i < PracticeShowTenths; ++i) {
        // The loop stops one tick short of the full show time. The keys typed at each step include
        // the right answer and a letter, so a key let through would change the question, the line
        // or the beeps.
        rig.ticks(1);
        rig.type(QStringLiteral("3 3\ra"));
        QCOMPARE(p.Label3->text(), QStringLiteral("正解は 3と3"));
    }
    QCOMPARE(p.Label6->text(), QStringLiteral("|"));
    QCOMPARE(p.Label7->text(), QStringLiteral("間違い..."));
    QCOMPARE(rig.host.beeps, beeps);
    QCOMPARE(p.run().answered(), 0);
    // After 1.5 s the same question again.
    rig.ticks(1);
    QCOMPARE(p.Label3->text(), QStringLiteral("たして 6 かけて 9"));
    // The clock ran on while the right pair was shown: 8 ticks before the answer and 15 of showing
    // make 23 tenths.
    QCOMPARE(p.Label5->text(), QStringLiteral("2.3 秒"));
    QCOMPARE(p.run().question(), 1);
    rig.type(QStringLiteral("3 3\r"));
    QCOMPARE(p.Label7->text(), QStringLiteral("正解！"));
    QCOMPARE(p.run().question(), 2);
    // The one further beep comes with question 2; showing the same question again made none.
    QCOMPARE(rig.host.beeps, beeps + 1);
    // The rows are written when the run ends, so it is stopped before the file is read. The file
    // is searched rather than compared whole because the unfinished second question, whose pair is
    // not fixed, has a row too.
    p.ComClick();
    QVERIFY(rig.history().contains(Stamp.toLatin1() + ",practice,0,1,1,6,9,3,3,23,1,right\r\n"));
}

// The limit is 6000 tenths on one question: 5999 ticks show 599.9 seconds with the run still
// going, and the next tick ends it, with the question written as abandoned.
void TestPracticeScreen::tenMinutesEndTheRun() {
    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.host.draws = {DrawFor(5, 0, 44)};
    rig.begin();
    rig.ticks(PracticeTimeLimit - 1);
    QVERIFY(!p.ended());
    QCOMPARE(p.Label5->text(), QStringLiteral("599.9 秒"));
    rig.ticks(1);
    QVERIFY(p.ended());
    QCOMPARE(p.Label3->text(), QStringLiteral("中止"));
    QCOMPARE(rig.history(), QByteArray(HistoryHeader) + Stamp.toLatin1() +
                                ",practice,0,1,1,6,9,3,3,6000,0,abandoned\r\n");
}

void TestPracticeScreen::endings_data() {
    QTest::addColumn<int>("how");   // 0: 中止, 1: the close box, 2: the host closes it unattended
    QTest::addColumn<int>("ticks"); // before it
    QTest::addColumn<QString>("answer"); // typed 11 ticks after the count-down
    QTest::addColumn<QByteArray>("rows");
    const QByteArray stamp = Stamp.toLatin1();
    for (int how : {0, 1, 2}) {
        const char* name = how == 0 ? "中止" : how == 1 ? "close box" : "closed unattended";
        QTest::addRow("%s in the count-down", name) << how << 2 << QString() << QByteArray();
        QTest::addRow("%s at a question", name)
            << how << 3 + 17 << "3 3\r"
            << QByteArray(HistoryHeader) + stamp + ",practice,0,1,1,6,9,3,3,11,0,right\r\n" +
                   stamp + ",practice,0,1,2,7,12,3,4,6,0,abandoned\r\n";
        QTest::addRow("%s after a wrong answer", name)
            << how << 3 + 13 << "1 5\r"
            << QByteArray(HistoryHeader) + stamp + ",practice,0,1,1,6,9,3,3,13,1,abandoned\r\n";
    }
}

void TestPracticeScreen::endings() {
    QFETCH(int, how);
    QFETCH(int, ticks);
    QFETCH(QString, answer);
    QFETCH(QByteArray, rows);
    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.host.draws = {DrawFor(5, 0, 44), DrawFor(7, 0, 43)}; // 3 and 3, then 3 and 4
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    p.Timer1->stop();
    rig.ticks(std::min(ticks, 3 + 11));
    if (ticks > 3) {
        rig.type(answer);
        rig.ticks(ticks - 3 - 11);
    }
    switch (how) {
    case 0:
        p.ComClick();
        break;
    case 1:
        QVERIFY(!p.close());
        break;
    default:
        p.reject();
        break;
    }
    QVERIFY(p.ended());
    QCOMPARE(rig.history(), rows.isEmpty() ? QByteArray("(cannot be read)") : rows);
    QCOMPARE(p.Label3->text(), QStringLiteral("中止"));
    QCOMPARE(p.Label7->text(), QString());
    QVERIFY(!p.Timer1->isActive());
    if (how == 2) {
        QVERIFY(!p.isVisible());
        QCOMPARE(p.result(), int(QDialog::Rejected));
        return;
    }
    // The end stays on show, 閉じる focused; Return on it closes the window.
    QVERIFY(p.isVisible());
    QVERIFY(p.Label9->isVisible());
    QVERIFY(!p.Label6->isVisible());
    // 3 and 3 right in 1.1 seconds: known at once; answered wrong, not yet known.
    const int answered = answer == "3 3\r" ? 1 : 0;
    const int asked = ticks > 3 ? 1 : 0;
    QCOMPARE(p.Label9->text(),
             QStringLiteral("答えた問題　%1 問\n復習したペア　0 組・今回覚えたペア　%1 組\n"
                            "覚えた %1 組・復習 0 組・まだ %2 組・未出題 %3 組")
                 .arg(answered)
                 .arg(asked - answered)
                 .arg(ticks > 3 ? 44 : 45));
    QCOMPARE(p.Com->text(), QStringLiteral("閉じる"));
    QCOMPARE(p.focusWidget(), p.Com);
    rig.type(QStringLiteral("3 3\r"));
    QCOMPARE(p.run().answered(), answered);
    // Written once, whatever comes after.
    p.ComClick();
    QVERIFY(!p.isVisible());
    QCOMPARE(p.result(), int(QDialog::Accepted));
    QCOMPARE(rig.history(), rows.isEmpty() ? QByteArray("(cannot be read)") : rows);
}

void TestPracticeScreen::comPressesAsAButton_data() {
    QTest::addColumn<int>("key"); // that closes the window at the end
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Com is a label that acts as a button, so its mouse and key handling is checked by hand: a click
// needs a left press and a left release over it.
void TestPracticeScreen::comPressesAsAButton() {
    QFETCH(int, key);
    PracticeRig rig;
    Practice& p = *rig.practice;
    p.show();
    // The focus border shows in the active window only; the other windows of the suite may
    // hold the activation.
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    p.Timer1->stop();
    rig.begin();
    // Stopped a second time because the ticks of begin() can set the timer going again.
    p.Timer1->stop();
    // A right-button click, or a press that leaves before the release, is no click.
    QTest::mouseClick(p.Com, Qt::RightButton);
    QTest::mousePress(p.Com, Qt::LeftButton);
    // Released outside the label, which cancels the press.
    QTest::mouseRelease(p.Com, Qt::LeftButton, {}, QPoint(-10, -10));
    QVERIFY(!p.ended());
    // Pressed and released over it by the left button: the right one's release counts for
    // nothing.
    QTest::mousePress(p.Com, Qt::LeftButton);
    QTest::mouseRelease(p.Com, Qt::RightButton);
    QVERIFY(!p.ended());
    QTest::mouseRelease(p.Com, Qt::LeftButton);
    QVERIFY(p.ended());
    QCOMPARE(p.focusWidget(), p.Com);
    // The thicker line is the focus border, now that 閉じる holds the focus.
    QCOMPARE(p.Com->lineWidth(), 2);
    // A letter must not press the button, though the button has the focus.
    QTest::keyClick(p.Com, Qt::Key_A);
    QVERIFY(p.isVisible());
    QTest::keyClick(p.Com, Qt::Key(key));
    QVERIFY(!p.isVisible());
    QCOMPARE(p.result(), int(QDialog::Accepted));
}

void TestPracticeScreen::readsAsTheQuizScreen() {
    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.host.draws = {DrawFor(5, 0, 44)};
    rig.begin();
    rig.ticks(12);
    rig.type(QStringLiteral("3 "));
    QCOMPARE(Read(p.Label2), QStringLiteral("モード 練習 範囲 1から9"));
    QCOMPARE(Read(p.Label3), QStringLiteral("問題 たして 6 かけて 9"));
    QCOMPARE(Read(p.Label6), QStringLiteral("答え 3と"));
    QCOMPARE(Read(p.Label8), QStringLiteral("できた問題 0/20問"));
    QCOMPARE(Read(p.Label5), QStringLiteral("時間 1.2 秒"));
    QCOMPARE(QAccessible::queryAccessibleInterface(p.Com)->role(), QAccessible::Button);
    QCOMPARE(Read(p.Com), QStringLiteral("中止"));
    rig.type(QStringLiteral("5\r"));
    QCOMPARE(Read(p.Label7), QStringLiteral("判定 間違い"));
    QCOMPARE(Read(p.Label3), QStringLiteral("問題 正解は 3と3"));
    // A screen reader's press on the button is a click.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(p.Com);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(p.ended());
    QCOMPARE(Read(p.Com), QStringLiteral("閉じる"));
    QCOMPARE(button->text(QAccessible::Description),
             QStringLiteral("中止 ") +
                 p.Label9->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    QVERIFY(Read(p.Label9).startsWith(QStringLiteral("結果 答えた問題　0 問")));
}

// A practice run played from the history screen: its rows are appended byte for byte, the
// records and settings files are left alone, and the screen shows the new states.
void TestPracticeScreen::playedFromTheHistoryScreen() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    state.battle.Phase = BattlePhase::Idle;
    state.battle.First = 6;
    state.battle.Second = 2;
    state.battle.PrevFirst = 1;
    state.battle.PrevSecond = 8;
    state.records.at(GameMode::Normal, 1, 20).Score = 2;
    const QString historyPath = rig.historyPath();
    QVERIFY(Put(historyPath, Fixture()));
    const QByteArray records(1620, '\x07');
    const QByteArray settings = "normal=1\r\nsurvival=2\r\ncontest=1\r\nrange=1\r\ntemp=>>\r\n";
    QVERIFY(Put(work.filePath(QStringLiteral("Sorobina.dat")), records));
    QVERIFY(Put(work.filePath(QStringLiteral("Sorobina.ini")), settings));
    const GameState before = state;

    History history(host, state, GameMode::Normal, 1, nullptr);
    QCOMPARE(history.Label3->text(),
             QStringLiteral("対局 1 回\n問題 3 問\n覚えた 0・復習 0\nまだ 2・未出題 43"));
    QCOMPARE(history.Renshu->text(), QStringLiteral("苦手を練習"));
    QCOMPARE(history.Renshu->geometry(), QRect(160, 360, 137, 33));
    QCOMPARE(history.Renshu->font(), history.Closer->font());
    QCOMPARE(history.Notes->geometry().right(), 152);

    // The pair answered wrong first at 3 comes back at 5, before the review of that place.
    QByteArray expected;
    std::pair<std::int16_t, std::int16_t> wrongPair;
    int knownAtEnd = 0;
    host.modalScreens.push_back([&](QWidget& screen) {
        auto* practice = qobject_cast<Practice*>(&screen);
        QVERIFY(practice);
        QCOMPARE(practice->parentWidget(), &history);
        QCOMPARE(practice->Label2->text(), QStringLiteral("練習 範囲 1...9"));
        for (int i = 0; i < 3; ++i)
            practice->Timer1Tick();
        for (int q = 1; q <= 20; ++q) {
            const PracticePair pair = practice->run().current();
            const int tenths = 5 + q;
            for (int i = 0; i < tenths; ++i)
                practice->Timer1Tick();
            const bool wrong = q == 3;
            if (wrong) {
                for (QChar c : QStringLiteral("1 1\r"))
                    practice->CommKeyPress(CodeOf(c));
                for (int i = 0; i < PracticeShowTenths; ++i)
                    practice->Timer1Tick();
            }
            for (QChar c : QStringLiteral("%1 %2\r").arg(pair.first).arg(pair.second))
                practice->CommKeyPress(CodeOf(c));
            expected += HistoryLine({QByteArray("2026-12-20T09:41:07+09:00"), GameMode::Normal,
                                     true, 0, 1, q, std::int16_t(pair.first + pair.second),
                                     std::int16_t(pair.first * pair.second), pair.first,
                                     pair.second, tenths + (wrong ? PracticeShowTenths : 0),
                                     wrong ? 1 : 0, QuestionEnd::Right});
            if (q == 3)
                wrongPair = {pair.first, pair.second};
            if (q == 5)
                QCOMPARE((std::pair{pair.first, pair.second}), wrongPair);
        }
        QVERIFY(practice->ended());
        QCOMPARE(practice->focusWidget(), practice->Com);
        knownAtEnd = practice->run().Counts().known;
        practice->ComClick();
    });
    history.Renshu->click();
    QCOMPARE(host.journal.count(QStringLiteral("modal Practice")), 1);

    QCOMPARE(Contents(historyPath), Fixture() + expected);
    QCOMPARE(Contents(work.filePath(QStringLiteral("Sorobina.dat"))), records);
    QCOMPARE(Contents(work.filePath(QStringLiteral("Sorobina.ini"))), settings);
    for (const QString& call : host.journal)
        QVERIFY2(!call.contains(QStringLiteral("Sorobina.dat")) &&
                     !call.contains(QStringLiteral("Sorobina.ini")),
                 qPrintable(call));
    QCOMPARE(Entries(work.path()),
             (QStringList{QLatin1String(HistoryFileName), QStringLiteral("Sorobina.dat"),
                          QStringLiteral("Sorobina.ini")}));
    // Nothing of a battle's changed: its pair carried into the next run, its table, its state.
    QCOMPARE(state.battle.First, before.battle.First);
    QCOMPARE(state.battle.Second, before.battle.Second);
    QCOMPARE(state.battle.PrevFirst, before.battle.PrevFirst);
    QCOMPARE(state.battle.PrevSecond, before.battle.PrevSecond);
    QCOMPARE(state.battle.Phase, before.battle.Phase);
    QVERIFY(state.records == before.records);
    QCOMPARE(state.settings.RangeIndex, before.settings.RangeIndex);

    // The screen read the file again: the practice is in the map and the counts, not in the
    // plot of the list.
    QCOMPARE(history.points.size(), std::size_t{1});
    QCOMPARE(history.classes.known, knownAtEnd);
    QVERIFY(history.classes.known > 1);
    QCOMPARE(history.Label3->text(),
             QStringLiteral("対局 1 回\n問題 23 問\n覚えた %1・復習 0\nまだ %2・未出題 %3")
                 .arg(history.classes.known)
                 .arg(history.classes.notYetKnown)
                 .arg(history.classes.fresh));
    QCOMPARE(history.Label4->text(), QString());
}

// The states of a history over days on the history screen, and a practice run from it that
// reviews the due pair of lowest recall at question 5.
void TestPracticeScreen::dueReviewsFromTheHistoryScreen() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    QVERIFY(Put(rig.historyPath(), DaysFixture()));

    History history(host, state, GameMode::Normal, 1, nullptr);
    QCOMPARE(history.Label3->text(),
             QStringLiteral("対局 0 回\n問題 8 問\n覚えた 2・復習 2\nまだ 2・未出題 39"));
    QVERIFY(history.Label6->isVisibleTo(&history));
    QCOMPARE(history.Label6->text(), QStringLiteral("今日の復習 2 組"));
    // Beside 苦手を練習, at its left, and the notes below it.
    QCOMPARE(history.Label6->geometry().center().y(), history.Renshu->geometry().center().y());
    QVERIFY(history.Label6->geometry().right() < history.Renshu->geometry().left());
    QCOMPARE(history.Renshu->accessibleDescription(), QStringLiteral("今日の復習 2 組"));
    QCOMPARE(CellOf(history.cells, 3, 5).state, PairClass::Due);
    QCOMPARE(CellOf(history.cells, 2, 4).state, PairClass::Due);
    QCOMPARE(CellOf(history.cells, 4, 4).state, PairClass::Known);
    QCOMPARE(CellOf(history.cells, 1, 1).state, PairClass::Known);
    QCOMPARE(CellOf(history.cells, 2, 3).state, PairClass::NotYetKnown);
    QCOMPARE(CellOf(history.cells, 1, 2).state, PairClass::NotYetKnown);
    QCOMPARE(CellOf(history.cells, 5, 5).state, PairClass::New);
    // The next review: the last asking's day and S rounded up, 9 days after the 1st, 8 after
    // the 11th and the 13th, 9 after the 15th.
    QCOMPARE(PairMap::CellText(CellOf(history.cells, 3, 5)),
             QStringLiteral(
                 "たして 8 かけて 15 → 3と5: 1 回、中央値 1.5 秒、誤答 0、次の復習 2026-12-10"));
    QCOMPARE(PairMap::CellText(CellOf(history.cells, 2, 4)).right(10),
             QStringLiteral("2026-12-19"));
    QCOMPARE(PairMap::CellText(CellOf(history.cells, 4, 4)).right(10),
             QStringLiteral("2026-12-21"));
    QCOMPARE(PairMap::CellText(CellOf(history.cells, 1, 1)).right(10),
             QStringLiteral("2026-12-24"));
    QVERIFY(history.Map1->accessibleDescription().contains(QStringLiteral("復習 2 組")));

    // Every draw the first of its choice: 1, 2 and 3 take pairs not yet known or due in the
    // map's order (1 and 2; 2 and 3; 2 and 4, as 1 and 2 is known after its answer), 4 a new
    // one, 5 the due pair of the lowest recall, 3 and 5.
    host.draws.assign(40, 0.0f);
    std::vector<std::pair<int, int>> asked;
    QString summary;
    host.modalScreens.push_back([&](QWidget& screen) {
        auto& practice = static_cast<Practice&>(screen);
        for (int i = 0; i < 3; ++i)
            practice.Timer1Tick();
        for (int q = 1; q <= PracticeQuestions; ++q) {
            const PracticePair pair = practice.run().current();
            asked.emplace_back(pair.first, pair.second);
            for (int i = 0; i < 12; ++i)
                practice.Timer1Tick();
            for (QChar c : QStringLiteral("%1 %2\r").arg(pair.first).arg(pair.second))
                practice.CommKeyPress(CodeOf(c));
        }
        QVERIFY(practice.ended());
        summary = practice.Label9->text();
        practice.ComClick();
    });
    history.Renshu->click();
    QCOMPARE(asked.size(), std::size_t(PracticeQuestions));
    QCOMPARE(asked[0], (std::pair{1, 2}));
    QCOMPARE(asked[1], (std::pair{2, 3}));
    QCOMPARE(asked[2], (std::pair{2, 4}));
    QCOMPARE(asked[4], (std::pair{3, 5}));
    // Both due pairs reviewed, each answered within 1.5 seconds: known again.
    QVERIFY2(summary.startsWith(QStringLiteral("答えた問題　20 問\n復習したペア　2 組・")),
             qPrintable(summary));
    QCOMPARE(history.classes.due, 0);
    QVERIFY(!history.Label6->isVisibleTo(&history));
    QCOMPARE(history.Renshu->accessibleDescription(), QString());
    QCOMPARE(CellOf(history.cells, 3, 5).state, PairClass::Known);
    QCOMPARE(CellOf(history.cells, 2, 4).state, PairClass::Known);
}

void TestPracticeScreen::failedAppendIsSaidOnTheHistoryScreen() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    // Differs from the range 2 given to the history screen. The message must name -5...5, the
    // range on show, and not the one in the settings.
    state.settings.RangeIndex = 4;
    History history(host, state, GameMode::Survival, 2, nullptr);
    host.failNext(ScriptedHost::Op::AppendFile, QStringLiteral("No space left on device"));
    // The run stops at its first question, so one abandoned row is due. The first click ends the
    // run and tries to write it; the second closes the window.
    host.modalScreens.push_back([](QWidget& screen) {
        auto& practice = static_cast<Practice&>(screen);
        for (int i = 0; i < 3; ++i)
            practice.Timer1Tick();
        practice.ComClick();
        practice.ComClick();
    });
    history.Renshu->click();
    QCOMPARE(history.Label4->text(),
             QStringLiteral("2026-12-20T09:41:07+09:00 に始めた練習 範囲 -5...5 の 1 問を "
                            "Sorobina-history.csv に書けませんでした: No space left on device"));
    // The failure has been told on the screen and must not also wait in the list.
    QVERIFY(state.historyFailures.isEmpty());
}

// Supplies main() with a QApplication. The moc output is included after it because the class with
// Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(TestPracticeScreen)
#include "tst_practice_screen.moc"
