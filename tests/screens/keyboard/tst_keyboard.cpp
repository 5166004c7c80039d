/*
 * Sends key events to the screens and checks where the focus goes, which button is pressed and
 * what text results. Key presses mostly go to whatever widget the window reports as its focus, so
 * one press decides where the next one lands. Battle time is moved on by explicit ticks, and the
 * numbers of a question come from queued draws, which must be in place before the run starts. Each
 * test row gets a new work folder and must leave no top-level window behind, or the check after it
 * fails.
 */
#include "../battle/battle_rig.h"
#include "../screen_by_name.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "screens/battle/picture_box.h"
#include "screens/entrance/entrance.h"
#include "screens/label_button.h"
#include "screens/newrec/newrec.h"
#include "screens/records/records.h"
#include "screens/setup/setup.h"
#include "support/test_files.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <utility>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

const QString Abort = QStringLiteral("中止");
// The last character is the katakana U+30D8, which looks almost the same as the hiragana U+3078.
// The comparison with the button's caption fails if the two are exchanged.
const QString Menu = QString::fromUtf16(u"メニュー\u30D8");

// The window's focused widget takes the key, as the window system hands it over.
void Press(QWidget& window, Qt::Key key, const QString& text = QString()) {
    // QWidget::focusWidget() names the child that has or would get the focus, so this works in a
    // window that is not active. With no such child the window itself takes the key.
    QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
    // Click sends a press and then a release to the same widget, even when the press has moved the
    // focus elsewhere.
    QTest::sendKeyEvent(QTest::KeyAction::Click, focus, key, text, Qt::NoModifier);
}

// Qt's key codes for digits, space and Latin letters equal the upper-case character codes, so 'a'
// is sent as Key_A with the text "a". Press looks up the focus again for every character.
void Type(QWidget& window, const QString& keys) {
    for (QChar c : keys)
        Press(window, Qt::Key(c.toUpper().unicode()), QString(c));
}

// The controls of a window that the mouse can use: buttons, labels used as buttons, the text
// box, the drop-down list and the list box, where shown and enabled.
QList<QWidget*> MouseControls(QWidget& window) {
    QList<QWidget*> controls;
    // findChildren searches all levels and also returns hidden children, hence the visibility test
    // below. isVisibleTo asks about visibility relative to the window.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<LabelButton*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractItemView*>(w);
        if (control && w->isVisibleTo(&window) && w->isEnabled())
            controls << w;
    }
    return controls;
}

// Sorting makes the failure message independent of the order in which the children were found.
QString Names(const QList<QWidget*>& widgets) {
    QStringList names;
    for (const QWidget* w : widgets)
        names << w->objectName();
    names.sort();
    return names.join(QLatin1Char(' '));
}

} // namespace

// Qt Test calls a slot ending in _data first to fill the rows, then runs the test of the same name
// once per row, with init and cleanup around every run.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void battleByKeyboardAlone_data();
    void battleByKeyboardAlone();
    void comTakesNoKeyDuringARun_data();
    void comTakesNoKeyDuringARun();
    void everyControlIsReached_data();
    void everyControlIsReached();
    void nameCellsTakeTheKeys();

private:
    std::unique_ptr<WorkFolder> dir_;
    qsizetype topLevels_ = 0;
};

// The count is taken before the test builds any screen, so it is the baseline that cleanup must
// find again.
void TestKeyboard::init() {
    dir_ = std::make_unique<WorkFolder>();
    QVERIFY(dir_->isValid());
    topLevels_ = QApplication::topLevelWidgets().size();
}

// The test's local screens are already destroyed when this runs, so a higher count means a window
// outlived its test. The folder is released first because a failed QCOMPARE returns at once.
void TestKeyboard::cleanup() {
    dir_.reset();
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels_);
}

// The screen names must match the strings compared in the test, where any other name builds Setup.
// The button names are object names.
void TestKeyboard::enterPressesFocusedButton_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");

    // Qt Test requires the streamed type to match the column's type, so the keys are stored as int
    // and cast back to Qt::Key in the test.
    const int ret = Qt::Key_Return;
    const int enter = Qt::Key_Enter;
    QTest::newRow("title, records, Return") << "Entrance"
                                            << "Coms(3)" << ret;
    QTest::newRow("title, settings, Enter") << "Entrance"
                                            << "Coms(4)" << enter;
    QTest::newRow("title, help, Return") << "Entrance"
                                         << "Coms(5)" << ret;
    QTest::newRow("records, mode, Return") << "Records"
                                           << "Kirik(2)" << ret;
    QTest::newRow("records, level, Enter") << "Records"
                                           << "Levl(3)" << enter;
    QTest::newRow("records, close, Return") << "Records"
                                            << "Closer" << ret;
    QTest::newRow("name entry, key, Return") << "NewRec"
                                             << "Inp(7)" << ret;
    QTest::newRow("name entry, end, Enter") << "NewRec"
                                            << "Exxt" << enter;
    QTest::newRow("settings, OK, Return") << "Setup"
                                          << "OKs" << ret;
    QTest::newRow("settings, cancel, Enter") << "Setup"
                                             << "Command1" << enter;
}

void TestKeyboard::enterPressesFocusedButton() {
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(int, key);

    // The host, the state and then the window are declared in this order, so that when a failed
    // check returns early the window is destroyed before the objects it was given.
    ScriptedHost host;
    host.appFolder = dir_->path();
    GameState state;
    SetDefaultSettings(state.settings, dir_->path());
    std::unique_ptr<QWidget> window;
    if (screen == "Entrance")
        window = std::make_unique<Entrance>(host, state);
    else if (screen == "Records")
        window = std::make_unique<Records>(state, nullptr);
    else if (screen == "NewRec")
        window = std::make_unique<NewRec>(state.NewName, nullptr);
    else
        window = std::make_unique<Setup>(host, state.settings);
    window->show();
    auto* target = window->findChild<QPushButton*>(button);
    // findChild gives null when no push button has that name, and the next steps dereference the
    // pointer.
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(window->focusWidget(), target);

    // The spy has to exist before the key is sent. Press and release together must give one click,
    // not none or two.
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    Press(*window, Qt::Key(key));
    QCOMPARE(clicks.size(), 1);
    window.reset();
}

void TestKeyboard::battleByKeyboardAlone_data() {
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<bool>("backwards");

    QTest::newRow("Tab, Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Tab, Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Tab, space") << int(Qt::Key_Space) << false;
    QTest::newRow("Shift+Tab, Return") << int(Qt::Key_Return) << true;
}

// Plays one whole run from the title screen and back: start by key, answer a question, let the
// time run out, then leave through Com with the row's key and Tab direction.
void TestKeyboard::battleByKeyboardAlone() {
    QFETCH(int, leaveKey);
    QFETCH(bool, backwards);

    ScriptedHost host;
    host.appFolder = dir_->path();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    Battle& battle = entrance.battle();

    // Tab reaches the first mode button; Return starts a Normal run.
    Press(entrance, Qt::Key_Tab);
    QCOMPARE(entrance.focusWidget(), entrance.Coms[0]);
    const NumberRange& range = NumberRanges[state.settings.RangeIndex];
    // Queued before Return starts the run, so that the first question rests on 3 and 4. That gives
    // the sum 3 + 4 = 7 and the product 3 × 4 = 12 in Label3, and "3 4" as a right answer.
    host.draws = {DrawFor(3, range.Low, range.High), DrawFor(4, range.Low, range.High)};
    Press(entrance, Qt::Key_Return);
    QVERIFY(battle.isVisible());
    QVERIFY(!entrance.isVisible());
    QCOMPARE(battle.focusWidget(), battle.Comm);

    for (int i = 0; i < 3; ++i)
        battle.Timer1Tick();
    // Three ticks bring the run past the count-down to its first question.
    QCOMPARE(battle.Label3->text(), QStringLiteral("たして 7 かけて 12"));
    Type(battle, QStringLiteral("3 4"));
    Press(battle, Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(battle.Label7->text(), QStringLiteral("正解！"));
    QCOMPARE(battle.Label8->text(), QStringLiteral("1問"));

    // The limit of 600 ticks keeps a run that never becomes Idle from looping for ever; the "Time
    // Over ..." check would then report it.
    for (int i = 0; i < 600 && state.battle.Phase != BattlePhase::Idle; ++i)
        battle.Timer1Tick();
    QCOMPARE(battle.Label3->text(), QStringLiteral("Time Over ..."));
    QCOMPARE(battle.Com->text(), Menu);

    // After the run the keys still type nothing, and Tab goes on to the button, which shows
    // the focus in the active window.
    battle.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&battle));
    Type(battle, QStringLiteral("5"));
    // The bar standing alone shows that the 5 was not added to the answer line.
    QCOMPARE(battle.Label6->text(), QStringLiteral("|"));
    QCOMPARE(battle.focusWidget(), battle.Comm);
    // Qt reports Shift+Tab as the separate key Key_Backtab. Both directions must lead from Comm to
    // Com.
    if (backwards)
        QTest::sendKeyEvent(QTest::KeyAction::Click, battle.focusWidget(), Qt::Key_Backtab,
                            QString(), Qt::ShiftModifier);
    else
        Press(battle, Qt::Key_Tab);
    QCOMPARE(battle.focusWidget(), battle.Com);
    QCOMPARE(battle.Com->lineWidth(), 2);
    Press(battle, Qt::Key(leaveKey), leaveKey == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QVERIFY(!battle.isVisible());
    QVERIFY(entrance.isVisible());
    // Leaving puts the caption back, so the next run does not open with the menu caption on the
    // button.
    QCOMPARE(battle.Com->text(), Abort);
}

void TestKeyboard::comTakesNoKeyDuringARun_data() {
    QTest::addColumn<int>("ticks");
    QTest::newRow("count-down") << 1;
    QTest::newRow("questions") << 3;
}

// Com ends a run when clicked, so it must not be reachable by Tab while the player types, neither
// in the count-down nor during a question.
void TestKeyboard::comTakesNoKeyDuringARun() {
    QFETCH(int, ticks);

    BattleRig rig;
    Battle& b = rig.battle;
    rig.queueQuestion(3, 4);
    b.StartBattle(GameMode::Normal);
    rig.ticks(ticks);
    QCOMPARE(b.Com->focusPolicy(), Qt::NoFocus);

    // Tab is a key of the answer line, which takes it as a key that changes nothing.
    Press(b, Qt::Key_Tab, QStringLiteral("\t"));
    QCOMPARE(b.focusWidget(), b.Comm);
    // The same Tab is answered differently by phase: after 1 tick the count-down ignores it
    // silently, after 3 ticks the question answers with one beep.
    QCOMPARE(rig.host.beeps, ticks == 3 ? 1 : 0);

    // Nor does a key that somehow reaches the button end the run.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(b.Com, key);
    // The three keys above were sent straight to Com, past the focus, so this covers the button's
    // own key handling as well as its focus policy.
    QVERIFY(rig.state.battle.Phase != BattlePhase::Idle);
    QCOMPARE(b.Com->text(), Abort);

    // After a run and back on the title screen, the next run takes Tab again.
    QTest::mouseClick(b.Com, Qt::LeftButton);
    // The first click ended the run and this second one leaves for the title screen.
    QTest::mouseClick(b.Com, Qt::LeftButton);
    rig.queueQuestion(3, 4);
    b.StartBattle(GameMode::Normal);
    // Com accepts the focus once a run is over, so every start has to take it away again.
    QCOMPARE(b.Com->focusPolicy(), Qt::NoFocus);
    Press(b, Qt::Key_Tab, QStringLiteral("\t"));
    QCOMPARE(b.focusWidget(), b.Comm);
}

void TestKeyboard::everyControlIsReached_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("title") << "Entrance";
    QTest::newRow("settings") << "Setup";
    QTest::newRow("records") << "Records";
    QTest::newRow("name entry") << "NewRec";
    QTest::newRow("quiz, after a run") << "Battle";
}

// Tab, and the arrow keys within a group of option buttons, reach every control that the
// mouse can use.
void TestKeyboard::everyControlIsReached() {
    QFETCH(QString, screen);

    const testing::ScreenByName made(screen, dir_->path());
    QWidget* window = &made.window();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    const QList<QWidget*> controls = MouseControls(*window);
    QVERIFY(!controls.isEmpty());
    QList<QWidget*> reached;
    // Twice the number of controls plus two, so 12 steps for 5 controls. This leaves room for
    // focus stops that are not in the list and still ends if Tab gets stuck.
    for (qsizetype i = 0; i < 2 * controls.size() + 2; ++i) {
        QWidget* focus = window->focusWidget();
        QVERIFY(focus);
        if (!reached.contains(focus))
            reached << focus;
        // Within a group of option buttons, the arrow keys move on.
        if (qobject_cast<QRadioButton*>(focus)) {
            // In an exclusive group Qt lets Tab stop at the checked button alone, so the others
            // can be reached by arrow keys only. Down and Right cover groups set in a column or in
            // a row.
            for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}) {
                QTest::keyClick(window->focusWidget(), key);
                if (!reached.contains(window->focusWidget()))
                    reached << window->focusWidget();
            }
        }
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    }
    // Collecting the misses first lets one failure name every control that was not reached.
    QList<QWidget*> missed;
    for (QWidget* control : controls) {
        if (!reached.contains(control))
            missed << control;
    }
    QVERIFY2(missed.isEmpty(), qPrintable(Names(missed)));
}

// The cells of the name follow the end button; Space, Return or Enter on one moves the cursor
// there, as a click does.
void TestKeyboard::nameCellsTakeTheKeys() {
    FixedName name;
    NewRec screen(name, nullptr);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(screen.focusWidget(), screen.Exxt);
    // After the four cells comes Inp(60), the first key of the on-screen keyboard's top row. The
    // casts give the list one element type.
    for (QWidget* next :
         {static_cast<QWidget*>(screen.Nam[0]), static_cast<QWidget*>(screen.Nam[1]),
          static_cast<QWidget*>(screen.Nam[2]), static_cast<QWidget*>(screen.Nam[3]),
          static_cast<QWidget*>(screen.Inp[60])}) {
        Press(screen, Qt::Key_Tab);
        QCOMPARE(screen.focusWidget(), next);
    }
    // The order 2, 0, 3 matters: a typed letter moves the cursor on by one, to 3 after cell 2 and
    // to 1 after cell 0, so no cell here is reached without its own key press.
    for (const auto& [cell, key] :
         {std::pair{2, Qt::Key_Space}, std::pair{0, Qt::Key_Return}, std::pair{3, Qt::Key_Enter}}) {
        screen.Nam[cell]->setFocus(Qt::TabFocusReason);
        Press(screen, key, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        screen.InpClick(25);
        QCOMPARE(screen.Nam[cell]->text(), QStringLiteral("Z"));
    }
    // Four null characters are the name's initial value. Return and Enter on a cell must neither
    // store a name nor close the dialog.
    QCOMPARE(name.text(), QString(4, QChar(0)));
    QVERIFY(screen.isVisible());
}

// Generates main with a QApplication. The moc include below is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
