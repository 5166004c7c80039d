// The Qt host's own services, on the offscreen platform: the real message box, driven by a
// helper that answers it as soon as the event loop runs inside it, and the random draw.

#include "host/fonts.h"
#include "host/qt_host.h"
#include "qt_host_expectations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>
#include <tuple>
#include <utility>

using namespace sorobina;

// These enums travel through QTest data columns below. The macro must stand outside any namespace,
// hence the qualified names.
Q_DECLARE_METATYPE(sorobina::MessageIcon)
Q_DECLARE_METATYPE(sorobina::MessageButtons)
Q_DECLARE_METATYPE(sorobina::MessageAnswer)

namespace {

// What a box looked like while it was up. The values are copied, so a test can check them after
// the box has closed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    // The captions sorted by their place on the screen; buttons keeps the order that QMessageBox
    // lists them in, which need not be the same.
    QStringList leftToRight;
    int width = 0;
};

// Shows a box through the host and, once it is up, records it and lets answer close it.
MessageAnswer ShowAndAnswer(QtHost& host, const QString& text, MessageIcon icon,
                            MessageButtons buttons, SeenBox& seen,
                            const std::function<void(QMessageBox&)>& answer) {
    // Queued before message() is called, because that call blocks until the box is answered: the
    // timer fires in the event loop that runs inside it. The captured references live until then,
    // since this function is still waiting.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTest::qFail("no message box is up", __FILE__, __LINE__);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        // A box without a default button is recorded as an empty caption.
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QList<QAbstractButton*> shown = box->buttons();
        // The buttons may sit in a child widget of the box, so their own x() would be relative to
        // that; mapTo brings all of them into the box's coordinates.
        std::sort(shown.begin(), shown.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton* button : shown)
            seen.leftToRight << button->text();
        seen.width = box->width();
        // Last, because the answer closes the box, and what it looked like has to be recorded
        // before.
        answer(*box);
    });
    return host.message(text, icon, buttons);
}

// Gives a readable placeholder instead of failing on null, so that a comparison shows where the
// focus was lost.
QString FocusedCaption(QMessageBox& box) {
    auto* button = qobject_cast<QAbstractButton*>(box.focusWidget());
    return button ? button->text() : QStringLiteral("(no button)");
}

// Makes an answer for ShowAndAnswer. The caption is captured by value because the returned
// function outlives the argument.
std::function<void(QMessageBox&)> Click(const QString& caption) {
    return [caption](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == caption) {
                QTest::mouseClick(button, Qt::LeftButton);
                // The click may close the box, so its buttons are not looked at again.
                return;
            }
        }
        QTest::qFail(qPrintable("no button " + caption), __FILE__, __LINE__);
        // Without this the box would stay up and message() would never return; the test is already
        // marked as failed.
        box.done(QMessageBox::Cancel);
    };
}

} // namespace

class TestQtHost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachButtonGivesItsAnswer_data();
    void eachButtonGivesItsAnswer();
    void enterTakesRetry();
    void answersInTheSystemsOrder();
    void countsABoxOverAScreen();
    void keysReachEveryAnswer_data();
    void keysReachEveryAnswer();
    void boxLooks_data();
    void boxLooks();
    void drawFromBits_data();
    void drawFromBits();
    void drawsStayBelowOne();
};

// QTest runs this once before the other tests, so the boxes are built, and their widths taken,
// after the substitutions are in place.
void TestQtHost::initTestCase() {
    InstallFontSubstitutions();
}

void TestQtHost::eachButtonGivesItsAnswer_data() {
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<MessageAnswer>("answer");
    const auto ari = MessageButtons::AbortRetryIgnore;
    // 中止 at exit returns to the game; 無視 ends it without saving: they must not swap.
    QTest::newRow("中止") << ari << "中止" << MessageAnswer::Abort;
    QTest::newRow("再試行") << ari << "再試行" << MessageAnswer::Retry;
    QTest::newRow("無視") << ari << "無視" << MessageAnswer::Ignore;
    QTest::newRow("OK") << MessageButtons::Ok << "OK" << MessageAnswer::Ok;
}

void TestQtHost::eachButtonGivesItsAnswer() {
    QFETCH(MessageButtons, buttons);
    QFETCH(QString, caption);
    QFETCH(MessageAnswer, answer);
    QtHost host;
    SeenBox seen;
    QCOMPARE(
        ShowAndAnswer(host, QStringLiteral("x"), MessageIcon::Error, buttons, seen, Click(caption)),
        answer);
    // The box must be gone when message() returns, not merely answered.
    QVERIFY(!QApplication::activeModalWidget());
}

// Return goes to the box itself, not to a button, so it is the default button that has to take it.
// The caption recorded while the box was up confirms which one that is.
void TestQtHost::enterTakesRetry() {
    QtHost host;
    SeenBox seen;
    const MessageAnswer answer =
        ShowAndAnswer(host, QStringLiteral("記録を書き込むことができませんでした。"),
                      MessageIcon::Error, MessageButtons::AbortRetryIgnore, seen,
                      [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    QCOMPARE(answer, MessageAnswer::Retry);
    QCOMPARE(seen.defaultButton, QStringLiteral("再試行"));
}

// Only the layout matters here; the answer just closes the box, so what ShowAndAnswer returns is
// ignored.
void TestQtHost::answersInTheSystemsOrder() {
    QtHost host;
    SeenBox seen;
    ShowAndAnswer(host, QStringLiteral("x"), MessageIcon::Error, MessageButtons::AbortRetryIgnore,
                  seen, Click(QStringLiteral("中止")));
    QCOMPARE(seen.leftToRight, testing::AbortRetryIgnoreOrder());
}

// What is open, one over the other: a screen, then a box over it.
void TestQtHost::countsABoxOverAScreen() {
    QtHost host;
    QDialog screen;
    SeenBox seen;
    std::vector<int> open;
    // Runs inside showModal() below. It counts 1 with the screen alone, 2 from within the box, and
    // 1 again once ShowAndAnswer has returned; then it rejects the screen, which lets showModal()
    // return.
    QTimer::singleShot(0, [&] {
        open.push_back(host.openModals());
        ShowAndAnswer(host, QStringLiteral("x"), MessageIcon::Warning, MessageButtons::Ok, seen,
                      [&](QMessageBox& box) {
                          open.push_back(host.openModals());
                          box.button(QMessageBox::Ok)->click();
                      });
        open.push_back(host.openModals());
        screen.reject();
    });
    // The timer is already queued but cannot fire before an event loop runs, so nothing is open
    // yet.
    QCOMPARE(host.openModals(), 0);
    host.showModal(screen, nullptr);
    QCOMPARE(open, (std::vector<int>{1, 2, 1}));
    QCOMPARE(host.openModals(), 0);
    QVERIFY(!host.insideModal());
}

void TestQtHost::keysReachEveryAnswer_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("forwards");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<MessageAnswer>("answer");

    const std::array<std::pair<const char*, MessageAnswer>, 3> answers = {
        {{"中止", MessageAnswer::Abort},
         {"再試行", MessageAnswer::Retry},
         {"無視", MessageAnswer::Ignore}}};
    // Key, and whether it moves from left to right. Shift+Tab reaches a widget as Key_Backtab, not
    // as Key_Tab. Four keys times three answers give twelve rows, such as "Left to 無視".
    const std::array<std::tuple<const char*, Qt::Key, bool>, 4> keys = {
        {{"Tab", Qt::Key_Tab, true},
         {"Shift+Tab", Qt::Key_Backtab, false},
         {"Right", Qt::Key_Right, true},
         {"Left", Qt::Key_Left, false}}};
    for (const auto& [keyName, key, forwards] : keys) {
        for (const auto& [caption, answer] : answers) {
            QTest::addRow("%s to %s", keyName, caption)
                << int(key) << forwards << QString::fromUtf8(caption) << answer;
        }
    }
}

// Each answer of the box is reached from the keyboard, in the order the answers stand from
// left to right (or back), and Space gives it.
void TestQtHost::keysReachEveryAnswer() {
    QFETCH(int, key);
    QFETCH(bool, forwards);
    QFETCH(QString, caption);
    QFETCH(MessageAnswer, answer);

    QStringList order = testing::AbortRetryIgnoreOrder();
    if (!forwards)
        std::reverse(order.begin(), order.end());
    // The walk begins at the default button. If the order is 中止, 再試行, 無視, start is 1 and expected
    // becomes 無視, 中止, 再試行. Reversed, the list is 無視, 再試行, 中止, start is again 1 and expected
    // becomes 中止, 無視, 再試行. Counting i from 1 to the size leaves out the starting point and ends
    // with the return to it, so wrapping round at both ends is covered.
    const auto start = order.indexOf(QStringLiteral("再試行"));
    QStringList expected;
    for (qsizetype i = 1; i <= order.size(); ++i)
        expected << order.at((start + i) % order.size());

    QtHost host;
    SeenBox seen;
    QStringList visited;
    const MessageAnswer given = ShowAndAnswer(
        host, QStringLiteral("x"), MessageIcon::Error, MessageButtons::AbortRetryIgnore, seen,
        [&](QMessageBox& box) {
            // A real Shift+Tab carries the Shift modifier along with Key_Backtab.
            const auto modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            visited << FocusedCaption(box);
            // The first entry is the focus before any key, so for three answers this presses the
            // key three times and leaves four entries. The focus widget is asked for anew each
            // time, because the key goes to whichever button has the focus now.
            while (visited.size() <= order.size()) {
                QTest::keyClick(box.focusWidget(), Qt::Key(key), modifiers);
                visited << FocusedCaption(box);
            }
            // The full round should have ended on 再試行, so that caption needs no further press. The
            // bound on i stops the loop if the wanted caption never gets the focus.
            for (qsizetype i = 0; i < order.size() && FocusedCaption(box) != caption; ++i)
                QTest::keyClick(box.focusWidget(), Qt::Key(key), modifiers);
            QTest::keyClick(box.focusWidget(), Qt::Key_Space);
            // If Space did not close the box, it is closed here so that the test fails on the
            // answer instead of hanging.
            if (QApplication::activeModalWidget() == &box)
                box.done(QMessageBox::Cancel);
        });
    QCOMPARE(visited.first(), QStringLiteral("再試行"));
    // The first entry, the starting focus, was compared on its own above.
    QCOMPARE(visited.mid(1), expected);
    QCOMPARE(given, answer);
}

// A lone CR and a CR LF pair each become a single line feed in the shown text: "a\r\nb" gives
// "a\nb", not an empty line between, while "\r\r" keeps its empty line as "\n\n".
void TestQtHost::boxLooks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QMessageBox::Icon>("boxIcon");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("new record") << "新記録達成！3位" << MessageIcon::None << MessageButtons::Ok
                                << "新記録達成！3位" << QMessageBox::NoIcon << QStringList{"OK"};
    QTest::newRow("cleared, CR") << "クリア！\rタイム＝01 分 15 秒 4" << MessageIcon::None
                                 << MessageButtons::Ok << "クリア！\nタイム＝01 分 15 秒 4"
                                 << QMessageBox::NoIcon << QStringList{"OK"};
    QTest::newRow("help, CR LF") << "a\r\nb\r\nc" << MessageIcon::Warning << MessageButtons::Ok
                                 << "a\nb\nc" << QMessageBox::Warning << QStringList{"OK"};
    QTest::newRow("write failure")
        << "記録を書き込むことができませんでした。\rdisk full\r\r[中止]－" << MessageIcon::Error
        << MessageButtons::AbortRetryIgnore
        << "記録を書き込むことができませんでした。\ndisk full\n\n[中止]－" << QMessageBox::Critical
        << QStringList{"中止", "再試行", "無視"};
}

void TestQtHost::boxLooks() {
    QFETCH(QString, text);
    QFETCH(MessageIcon, icon);
    QFETCH(MessageButtons, buttons);
    QFETCH(QString, shown);
    QFETCH(QMessageBox::Icon, boxIcon);
    QFETCH(QStringList, captions);
    QtHost host;
    SeenBox seen;
    // Closes the box without choosing a button; the answer is not under test here.
    ShowAndAnswer(host, text, icon, buttons, seen, [](QMessageBox& box) { box.done(0); });
    QCOMPARE(seen.title, QStringLiteral("Sorobina"));
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.icon, boxIcon);
    // Which buttons there are is compared, not their order, which depends on the system and is
    // checked by answersInTheSystemsOrder.
    seen.buttons.sort();
    captions.sort();
    QCOMPARE(seen.buttons, captions);
    // A narrower box shows its title cut short.
    const int needed = testing::TitleBarWidth(seen.title);
    QVERIFY(needed > 0);
    QVERIFY2(seen.width >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(seen.width).arg(needed)));
}

// The expected values are those of the upper 24 bits divided by 2^24: 0xFF leaves 0, 0x80000000
// gives 8388608 / 16777216 = 0.5, and all bits set give 16777215 / 16777216. A float holds 24
// significant bits, so that last value is exact, whereas all 32 bits divided by 2^32 would round
// up to 1.
void TestQtHost::drawFromBits_data() {
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<float>("draw");
    QTest::newRow("none") << quint32(0) << 0.0f;
    QTest::newRow("low bits dropped") << quint32(0xFF) << 0.0f;
    QTest::newRow("half") << quint32(0x80000000u) << 0.5f;
    QTest::newRow("all") << quint32(0xFFFFFFFFu) << 16777215.0f / 16777216.0f;
}

void TestQtHost::drawFromBits() {
    QFETCH(quint32, bits);
    QFETCH(float, draw);
    QCOMPARE(DrawFromBits(bits), draw);
    // QCOMPARE on floats is approximate and would accept 1.0 for the largest draw, so the strict
    // bound needs a check of its own.
    QVERIFY(DrawFromBits(bits) < 1.0f);
}

// Checks the range of each draw and that the draws spread over it. With 100000 even draws, the
// chance that none falls below 0.01 is 0.99^100000, practically zero, so the last check does not
// fail by chance.
void TestQtHost::drawsStayBelowOne() {
    QtHost host;
    host.seedRandom();
    // Both start at the opposite end, so the first draw replaces them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = host.randomDraw();
        QVERIFY(v >= 0.0f && v < 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    QVERIFY(lowest < 0.01f && highest > 0.99f);
}

QTEST_MAIN(TestQtHost)
#include "tst_qt_host.moc"
