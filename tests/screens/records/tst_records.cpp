/*
 * Drives the records window through its buttons, its Refres method and the title screen, and
 * checks that the coloured buttons, the captions, the list and the choice kept in GameState agree.
 * Most tests build an OpenViewer on a table whose lists can be told apart, act on it, and hand it
 * to CompareShown, which reads the widgets back and compares them with the state. The choice lives
 * in GameState rather than in the window, so it must survive the window's destruction. Around each
 * test a window check is started and then evaluated.
 */
#include "host/fonts.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/records_file.h"
#include "screens/entrance/entrance.h"
#include "screens/look.h"
#include "screens/records/record_line.h"
#include "screens/records/records.h"
#include "support/screen_case.h"
#include "support/test_files.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <vector>

using namespace sorobina;

namespace {

// The chosen button is expected in the first colour and the others in the second; ShownBy treats a
// third colour as an error.
const QColor Yellow(255, 255, 0);
const QColor Grey(224, 224, 224);

QStringList ListLines(const Records& viewer) {
    QStringList lines;
    for (int row = 0; row < viewer.List1->count(); ++row)
        lines << viewer.List1->item(row)->text();
    return lines;
}

// The expected lines come from RecordLine itself, so a comparison with them shows which list is on
// screen, not whether a line is well formatted. Ranks count from 1, list rows from 0.
QStringList TableLines(const GameState& state, int mode, int level) {
    QStringList lines;
    for (int rank = 1; rank <= RecordTable::Ranks; ++rank)
        lines << RecordLine(static_cast<GameMode>(mode), rank,
                            state.records.at(static_cast<GameMode>(mode), level, rank));
    return lines;
}

// A table in which every list differs from every other one, and the viewer's choice.
GameState Distinct(int mode, int level) {
    GameState state;
    // The built-in records must come first, because the loop then overwrites the name at rank 1 of
    // each list.
    FillBuiltInRecords(state.records);
    // The name spells out its list: mode 2, level 3 has "c3xy" at rank 1. A viewer that shows the
    // wrong list therefore cannot pass by chance.
    for (int m = 0; m < 3; ++m)
        for (int l = 1; l <= 3; ++l)
            state.records.at(static_cast<GameMode>(m), l, 1).Name = {
                static_cast<std::uint8_t>('a' + m), static_cast<std::uint8_t>('0' + l), 'x', 'y'};
    state.viewer = {static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(level)};
    return state;
}

// No leaves the viewer as its constructor made it, for tests of that state or of a first Refres
// call of their own.
enum class Fill { AsTheTitleScreen, No };

// A viewer built on Distinct(mode, level) and filled with Refres(10, 10), as the title
// screen's button 記録 opens it.
struct OpenViewer {
    OpenViewer(int mode, int level, Fill fill = Fill::AsTheTitleScreen)
        : state(Distinct(mode, level)), viewer(state, nullptr) {
        // 10 matches no mode and no level button, so this call keeps the choice and fills the
        // list.
        if (fill == Fill::AsTheTitleScreen)
            viewer.Refres(10, 10);
    }
    // Must stay declared before viewer. Members are initialised in this order and destroyed in
    // reverse, and the viewer is constructed on this state.
    GameState state;
    Records viewer;
};

// What the viewer shows: the yellow mode, the yellow level, the level captions and the lines.
struct Shown {
    // -1 means that no button is yellow. Mode counts from 0 and level from 1.
    int mode = -1;
    int level = -1;
    QStringList captions;
    QStringList lines;
};

// Reads the widgets alone and not GameState, so that CompareShown can hold the two against each
// other.
Shown ShownBy(const Records& viewer) {
    Shown shown;
    for (int i = 0; i < 3; ++i) {
        const QColor mode = BackColor(*viewer.Kirik[i]);
        const QColor level = BackColor(*viewer.Levl[i]);
        // A second yellow button gives 9 and an unexpected colour 99. Neither is a real mode, so
        // the comparison fails: yellow on buttons 0 and 2 sets first 0, then 9.
        if (mode == Yellow)
            shown.mode = shown.mode < 0 ? i : 9;
        else if (mode != Grey)
            shown.mode = 99;
        // The same scheme for levels, with i + 1 because the second button, at index 1, is level
        // 2.
        if (level == Yellow)
            shown.level = shown.level < 0 ? i + 1 : 9;
        else if (level != Grey)
            shown.level = 99;
        shown.captions << viewer.Levl[i]->text();
    }
    shown.lines = ListLines(viewer);
    return shown;
}

// Indexed by mode, then by level - 1: the level buttons change their captions with the mode.
const QStringList CaptionsOf[3] = {
    {QStringLiteral("1分モード"), QStringLiteral("2分モード"), QStringLiteral("3分モード")},
    {QStringLiteral("10秒モード"), QStringLiteral("20秒モード"), QStringLiteral("30秒モード")},
    {QStringLiteral("20問モード"), QStringLiteral("40問モード"), QStringLiteral("60問モード")},
};

// Checks the screen against the expected mode and level, and then the stored choice as well. A
// failing QCOMPARE returns from this helper alone: the test is marked as failed, but the caller
// runs on.
void CompareShown(const Records& viewer, const GameState& state, int mode, int level) {
    const Shown shown = ShownBy(viewer);
    QCOMPARE(shown.mode, mode);
    QCOMPARE(shown.level, level);
    QCOMPARE(shown.captions, CaptionsOf[mode]);
    QCOMPARE(shown.lines, TableLines(state, mode, level));
    QCOMPARE(state.viewer.UK, mode);
    QCOMPARE(state.viewer.UL, level);
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void window();
    void controls_data();
    void controls();
    void chosenColoursShowOnTheButtons();
    void createdFromTheChoice_data();
    void createdFromTheChoice();
    void refres_data();
    void refres();
    void refresRefillsTheChosenList();
    void yellowButtonsDoNothing();
    void anotherModeShowsItsLevel1();
    void listShowsWholeLines();
    void everyListStartsAtRank1_data();
    void everyListStartsAtRank1();
    void choiceOutlivesTheWindow();
    void titleScreenOpensTheListChosenLast();

private:
    // A member, because init() starts the check and cleanup() ends it, and the object has to live
    // across both.
    testing::NoWindowLeft windows_;
};

void TestRecords::initTestCase() {
    // The faces the game shows, as it installs them at start-up.
    InstallFontSubstitutions();
}

// Qt Test calls this before each test function and, in data-driven tests, before each row.
void TestRecords::init() {
    windows_.start();
}

// Runs after each test function or row, once the function's local windows are destroyed.
void TestRecords::cleanup() {
    windows_.check();
}

void TestRecords::window() {
    OpenViewer open(0, 1, Fill::No);
    // Binds by reference to the two members in their declared order. A copy is not possible, since
    // a QObject cannot be copied.
    auto& [state, viewer] = open;
    QCOMPARE(viewer.objectName(), QStringLiteral("Records"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("記録"));
    QCOMPARE(viewer.size(), QSize(457, 401));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(viewer.minimumSize(), viewer.maximumSize());
    QVERIFY(!(viewer.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(viewer.windowFlags() & Qt::WindowCloseButtonHint);
}

void TestRecords::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("face");

    const QString pg = QString::fromUtf16(PGothic);
    // The name serves twice, as the row's tag in the test output and as the object name that
    // controls() looks up.
    const auto row = [](const char* name, const char* text, QRect geometry, const QString& face) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << geometry
                            << face;
    };
    row("Kirik(0)", "ノーマル", QRect(16, 16, 137, 33), pg);
    row("Kirik(1)", "サバイバル", QRect(160, 16, 137, 33), pg);
    row("Kirik(2)", "コンテスト", QRect(304, 16, 137, 33), pg);
    // The object names of the level buttons count from 1, but the viewer's array counts from 0, so
    // this is viewer.Levl[0].
    row("Levl(1)", "1分モード", QRect(16, 64, 137, 33), pg);
    row("Levl(2)", "2分モード", QRect(160, 64, 137, 33), pg);
    row("Levl(3)", "3分モード", QRect(304, 64, 137, 33), pg);
    // 244 pixels high as laid out, it shows the nine whole lines that fit.
    row("List1", "記録", QRect(16, 104, 425, 236), QString::fromUtf16(Gothic));
    row("Closer", "閉じる", QRect(160, 360, 137, 33), pg);
}

void TestRecords::controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(QString, face);

    OpenViewer open(0, 1, Fill::No);
    auto& [state, viewer] = open;
    auto* widget = viewer.findChild<QWidget*>(name);
    // findChild returns null for an unknown name; stopping here keeps the lines below from using
    // it.
    QVERIFY(widget);
    // The list is no button and has no caption, so its text is compared only as the accessible
    // name.
    if (const auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), text);
    QCOMPARE(widget->accessibleName(), text);
    QCOMPARE(widget->geometry(), geometry);
    // family() gives the name asked for, not the face found, so this holds whichever fonts are
    // installed.
    QCOMPARE(widget->font().family(), face);
    QCOMPARE(widget->font().pointSizeF(), 18.0);
    const QList<QWidget*> groups = {viewer.Kirik[0], viewer.Kirik[1], viewer.Kirik[2],
                                    viewer.Levl[0],  viewer.Levl[1],  viewer.Levl[2],
                                    viewer.List1,    viewer.Closer};
    // Ties the object found by name to the viewer's own pointers, so that both ways of reaching a
    // control lead to the same widgets.
    QVERIFY(groups.contains(widget));

    const auto* line = viewer.findChild<QFrame*>(QStringLiteral("Line1"));
    QVERIFY(line && line == viewer.Line1);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->geometry().left(), 8);
    QCOMPARE(line->geometry().right(), 447);
    // The line must cross y = 56; its thickness is left open.
    QVERIFY(line->geometry().top() <= 56 && line->geometry().bottom() >= 56);
}

// Looks at painted pixels, because a colour set on a button does not prove that the widget style
// paints it.
void TestRecords::chosenColoursShowOnTheButtons() {
    OpenViewer open(1, 3, Fill::No);
    auto& [state, viewer] = open;
    viewer.show();
    // The median of each channel inside the frame: the face colour, whatever the text.
    const auto colourOf = [](QPushButton* button) {
        const QImage image = button->grab().toImage();
        std::array<std::vector<int>, 3> channels;
        // Leaves out three pixels at each edge, so that the frame does not count.
        for (int y = 3; y < image.height() - 3; ++y) {
            for (int x = 3; x < image.width() - 3; ++x) {
                const QColor c = image.pixelColor(x, y);
                channels[0].push_back(c.red());
                channels[1].push_back(c.green());
                channels[2].push_back(c.blue());
            }
        }
        // nth_element puts the median at size / 2 without sorting the rest. The lambda below reads
        // that same index, so it must come after this loop.
        for (auto& channel : channels)
            std::nth_element(channel.begin(), channel.begin() + channel.size() / 2, channel.end());
        const auto median = [](const std::vector<int>& v) { return v[v.size() / 2]; };
        return QColor(median(channels[0]), median(channels[1]), median(channels[2]));
    };
    for (QPushButton* button : {viewer.Kirik[1], viewer.Levl[2]}) {
        const QColor yellow = colourOf(button);
        // The limits are loose because a style may shade the face: red and green must be high and
        // blue clearly lower.
        QVERIFY2(yellow.red() > 200 && yellow.green() > 200 && yellow.blue() < 150,
                 qPrintable(yellow.name()));
    }
    // The four buttons left over when mode 1 and level 3 are chosen.
    for (QPushButton* button : {viewer.Kirik[0], viewer.Kirik[2], viewer.Levl[0], viewer.Levl[1]}) {
        const QColor grey = colourOf(button);
        QVERIFY2(grey.red() == grey.blue() && grey.red() > 200, qPrintable(grey.name()));
    }
}

void TestRecords::createdFromTheChoice_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    for (int m = 0; m < 3; ++m)
        for (int level = 1; level <= 3; ++level)
            QTest::addRow("mode %d level %d", m, level) << m << level;
}

void TestRecords::createdFromTheChoice() {
    QFETCH(int, mode);
    QFETCH(int, level);
    OpenViewer open(mode, level, Fill::No);
    auto& [state, viewer] = open;
    // Before Refres, the constructor alone must have set colours and captions. The lines are left
    // out here and compared after the call.
    const Shown before = ShownBy(viewer);
    QCOMPARE(before.mode, mode);
    QCOMPARE(before.level, level);
    QCOMPARE(before.captions, CaptionsOf[mode]);
    viewer.Refres(10, 10);
    CompareShown(viewer, state, mode, level);
}

// Each row gives the choice at construction, the two arguments, and the choice expected
// afterwards. Modes count from 0 and levels from 1.
void TestRecords::refres_data() {
    QTest::addColumn<int>("fromMode");
    QTest::addColumn<int>("fromLevel");
    QTest::addColumn<int>("fst");
    QTest::addColumn<int>("snd");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");

    // The window still shows the old choice when the call arrives, and both parts change at once.
    // The requested level must survive the change of mode: 0 and 2 give Normal 2, not Normal 1.
    QTest::newRow("stale choice: Survival 3 to Normal 2") << 1 << 3 << 0 << 2 << 0 << 2;
    QTest::newRow("stale choice: Normal 2 to Contest 1") << 0 << 2 << 2 << 1 << 2 << 1;
    QTest::newRow("stale choice: Contest 1 to Survival 3") << 2 << 1 << 1 << 3 << 1 << 3;
    QTest::newRow("level 1 to another mode's level 1") << 1 << 1 << 2 << 10 << 2 << 1;
    QTest::newRow("same mode, other level") << 1 << 1 << 1 << 3 << 1 << 3;
    QTest::newRow("same mode and level") << 2 << 2 << 2 << 2 << 2 << 2;
    // Values without a button change nothing, but the list is still filled, as refres() also
    // compares the lines.
    QTest::newRow("10 and 10 keep the choice") << 1 << 2 << 10 << 10 << 1 << 2;
    QTest::newRow("255 and 255 keep the choice") << 2 << 3 << 255 << 255 << 2 << 3;
    // A change of mode without a level falls back to level 1: from Normal 3, the arguments 1 and
    // 10 lead to Survival 1.
    QTest::newRow("mode only") << 0 << 3 << 1 << 10 << 1 << 1;
    QTest::newRow("level only") << 2 << 3 << 10 << 2 << 2 << 2;
    // 3 is just past the last mode button. The old choice stays, including its level.
    QTest::newRow("no mode button 3") << 0 << 2 << 3 << 10 << 0 << 2;
    QTest::newRow("no mode button 9") << 1 << 2 << 9 << 10 << 1 << 2;
    // Levels start at 1, so 0 lies just below the valid range and 4 just above it.
    QTest::newRow("no level button 0") << 1 << 2 << 10 << 0 << 1 << 2;
    QTest::newRow("no level button 4") << 2 << 3 << 10 << 4 << 2 << 3;
}

void TestRecords::refres() {
    QFETCH(int, fromMode);
    QFETCH(int, fromLevel);
    QFETCH(int, fst);
    QFETCH(int, snd);
    QFETCH(int, mode);
    QFETCH(int, level);
    OpenViewer open(fromMode, fromLevel, Fill::No);
    auto& [state, viewer] = open;
    viewer.Refres(static_cast<std::uint8_t>(fst), static_cast<std::uint8_t>(snd));
    CompareShown(viewer, state, mode, level);
}

void TestRecords::refresRefillsTheChosenList() {
    OpenViewer open(0, 2);
    auto& [state, viewer] = open;
    RecordEntry entry;
    entry.Score = 99;
    entry.Name = {'N', 'e', 'w', '!'};
    entry.RangeIndex = 3;
    // Inserted after the list was filled, at level 2 and rank 1, which is the list on screen. The
    // viewer can show it only by reading the table again.
    InsertRecord(state.records, GameMode::Normal, 2, 1, entry);
    // Mode and level are those already chosen; the call must refill the list all the same.
    viewer.Refres(0, 2);
    CompareShown(viewer, state, 0, 2);
    QCOMPARE(viewer.List1->item(0)->text(), QStringLiteral(" 1位 New!      99問   0...20"));
}

void TestRecords::yellowButtonsDoNothing() {
    OpenViewer open(1, 2);
    auto& [state, viewer] = open;
    const Shown before = ShownBy(viewer);
    // The selected row and the score changed below are two markers: filling the list again would
    // bring in the new score and could lose the selection.
    viewer.List1->setCurrentRow(5);
    state.records.at(GameMode::Survival, 2, 1).Score = 123456;

    QTest::mouseClick(viewer.Kirik[1], Qt::LeftButton);
    QTest::mouseClick(viewer.Levl[1], Qt::LeftButton);
    // The handlers are also called directly. KirikClick counts from 0 and LevlClick from 1, so
    // these are the same two buttons as above.
    viewer.KirikClick(1);
    viewer.LevlClick(2);

    const Shown after = ShownBy(viewer);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(after.level, before.level);
    QCOMPARE(after.captions, before.captions);
    // The table now holds 123456 at rank 1, so equal lines mean that the list was not read again.
    QCOMPARE(after.lines, before.lines);
    QCOMPARE(viewer.List1->currentRow(), 5);
    QCOMPARE(state.viewer.UK, 1);
    QCOMPARE(state.viewer.UL, 2);
}

void TestRecords::anotherModeShowsItsLevel1() {
    OpenViewer open(0, 3);
    auto& [state, viewer] = open;
    // The viewer is at level 3, yet the new mode must open at its level 1.
    QTest::mouseClick(viewer.Kirik[2], Qt::LeftButton);
    CompareShown(viewer, state, 2, 1);
    QTest::mouseClick(viewer.Levl[2], Qt::LeftButton);
    CompareShown(viewer, state, 2, 3);
    // The level had been set to 3 again, so this shows the reset for a second mode too.
    QTest::mouseClick(viewer.Kirik[1], Qt::LeftButton);
    CompareShown(viewer, state, 1, 1);
    QTest::mouseClick(viewer.Levl[1], Qt::LeftButton);
    CompareShown(viewer, state, 1, 2);
}

void TestRecords::listShowsWholeLines() {
    OpenViewer open(0, 1);
    auto& [state, viewer] = open;
    viewer.show();
    // Row and viewport sizes are read from the window on screen, once it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QListWidget& list = *viewer.List1;
    const int row = list.visualItemRect(list.item(0)).height();
    QVERIFY(row > 0);
    // No remainder means that no row is cut off at the bottom.
    QCOMPARE(list.viewport()->height() % row, 0);
    QCOMPARE(list.viewport()->height() / row, 9);
    // The bottom pixel belongs to row 8, counted from 0, so the ninth line reaches the edge.
    QCOMPARE(list.indexAt(QPoint(1, list.viewport()->height() - 1)).row(), 8);
}

void TestRecords::everyListStartsAtRank1_data() {
    QTest::addColumn<int>("mode");  // the mode button clicked, or -1
    QTest::addColumn<int>("level"); // then the level button clicked, or -1
    QTest::newRow("another level") << -1 << 2;
    QTest::newRow("another mode") << 1 << -1;
    QTest::newRow("another mode and level") << 2 << 3;
}

void TestRecords::everyListStartsAtRank1() {
    QFETCH(int, mode);
    QFETCH(int, level);
    OpenViewer open(0, 1);
    auto& [state, viewer] = open;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.List1->scrollToBottom();
    // Without a real scroll away from the top, the zero expected at the end would prove nothing.
    QVERIFY(viewer.List1->verticalScrollBar()->value() > 0);
    if (mode >= 0)
        QTest::mouseClick(viewer.Kirik[static_cast<std::size_t>(mode)], Qt::LeftButton);
    // The table gives the level from 1 while the array starts at 0: level 2 is Levl[1].
    if (level >= 0)
        QTest::mouseClick(viewer.Levl[static_cast<std::size_t>(level - 1)], Qt::LeftButton);
    QCOMPARE(viewer.List1->verticalScrollBar()->value(), 0);
    QCOMPARE(viewer.List1->indexAt(QPoint(1, 1)).row(), 0);
}

// Three viewers follow one another on one state. The inner blocks destroy the first two, so
// GameState is what carries the choice from each to the next.
void TestRecords::choiceOutlivesTheWindow() {
    GameState state = Distinct(0, 1);
    {
        Records viewer(state, nullptr);
        viewer.Refres(10, 10);
        viewer.show();
        QTest::mouseClick(viewer.Kirik[2], Qt::LeftButton);
        QTest::mouseClick(viewer.Levl[2], Qt::LeftButton);
        // The close button must hide the dialog and end it as rejected; even so, the choice is
        // kept.
        QTest::mouseClick(viewer.Closer, Qt::LeftButton);
        QVERIFY(!viewer.isVisible());
        QCOMPARE(viewer.result(), QDialog::Rejected);
    }
    QCOMPARE(state.viewer.UK, 2);
    QCOMPARE(state.viewer.UL, 3);
    {
        Records viewer(state, nullptr);
        viewer.Refres(10, 10);
        CompareShown(viewer, state, 2, 3);
        viewer.show();
        // Level 1 is chosen and the window is then closed by close() instead of its button. The
        // third viewer must open on Contest 1.
        QTest::mouseClick(viewer.Levl[0], Qt::LeftButton);
        viewer.close();
        QVERIFY(!viewer.isVisible());
    }
    Records viewer(state, nullptr);
    viewer.Refres(10, 10);
    CompareShown(viewer, state, 2, 1);
}

void TestRecords::titleScreenOpensTheListChosenLast() {
    const testing::WorkFolder dir;
    QVERIFY(dir.isValid());
    ScriptedHost host;
    host.appFolder = dir.path();
    GameState state;
    {
        Entrance entrance(host, state);
        entrance.Load();
        // Replaces the records after Load, so that the lists can be told apart whatever Load put
        // there. The choice is not copied, so the first expect checks the one that state already
        // has.
        state.records = Distinct(0, 1).records;

        // Set at the end of the callback. A failed QVERIFY inside it returns from the callback
        // alone, so this flag tells the test whether the callback got past the checks of type and
        // parent.
        bool driven = false;
        const auto expect = [&](int mode, int level) {
            // Mode and level are captured by value because the callback runs after expect has
            // returned; the rest is captured by reference and outlives it.
            host.modalScreens.push_back([&, mode, level](QWidget& screen) {
                auto* viewer = qobject_cast<Records*>(&screen);
                QVERIFY(viewer);
                QCOMPARE(viewer->parentWidget(), &entrance);
                CompareShown(*viewer, state, mode, level);
                driven = true;
            });
        };
        // The callback has to be queued before the click, as it is run for the modal screen that
        // the click opens.
        expect(0, 1);
        entrance.ComsClick(3);
        QVERIFY(driven);

        // The second opening changes the choice to Contest 3 and closes the viewer through its own
        // handler.
        host.modalScreens.push_back([](QWidget& screen) {
            auto& viewer = static_cast<Records&>(screen);
            QTest::mouseClick(viewer.Kirik[2], Qt::LeftButton);
            QTest::mouseClick(viewer.Levl[2], Qt::LeftButton);
            viewer.CloserClick();
        });
        entrance.ComsClick(3);

        // Still true from the first opening, so it must be reset before it can vouch for the
        // third.
        driven = false;
        expect(2, 3);
        entrance.ComsClick(3);
        QVERIFY(driven);
        // One journal entry for each of the three openings.
        QCOMPARE(host.journal.count(QStringLiteral("modal Records")), 3);
    }
}

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
