// The practice window as a screen reader hears it: what it is told to speak through the
// bridge to screen readers (with_atspi.sh), and what its key strip reads on request.

#include "../spoken.h"
#include "screens/practice/practice_rig.h"

#include <QAccessible>
#include <QTest>

using namespace sorobina;

namespace {

// The pair that the first draw of a practice run on 1..9 without history turns into 3 and 3.
const float ThreeAndThree = DrawFor(5, 0, 44);

// Counts down to the first question, 3 and 3, with the timer stopped: the test runs the event
// loop, and only its own ticks count.
void BeginAlone(PracticeRig& rig) {
    rig.host.draws = {ThreeAndThree};
    rig.practice->Timer1->stop();
    rig.ticksAlone(3);
    testing::TakeSpoken();
}

// The end's summary, after answered questions each answered at once, which makes its pair
// known.
QString Summary(int answered, int fresh) {
    return QStringLiteral("答えた問題　%1 問 復習したペア　0 組・今回覚えたペア　%1 組 "
                          "覚えた %1 組・復習 0 組・まだ 0 組・未出題 %2 組")
        .arg(answered)
        .arg(fresh);
}

} // namespace

class TestPracticeReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void opensAndCountsDownAloud();
    void typedKeysAreLeftToTheReader_data();
    void typedKeysAreLeftToTheReader();
    void verdictsAreSpoken();
    void wrongAnswerIsSpokenWithTheRightOne();
    void endIsSpoken_data();
    void endIsSpoken();
    void lastAnswerIsSpokenWithTheEnd();
    void stripReadsTheScreenOnRequest_data();
    void stripReadsTheScreenOnRequest();
};

void TestPracticeReader::initTestCase() {
    QVERIFY(testing::RecordSpokenFromNowOn());
}

void TestPracticeReader::init() {
    testing::SpokenLines().clear();
}

void TestPracticeReader::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

// The heading and the count-down's start are said once the window is active, over the screen
// reader's word for the window; then each step, the first question, and no tick after it.
void TestPracticeReader::opensAndCountsDownAloud() {
    SKIP_WITHOUT_READER();
    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.host.draws = {ThreeAndThree};
    p.Timer1->stop();
    p.show();
    QCOMPARE(testing::TakeSpoken(), QStringList());
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QCOMPARE(testing::TakeSpoken(), QStringList{"練習 範囲 1から9 3"});
    QStringList heard;
    for (int i = 0; i < 3; ++i) {
        rig.ticksAlone(1);
        heard << testing::TakeSpoken();
    }
    QCOMPARE(heard, (QStringList{"2", "1", "たして 6 かけて 9"}));
    QCOMPARE(p.focusWidget(), p.Comm);
    // The seconds count up on screen, and are not spoken.
    rig.ticksAlone(600);
    QCOMPARE(p.Label5->text(), QStringLiteral("60.0 秒"));
    QCOMPARE(testing::TakeSpoken(), QStringList());
}

void TestPracticeReader::typedKeysAreLeftToTheReader_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("answer");

    QTest::newRow("digits and separator") << "3 4"
                                          << "答え 3と4";
    QTest::newRow("Backspace, slash") << "12\b/3"
                                      << "答え 3";
    QTest::newRow("Escape") << "12\x1b"
                            << "答え なし";
    QTest::newRow("refused keys") << "\b3-0 -0"
                                  << "答え 30と-";
}

// A screen reader echoes each key as its player has chosen: the window says nothing of it, so
// that a key is heard once. Its where-am-I reads the line as it stands.
void TestPracticeReader::typedKeysAreLeftToTheReader() {
    SKIP_WITHOUT_READER();
    QFETCH(QString, keys);
    QFETCH(QString, answer);

    PracticeRig rig;
    BeginAlone(rig);
    QCOMPARE(testing::TypeAndHear(rig, keys), QStringList(keys.size(), QString()));
    const QString reading =
        QAccessible::queryAccessibleInterface(rig.practice->Comm)->text(QAccessible::Description);
    QVERIFY2(reading.contains(answer), qPrintable(reading));
}

// A right answer is said with the questions done and the next question.
void TestPracticeReader::verdictsAreSpoken() {
    SKIP_WITHOUT_READER();
    PracticeRig rig;
    BeginAlone(rig);
    rig.ticksAlone(12);
    rig.type(QStringLiteral("3 3"));
    testing::TakeSpoken();
    rig.type(QStringLiteral("\r"));
    QCOMPARE(testing::TakeSpoken(),
             QStringList{QStringLiteral("正解！ できた問題 1/20問 ") + rig.question()});
}

// A wrong answer is said with the right one; once that has been on show, the same question
// again, and nothing at the ticks between, nor for the keys they ignore.
void TestPracticeReader::wrongAnswerIsSpokenWithTheRightOne() {
    SKIP_WITHOUT_READER();
    PracticeRig rig;
    BeginAlone(rig);
    rig.type(QStringLiteral("1 5"));
    testing::TakeSpoken();
    rig.type(QStringLiteral("\r"));
    QCOMPARE(testing::TakeSpoken(), QStringList{"間違い 正解は 3と3"});
    QStringList heard;
    for (int tick = 1; tick <= PracticeShowTenths; ++tick) {
        rig.type(QStringLiteral("3"));
        rig.ticksAlone(1);
        for (const QString& line : testing::TakeSpoken())
            heard << QStringLiteral("%1: %2").arg(tick).arg(line);
    }
    QCOMPARE(heard, QStringList{QStringLiteral("%1: たして 6 かけて 9").arg(PracticeShowTenths)});
}

void TestPracticeReader::endIsSpoken_data() {
    QTest::addColumn<int>("how");       // 0: 中止, 1: the close box, 2: ten minutes on a question
    QTest::addColumn<bool>("answered"); // one question first
    QTest::addColumn<QString>("heard");

    QTest::newRow("中止 in the count-down") << 0 << false << "中止 " + Summary(0, 45);
    QTest::newRow("中止 at a question") << 0 << true << "中止 " + Summary(1, 44);
    QTest::newRow("close box") << 1 << true << "中止 " + Summary(1, 44);
    QTest::newRow("ten minutes") << 2 << false << "中止 " + Summary(0, 45);
}

// The end is said with its summary, once: as the description of 閉じる, which takes the focus,
// and not by the window as well.
void TestPracticeReader::endIsSpoken() {
    SKIP_WITHOUT_READER();
    QFETCH(int, how);
    QFETCH(bool, answered);
    QFETCH(QString, heard);

    PracticeRig rig;
    Practice& p = *rig.practice;
    p.Timer1->stop();
    if (how != 0 || answered) {
        BeginAlone(rig);
        if (answered) {
            rig.type(QStringLiteral("3 3\r"));
            testing::TakeSpoken();
        }
    }
    switch (how) {
    case 0:
        p.ComClick();
        break;
    case 1:
        QVERIFY(!p.close());
        break;
    default:
        rig.ticksAlone(PracticeTimeLimit - 1);
        QCOMPARE(testing::TakeSpoken(), QStringList());
        rig.ticksAlone(1);
        break;
    }
    QVERIFY(p.ended());
    QCOMPARE(p.focusWidget(), p.Com);
    QCOMPARE(QAccessible::queryAccessibleInterface(p.Com)->text(QAccessible::Description), heard);
    QCOMPARE(testing::TakeSpoken(), QStringList());
    rig.ticksAlone(5);
    QCOMPARE(testing::TakeSpoken(), QStringList());
}

void TestPracticeReader::lastAnswerIsSpokenWithTheEnd() {
    SKIP_WITHOUT_READER();
    PracticeRig rig;
    Practice& p = *rig.practice;
    BeginAlone(rig);
    for (int q = 1; q < PracticeQuestions; ++q)
        rig.type(rig.rightAnswer());
    rig.type(rig.rightAnswer().chopped(1));
    testing::TakeSpoken();
    rig.type(QStringLiteral("\r"));
    QVERIFY(p.ended());
    // Spoken before the screen reader is told of the focus on 閉じる, which says the end.
    QCOMPARE(testing::SpokenLines(), QStringList{"正解！ できた問題 20/20問"});
    QCOMPARE(QAccessible::queryAccessibleInterface(p.Com)->text(QAccessible::Description),
             QStringLiteral("練習おわり ") +
                 p.Label9->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    QVERIFY(p.Label9->text().startsWith(QStringLiteral("答えた問題　20 問\n")));
}

void TestPracticeReader::stripReadsTheScreenOnRequest_data() {
    QTest::addColumn<int>("countDown");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("reading"); // %1: the question on screen

    QTest::newRow("count-down") << 1 << "" << 0 << "2 答え なし できた問題 0/20問";
    QTest::newRow("typed") << 3 << "3 " << 12 << "%1 答え 3と できた問題 0/20問 経過 1.2 秒";
    QTest::newRow("wrong") << 3 << "1 5\r" << 12
                           << "正解は 3と3 間違い 答え なし できた問題 0/20問 経過 1.2 秒";
    QTest::newRow("right") << 3 << "3 3\r" << 7
                           << "%1 正解！ 答え なし できた問題 1/20問 経過 0.7 秒";
}

// The key strip, which keeps the focus during the run, reads the screen to a screen reader
// that asks, as its where-am-I does, with the seconds of the question.
void TestPracticeReader::stripReadsTheScreenOnRequest() {
    QFETCH(int, countDown);
    QFETCH(QString, keys);
    QFETCH(int, ticks);
    QFETCH(QString, reading);

    PracticeRig rig;
    Practice& p = *rig.practice;
    rig.host.draws = {ThreeAndThree};
    rig.ticks(countDown);
    rig.type(keys);
    rig.ticks(ticks);
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(p.Comm);
    QCOMPARE(strip->text(QAccessible::Name), QStringLiteral("答えの入力"));
    QCOMPARE(strip->text(QAccessible::Description),
             reading.replace(QStringLiteral("%1"), p.Label3->text()));
    QCOMPARE(p.focusWidget(), p.Comm);
}

QTEST_MAIN(TestPracticeReader)
#include "tst_practice_reader.moc"
