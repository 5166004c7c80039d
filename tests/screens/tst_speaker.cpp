// The speaker that the screens say their lines through, as a screen reader is told them
// through the accessibility bridge (with_atspi.sh).

#include "screens/speaker.h"
#include "spoken.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

using namespace sorobina;

class TestSpeaker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void oneLineForEachEvent();
    void flushSpeaksAtOnce();
    void sameLineAgainIsSpokenAgain();
    void ellipsesAreSpokenAsWords_data();
    void ellipsesAreSpokenAsWords();
    void showingTheWindowSaysNothing();
    void whenActiveWaitsForTheWindow();
};

void TestSpeaker::initTestCase() {
    QVERIFY(testing::RecordSpokenFromNowOn());
}

void TestSpeaker::init() {
    testing::SpokenLines().clear();
}

void TestSpeaker::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

void TestSpeaker::oneLineForEachEvent() {
    SKIP_WITHOUT_READER();
    QWidget window;
    Speaker speaker(window);
    speaker.say(QStringLiteral("正解！"));
    speaker.say(QString());
    speaker.say(QStringLiteral("たして 3 かけて 2"));
    QCOMPARE(testing::SpokenLines(), QStringList());
    QCOMPARE(testing::TakeSpoken(), QStringList{"正解！ たして 3 かけて 2"});
    speaker.say(QStringLiteral("3"));
    QCOMPARE(testing::TakeSpoken(), QStringList{"3"});
    speaker.say(QString());
    QCOMPARE(testing::TakeSpoken(), QStringList());
}

void TestSpeaker::flushSpeaksAtOnce() {
    SKIP_WITHOUT_READER();
    QWidget window;
    Speaker speaker(window);
    speaker.say(QStringLiteral("Time Over"));
    speaker.flush();
    QCOMPARE(testing::SpokenLines(), QStringList{"Time Over"});
    speaker.flush();
    QCOMPARE(testing::TakeSpoken(), QStringList{"Time Over"});
}

void TestSpeaker::sameLineAgainIsSpokenAgain() {
    SKIP_WITHOUT_READER();
    QWidget window;
    Speaker speaker(window);
    QStringList heard;
    for (int i = 0; i < 2; ++i) {
        speaker.say(QStringLiteral("間違い"));
        heard << testing::TakeSpoken();
    }
    QCOMPARE(heard, (QStringList{"間違い", "間違い"}));
}

void TestSpeaker::ellipsesAreSpokenAsWords_data() {
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("after a word") << QStringList{"間違い..."} << "間違い";
    QTest::newRow("before the next part")
        << QStringList{"間違い...", "正解は 3と4"} << "間違い 正解は 3と4";
    QTest::newRow("after a space")
        << QStringList{"Time Over ...", "得点 1問"} << "Time Over 得点 1問";
    QTest::newRow("a range") << QStringList{"練習 範囲 1...9", "3"} << "練習 範囲 1から9 3";
    QTest::newRow("negative ends") << QStringList{"範囲 -20...20"} << "範囲 -20から20";
    QTest::newRow("one character")
        << QStringList{"範囲 0…10 お待ちください…"} << "範囲 0から10 お待ちください";
    QTest::newRow("a full stop stays") << QStringList{"1. 3と4"} << "1. 3と4";
}

void TestSpeaker::ellipsesAreSpokenAsWords() {
    SKIP_WITHOUT_READER();
    QFETCH(QStringList, said);
    QFETCH(QString, spoken);
    QWidget window;
    Speaker speaker(window);
    for (const QString& text : std::as_const(said))
        speaker.say(text);
    QCOMPARE(testing::TakeSpoken(), QStringList{spoken});
    QCOMPARE(Speaker::Spoken(said.join(QLatin1Char(' '))), spoken);
}

// The notification never shows, so it is not spoken again when its window shows; nor does the
// window gain a control, a window or a look.
void TestSpeaker::showingTheWindowSaysNothing() {
    SKIP_WITHOUT_READER();
    QWidget window;
    window.resize(100, 50);
    const QImage before = window.grab().toImage();
    Speaker speaker(window);
    QVERIFY(window.findChildren<QWidget*>().isEmpty());
    speaker.say(QStringLiteral("3"));
    QCOMPARE(testing::TakeSpoken(), QStringList{"3"});
    window.show();
    window.hide();
    window.show();
    QCOMPARE(testing::TakeSpoken(), QStringList());
    QCOMPARE(window.grab().toImage(), before);
}

void TestSpeaker::whenActiveWaitsForTheWindow() {
    SKIP_WITHOUT_READER();
    QWidget window;
    Speaker speaker(window);
    speaker.sayWhenActive(QStringLiteral("記録"));
    window.show();
    QCOMPARE(testing::TakeSpoken(), QStringList());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(testing::TakeSpoken(), QStringList{"記録"});
    // Once active, at once.
    speaker.sayWhenActive(QStringLiteral("ノーマル 1分モードの記録"));
    QCOMPARE(testing::TakeSpoken(), QStringList{"ノーマル 1分モードの記録"});

    // What a window that goes before it is active meant to say is not said later.
    window.hide();
    speaker.sayWhenActive(QStringLiteral("名前 AAAA"));
    window.show();
    window.hide();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(testing::TakeSpoken(), QStringList());
}

QTEST_MAIN(TestSpeaker)
#include "tst_speaker.moc"
