/*
 * Drives the Battle window through a BattleRig and checks what the player sees and hears:
 * count-down, question, answer line, verdict, score, clock and beeps. A test starts a run with
 * begin or StartBattle, feeds it keys and ticks by hand, then compares the labels with rig.state
 * and with what rig.host has counted, so no test has to wait for real seconds. Questions are
 * queued beforehand and must be in place when the count-down ends, since that is when they are
 * drawn. Tests that need the window build a rig of their own, while init and cleanup watch that no
 * top-level window is left over.
 */
#include "battle_rig.h"
#include "screens/battle/input.h"
#include "screens/battle/picture_box.h"
#include "screens/battle/question.h"
#include "screens/look.h"
#include "support/screen_case.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace sorobina;

namespace {

// The last character is the katakana he, U+30D8. The hiragana he, U+3078, looks nearly the same on
// screen but would fail the comparison with the button's text.
const QString Menu = QString::fromUtf16(u"メニュー\u30D8");

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot with the suffix _data
// is no test: it fills the rows for its namesake, which then runs once per row, with init before
// and cleanup after it.
class TestBattle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window();
    void controls_data();
    void controls();
    void countDown_data();
    void countDown();
    void normalBarShrinksAndTimeRunsOut();
    void survivalBarAfterNewQuestion();
    void contestClock();
    void keysShown_data();
    void keysShown();
    void keyCodes_data();
    void keyCodes();
    void typedKeysReachTheRun();
    void verdictShown_data();
    void verdictShown();
    void contestClearedShowsTheLastAnswer();
    void questionShown_data();
    void questionShown();

private:
    // Taken in init, before the test's rig exists, and compared in cleanup, after the rig has gone
    // with the test function's locals. Comparing with an earlier count rather than with zero
    // allows for windows that were there before.
    qsizetype topLevels_ = 0;
};

void TestBattle::init() {
    topLevels_ = QApplication::topLevelWidgets().size();
}

// This runs after a failed test too. A failing QCOMPARE returns from the test function, which
// still destroys the rig, so a difference here means a window that outlived its rig.
void TestBattle::cleanup() {
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels_);
}

void TestBattle::window() {
    BattleRig rig;
    Battle& b = rig.battle;
    QCOMPARE(b.objectName(), QStringLiteral("Battle"));
    QCOMPARE(b.windowTitle(), QStringLiteral("Sorobina For Windows"));
    // The labels leave a margin of 8 pixels at the right and at the bottom: 8 + 425 + 8 = 441 and
    // 304 + 41 + 8 = 353. Equal minimum and maximum sizes keep the player from resizing the
    // window.
    QCOMPARE(b.size(), QSize(441, 353));
    QCOMPARE(b.minimumSize(), b.maximumSize());
    QVERIFY(!(b.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(BackColor(b), QColor(192, 192, 255));
    QVERIFY(!b.isVisible());
    QCOMPARE(b.Timer1->objectName(), QStringLiteral("Timer1"));
    QCOMPARE(b.Timer1->timerType(), Qt::PreciseTimer);
    QVERIFY(!b.Timer1->isActive());
    QCOMPARE(b.Com->text(), QStringLiteral("中止"));
    QCOMPARE(b.Com->cursor().shape(), Qt::PointingHandCursor);
    // With an input method on, digits and spaces could be composed into other text before they
    // arrive as key presses, so the widget that takes the keys has it off. The focus proxy passes
    // focus given to the window on to that widget.
    QVERIFY(!b.Comm->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(b.focusProxy(), b.Comm);

    // Centred when first shown, and before it is; where the player then puts it, it stays.
    const testing::MovesOnceShown moves(b);
    b.StartBattle(GameMode::Normal);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // QRect::center() falls on a whole pixel, so two rectangles with the same middle can differ by
    // one when one size is odd and the other even. The tolerance takes up that rounding.
    QVERIFY((b.frameGeometry().center() - centre).manhattanLength() <= 1);
    QCoreApplication::processEvents();
    QCOMPARE(moves.moves, 0);
    b.move(b.pos() + QPoint(30, 20));
    // The first click aborts the count-down, the second leads back to the title and hides the
    // window. The next StartBattle therefore has to show it again, which is the moment at which it
    // could wrongly be centred anew.
    b.ComClick();
    b.ComClick();
    b.StartBattle(GameMode::Normal);
    QVERIFY((b.frameGeometry().center() - centre - QPoint(30, 20)).manhattanLength() <= 1);
}

// Geometry is in window coordinates. Label5, the time bar, starts 8 pixels inside its frame
// Label4, at 16, 248 against 8, 240, and its 409 pixels are the full bar from which the other
// tests work out shorter ones.
void TestBattle::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("border");

    const QColor pink(255, 192, 255);
    const int left = Qt::AlignLeft | Qt::AlignTop;
    QTest::newRow("Label2") << "Label2" << QRect(8, 8, 425, 33) << 24.0 << QColor(192, 192, 192)
                            << int(Qt::AlignHCenter | Qt::AlignTop) << false;
    QTest::newRow("Label7") << "Label7" << QRect(8, 48, 193, 41) << 24.0 << pink << left << false;
    QTest::newRow("Label8") << "Label8" << QRect(200, 48, 233, 41) << 24.0 << pink
                            << int(Qt::AlignRight | Qt::AlignTop) << false;
    QTest::newRow("Label3") << "Label3" << QRect(8, 88, 425, 41) << 24.0 << QColor(192, 255, 255)
                            << int(Qt::AlignHCenter | Qt::AlignTop) << false;
    QTest::newRow("Label6") << "Label6" << QRect(8, 136, 425, 97) << 72.0 << QColor(Qt::white)
                            << left << true;
    QTest::newRow("Label4") << "Label4" << QRect(8, 240, 425, 41) << 24.0 << QColor(192, 192, 255)
                            << left << true;
    QTest::newRow("Label5") << "Label5" << QRect(16, 248, 409, 25) << 18.0 << QColor(Qt::black)
                            << left << false;
    QTest::newRow("Com") << "Com" << QRect(136, 304, 169, 41) << 24.0 << QColor(0, 255, 0)
                         << int(Qt::AlignCenter) << true;
}

void TestBattle::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(qreal, points);
    QFETCH(QColor, back);
    QFETCH(int, alignment);
    QFETCH(bool, border);

    BattleRig rig;
    auto* label = rig.battle.findChild<QLabel*>(name);
    QVERIFY(label);
    // Where it stands in the window; the time bar sits inside its frame.
    QCOMPARE(QRect(label->mapTo(&rig.battle, QPoint()), label->size()), geometry);
    QCOMPARE(label->font().family(), QString::fromUtf16(PGothic));
    QCOMPARE(label->font().pointSizeF(), points);
    QCOMPARE(BackColor(*label), back);
    QCOMPARE(int(label->alignment()), alignment);
    QCOMPARE(label->frameShape() == QFrame::Box, border);
    // The accessible name of a QLabel falls back on its text. A label that can be empty, such as
    // the time bar in a Normal run, needs a name of its own to have one at all times.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
    QVERIFY(reader);
    QVERIFY(!reader->text(QAccessible::Name).isEmpty());
    if (name == "Label2")
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    if (name == "Label5")
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
}

// limit and clock are in tenths of a second: 3 minutes are 3 * 60 * 10 = 1800 and 20 seconds are
// 200. A Contest run has limit 0 and a clock that starts at 0 and counts up, and its rows are the
// ones with a clock text; the other modes show a bare bar.
void TestBattle::countDown_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("modeLine");
    QTest::addColumn<QString>("scoreLine");
    QTest::addColumn<QString>("clockLine");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("clock");

    QTest::newRow("Normal 1") << GameMode::Normal << 1 << "ノーマルモード 1分"
                              << "0問"
                              << "" << 600 << 600;
    QTest::newRow("Normal 3") << GameMode::Normal << 3 << "ノーマルモード 3分"
                              << "0問"
                              << "" << 1800 << 1800;
    QTest::newRow("Survival 2") << GameMode::Survival << 2 << "サバイバルモード 20秒"
                                << "0"
                                << "" << 200 << 200;
    QTest::newRow("Survival 3") << GameMode::Survival << 3 << "サバイバルモード 30秒"
                                << "0"
                                << "" << 300 << 300;
    QTest::newRow("Contest 1") << GameMode::Contest << 1 << "コンテストモード 20問"
                               << "0問"
                               << "00 分 00 秒 0" << 0 << 0;
    QTest::newRow("Contest 3") << GameMode::Contest << 3 << "コンテストモード 60問"
                               << "0問"
                               << "00 分 00 秒 0" << 0 << 0;
}

// Walks one run from phase Three to Running by calling Timer1Tick directly, one call for each
// second of the count-down. st refers to the live state, so it follows every tick without being
// fetched again.
void TestBattle::countDown() {
    QFETCH(GameMode, mode);
    QFETCH(int, level);
    QFETCH(QString, modeLine);
    QFETCH(QString, scoreLine);
    QFETCH(QString, clockLine);
    QFETCH(int, limit);
    QFETCH(int, clock);

    BattleRig rig;
    Battle& b = rig.battle;
    Settings& s = rig.state.settings;
    // Only the run's own mode has the level: the others have another one.
    s.NormalLevel = s.SurvivalLevel = s.ContestLevel = static_cast<std::int16_t>(level % 3 + 1);
    (mode == GameMode::Normal     ? s.NormalLevel
     : mode == GameMode::Survival ? s.SurvivalLevel
                                  : s.ContestLevel) = static_cast<std::int16_t>(level);
    // The third tick takes this question. 3 and 4 give the sum 7 and the product 12 in the line
    // expected there.
    rig.queueQuestion(3, 4);
    b.StartBattle(mode);
    // The sound is readied as the run starts, three seconds before its first beep.
    QCOMPARE(rig.host.journal.count(QStringLiteral("prepare beep")), 1);
    QCOMPARE(rig.host.beeps, 0);

    const BattleState& st = rig.state.battle;
    QVERIFY(b.isVisible());
    QVERIFY(!rig.title.isVisible());
    QCOMPARE(st.Phase, BattlePhase::Three);
    QCOMPARE(st.Level, level);
    QCOMPARE(st.Low, 1);
    QCOMPARE(st.High, 9);
    QCOMPARE(b.Label2->text(), modeLine);
    QCOMPARE(b.Label3->text(), QStringLiteral("3"));
    QCOMPARE(b.Label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(b.Label8->text(), scoreLine);
    QCOMPARE(b.Label7->text(), QString());
    QCOMPARE(b.Label6->text(), QStringLiteral("|"));
    QCOMPARE(b.Label5->text(), clockLine);
    QCOMPARE(b.Label5->width(), 409);
    QCOMPARE(b.Com->text(), QStringLiteral("中止"));
    QVERIFY(b.Timer1->isActive());
    QCOMPARE(b.Timer1->interval(), 1000);
    QCOMPARE(b.focusWidget(), b.Comm);

    const QStringList digits = {QStringLiteral("2"), QStringLiteral("1")};
    for (const QString& digit : digits) {
        // Keys are dead during the count-down: a digit, a space, Return and Backspace leave the
        // bare caret and make no sound. A digit kept here would end up in the answer to the first
        // question.
        rig.type(QStringLiteral("5 4\r\b"));
        QCOMPARE(st.Input, QString());
        QCOMPARE(b.Label6->text(), QStringLiteral("|"));
        b.Timer1Tick();
        QCOMPARE(b.Label3->text(), digit);
        QCOMPARE(b.Timer1->interval(), 1000);
    }
    rig.type(QStringLiteral("5"));
    QCOMPARE(rig.host.beeps, 0);
    QCOMPARE(st.Phase, BattlePhase::One);

    b.Timer1Tick();
    QCOMPARE(st.Phase, BattlePhase::Running);
    QCOMPARE(b.Label3->text(), QStringLiteral("たして 7 かけて 12"));
    QCOMPARE(b.Label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(rig.host.beeps, 1);
    // The same timer goes from one tick a second to ten, so that from here on a tick is worth one
    // tenth on the clock.
    QCOMPARE(b.Timer1->interval(), 100);
    QVERIFY(b.Timer1->isActive());
    QCOMPARE(st.Limit, limit);
    QCOMPARE(st.Clock, clock);
    QCOMPARE(b.Label5->width(), 409);
    QCOMPARE(b.focusWidget(), b.Comm);
}

void TestBattle::normalBarShrinksAndTimeRunsOut() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Normal);
    rig.type(QStringLiteral("12"));

    // 6135 twips of 600 tenths: 6124.775 twips after one tick, 3067.5 after 300, 10.225 after
    // 599, to the nearest pixel.
    rig.ticks(1);
    // At 15 twips to the pixel the full 6135 make 409 pixels. After one tick 6124.775 / 15 = 408.3
    // gives 408, after 300 ticks 3067.5 / 15 = 204.5 is rounded up to 205, and after 599 ticks
    // 10.225 / 15 = 0.68 gives 1.
    QCOMPARE(b.Label5->width(), 408);
    rig.ticks(299);
    QCOMPARE(b.Label5->width(), 205);
    rig.ticks(299);
    QCOMPARE(b.Label5->width(), 1);
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Running);
    QCOMPARE(rig.state.battle.Clock, 1);
    QCOMPARE(rig.state.battle.Input, QStringLiteral("12"));

    rig.ticks(1);
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(rig.state.battle.Clock, 0);
    QVERIFY(!b.Timer1->isActive());
    QCOMPARE(b.Label3->text(), QStringLiteral("Time Over ..."));
    // The bar keeps the one pixel of the tick before and does not go to 0. With no right answer
    // there is nothing to rank either, hence no message.
    QCOMPARE(b.Label5->width(), 1);
    QCOMPARE(b.Com->text(), Menu);
    QVERIFY(rig.host.messages.empty());

    const int beeps = rig.host.beeps;
    // A finished run must not react any more: the clock does not fall below 0, and the unanswered
    // 12 stays on the line even after further digits and Return.
    rig.ticks(5);
    rig.type(QStringLiteral("3 4\r"));
    QCOMPARE(rig.state.battle.Clock, 0);
    QCOMPARE(b.Label6->text(), QStringLiteral("12|"));
    QCOMPARE(b.Label5->width(), 1);
    QCOMPARE(rig.host.beeps, beeps);
}

// In Survival a right answer refills the clock, here from 50 to the full 100 tenths of level 1,
// while the wrong answer 1 1 leaves it at 50.
void TestBattle::survivalBarAfterNewQuestion() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.state.settings.SurvivalLevel = 1;
    rig.begin(GameMode::Survival);
    rig.ticks(50);
    QCOMPARE(b.Label5->width(), 205);

    rig.type(QStringLiteral("1 1\r"));
    QCOMPARE(rig.state.battle.Clock, 50);
    rig.answer();
    QCOMPARE(rig.state.battle.Clock, 100);
    // The answer refills the clock but leaves the bar as it was, at 409 * 50 / 100 = 204.5, shown
    // as 205. The next tick counts down to 99 and draws 409 * 99 / 100 = 404.9, shown as 405.
    QCOMPARE(b.Label5->width(), 205);
    rig.ticks(1);
    QCOMPARE(b.Label5->width(), 405);

    // These ticks take the clock from 99 to 1 and the one after ends the run, so a refill is worth
    // exactly 100 ticks.
    rig.ticks(98);
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Running);
    rig.ticks(1);
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(b.Label3->text(), QStringLiteral("Time Over ..."));
}

// The Contest clock counts up and is shown as text: 754 tenths are 75.4 seconds, that is 1 minute
// and 15.4 seconds. At 36000 tenths, one hour, the run ends by itself, with that last tick still
// shown and the time taken as the score. A further tick changes nothing.
void TestBattle::contestClock() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Contest);
    rig.ticks(754);
    QCOMPARE(b.Label5->text(), QStringLiteral("01 分 15 秒 4"));
    QCOMPARE(b.Label5->width(), 409);
    rig.ticks(35999 - 754);
    QCOMPARE(b.Label5->text(), QStringLiteral("59 分 59 秒 9"));
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Running);

    rig.ticks(1);
    QCOMPARE(b.Label5->text(), QStringLiteral("60 分 00 秒 0"));
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(b.Label3->text(), QStringLiteral("Time Over ..."));
    QCOMPARE(rig.state.battle.Score, 36000);
    QVERIFY(!b.Timer1->isActive());

    rig.ticks(1);
    QCOMPARE(b.Label5->text(), QStringLiteral("60 分 00 秒 0"));
    QCOMPARE(rig.state.battle.Clock, 36000);
}

// A typed space appears as と between the two numbers. A minus sign after a digit is refused with a
// beep, and so is a tenth character, as the line holds nine. A letter is ignored in silence, and
// Escape, \x1b, empties the line.
void TestBattle::keysShown_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("beeps");

    QTest::newRow("edited") << "-3 4"
                            << "-3と4" << 0;
    QTest::newRow("refused") << "3-"
                             << "3" << 1;
    QTest::newRow("a key that does nothing") << "3a"
                                             << "3" << 0;
    QTest::newRow("past a full line") << "1234567890"
                                      << "123456789" << 1;
    QTest::newRow("escape") << "-3 4\x1b"
                            << "" << 0;
}

// The answer line as the run leaves it, with its caret; a beep for each key it refuses.
void TestBattle::keysShown() {
    QFETCH(QString, keys);
    QFETCH(QString, input);
    QFETCH(int, beeps);

    BattleRig rig;
    rig.begin(GameMode::Normal);
    // Set by hand, this stands for the verdict on an earlier answer. Label7 is expected to be
    // empty at the end because typing wipes it.
    rig.battle.Label7->setText(QStringLiteral("正解！"));
    // The beep of the first question is already counted, so only the difference belongs to the
    // keys.
    const int before = rig.host.beeps;
    rig.type(keys);
    QCOMPARE(rig.state.battle.Input, input);
    QCOMPARE(rig.battle.Label6->text(), input + QStringLiteral("|"));
    QCOMPARE(rig.host.beeps - before, beeps);
    QCOMPARE(rig.battle.Label7->text(), QString());
    QCOMPARE(rig.battle.Label3->text(), QStringLiteral("たして 7 かけて 12"));
}

// Backspace and Enter get their codes, 8 and 13, even when the event carries no text. Other keys
// without text, such as Shift or an arrow, give no code, while text that is not a single ASCII
// character gives -1.
void TestBattle::keyCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // 0: no code

    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << 8;
    QTest::newRow("Backspace without text") << int(Qt::Key_Backspace) << "" << 8;
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << 13;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << "" << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << 27;
    QTest::newRow("digit") << int(Qt::Key_5) << "5" << 53;
    QTest::newRow("keypad slash") << int(Qt::Key_Slash) << "/" << 47;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << 32;
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << 9;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << 97;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << "" << 0;
    QTest::newRow("arrow") << int(Qt::Key_Left) << "" << 0;
    QTest::newRow("kana") << 0 << "と" << -1;
    QTest::newRow("two characters") << 0 << "ab" << -1;
    QTest::newRow("Latin-1") << int(Qt::Key_Eacute) << QString::fromUtf16(u"é") << -1;
}

void TestBattle::keyCodes() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, code);
    const auto result = KeyCode(key, text);
    QCOMPARE(result.has_value(), code != 0);
    if (result)
        QCOMPARE(*result, code);
}

// Uses Qt key events on Comm, so the way from the widget to the run is tested as well. Tab must
// neither move the focus away nor add to the answer, and the space after it still becomes the
// separator.
void TestBattle::typedKeysReachTheRun() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Normal);
    QTest::keyClicks(b.Comm, QStringLiteral("3\t 4"));
    QCOMPARE(rig.state.battle.Input, QStringLiteral("3と4"));
    QCOMPARE(b.focusWidget(), b.Comm);
    QTest::keyClick(b.Comm, Qt::Key_Backspace);
    QCOMPARE(rig.state.battle.Input, QStringLiteral("3と"));
    QTest::keyClick(b.Comm, Qt::Key_Shift);
    // This one beep came with the first question: Tab, Backspace and Shift are silent.
    QCOMPARE(rig.host.beeps, 1);
    QTest::keyClicks(b.Comm, QStringLiteral("4"));
    QTest::keyClick(b.Comm, Qt::Key_Enter);
    QCOMPARE(b.Label7->text(), QStringLiteral("正解！"));
    QTest::keyClicks(b.Comm, QStringLiteral("12"));
    QTest::keyClick(b.Comm, Qt::Key_Escape);
    QCOMPARE(rig.state.battle.Input, QString());
}

// The question is 3 and 4. Their order does not matter, so 4 3 is right. 2 6 is wrong although its
// product is 12, because its sum is 8, and 34 is wrong for lack of a separator. A right answer
// counts as one question in Normal and as 200 points in Survival.
void TestBattle::verdictShown_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("score");

    QTest::newRow("right") << GameMode::Normal << "4 3" << true << "1問";
    QTest::newRow("wrong") << GameMode::Normal << "2 6" << false << "0問";
    QTest::newRow("right, Survival") << GameMode::Survival << "3 4" << true << "200";
    QTest::newRow("wrong, Survival") << GameMode::Survival << "34" << false << "0";
}

// A right answer: its verdict, the score and the next question with its beep; a wrong one: its
// verdict, and the question stays without a sound.
void TestBattle::verdictShown() {
    QFETCH(GameMode, mode);
    QFETCH(QString, keys);
    QFETCH(bool, right);
    QFETCH(QString, score);

    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(mode);
    const QString question = b.Label3->text();
    rig.type(keys);
    // Read after the keys and before Return, so that the difference below is the sound of the
    // answer alone.
    const int beeps = rig.host.beeps;
    rig.type(QStringLiteral("\r"));

    QCOMPARE(b.Label6->text(), QStringLiteral("|"));
    QCOMPARE(b.Label8->text(), score);
    if (right) {
        QCOMPARE(b.Label7->text(), QStringLiteral("正解！"));
        QCOMPARE(rig.host.beeps, beeps + 1);
        QCOMPARE(b.Label3->text(), QuestionText(rig.state.battle.First, rig.state.battle.Second));
        QVERIFY(b.Label3->text() != question);
    } else {
        QCOMPARE(b.Label7->text(), QStringLiteral("間違い..."));
        QCOMPARE(rig.host.beeps, beeps);
        QCOMPARE(b.Label3->text(), question);
    }
}

// A level 1 Contest has 20 questions. After the last right answer no question follows, so there is
// no further beep, and the answer stays on its line instead of giving way to a bare caret.
void TestBattle::contestClearedShowsTheLastAnswer() {
    BattleRig rig;
    Battle& b = rig.battle;
    rig.begin(GameMode::Contest);
    for (int i = 0; i < 19; ++i) {
        rig.ticks(3);
        rig.answer();
    }
    QCOMPARE(b.Label8->text(), QStringLiteral("19問"));

    // Read before the last answer goes in, while First and Second surely belong to the question on
    // screen.
    const QString last =
        QStringLiteral("%1と%2").arg(rig.state.battle.First).arg(rig.state.battle.Second);
    const int beeps = rig.host.beeps;
    rig.answer();
    QCOMPARE(rig.state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(b.Label8->text(), QStringLiteral("20問"));
    QCOMPARE(b.Label7->text(), QStringLiteral("正解！"));
    QCOMPARE(b.Label6->text(), last + QStringLiteral("|"));
    QCOMPARE(b.Label3->text(), QStringLiteral("Clear!"));
    QCOMPARE(rig.host.beeps, beeps);
    QVERIFY(!b.Timer1->isActive());
    QCOMPARE(b.Com->text(), Menu);
}

// The line gives the sum first and then the product: -5 and 2 make -3 and -10, and -20 and -19
// make -39 and 380. A product of 0 is written out like any other number.
void TestBattle::questionShown_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("question");

    QTest::newRow("1 and 1") << 0 << 1 << 1 << "たして 2 かけて 1";
    QTest::newRow("5 and 6") << 1 << 5 << 6 << "たして 11 かけて 30";
    QTest::newRow("a zero") << 2 << 7 << 0 << "たして 7 かけて 0";
    QTest::newRow("negatives") << 4 << -5 << 2 << "たして -3 かけて -10";
    QTest::newRow("two negatives") << 6 << -20 << -19 << "たして -39 かけて 380";
}

// The question line, and its beep.
void TestBattle::questionShown() {
    QFETCH(int, range);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, question);

    BattleRig rig;
    rig.state.settings.RangeIndex = static_cast<std::uint8_t>(range);
    rig.begin(GameMode::Normal, first, second);
    // The first question must use up all the queued draws; a leftover would slip into the question
    // after it.
    QVERIFY(rig.host.draws.empty());
    QCOMPARE(rig.battle.Label3->text(), question);
    QCOMPARE(rig.host.beeps, 1);
}

// QTEST_MAIN supplies a main with the QApplication that widgets need. The moc output is included
// below it because a class with Q_OBJECT that is declared in a .cpp file must be visible to that
// output.
QTEST_MAIN(TestBattle)
#include "tst_battle.moc"
