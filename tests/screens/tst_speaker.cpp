// The speaker that the screens say their lines through, as a screen reader is told them
// through the accessibility bridge (with_atspi.sh).

#include "screens/speaker.h"
#include "spoken.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

using namespace sorobina;

namespace {

// Counts a window's activations, so that a test knows the window has really become active.
class Activations : public QObject {
public:
    explicit Activations(QWidget& window) : window_(window) { window.installEventFilter(this); }

    // Makes the window the active one and waits until it is told so.
    bool activate() {
        const int before = count_;
        window_.activateWindow();
        return QTest::qWaitFor([&] { return count_ > before; });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == QEvent::WindowActivate;
        return false;
    }

private:
    QWidget& window_;
    int count_ = 0;
};

} // namespace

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
    Activations activations(window);
    speaker.sayWhenActive(QStringLiteral("記録"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(testing::TakeSpoken(), QStringList());
    QVERIFY(activations.activate());
    QCOMPARE(testing::TakeSpoken(), QStringList{"記録"});
    // Once active, at once.
    speaker.sayWhenActive(QStringLiteral("ノーマル 1分モードの記録"));
    QCOMPARE(testing::TakeSpoken(), QStringList{"ノーマル 1分モードの記録"});

    // Said once: another window's turn and this one's again say nothing more.
    QWidget other;
    Activations otherActivations(other);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(otherActivations.activate());
    QVERIFY(activations.activate());
    QCOMPARE(testing::TakeSpoken(), QStringList());

    // What a window that goes before it is active meant to say is not said later.
    QVERIFY(otherActivations.activate());
    speaker.sayWhenActive(QStringLiteral("名前 AAAA"));
    window.hide();
    window.show();
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(activations.activate());
    QCOMPARE(testing::TakeSpoken(), QStringList());
}

QTEST_MAIN(TestSpeaker)
#include "tst_speaker.moc"
