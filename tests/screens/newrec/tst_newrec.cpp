/*
 * Checks the name entry dialog: its layout, the 70 keys, the cursor over the four cells, and when
 * the name is stored. The tests click the dialog's own widgets through Type and read the result
 * back from the cells' text and background colour. Each test creates the FixedName before the
 * NewRec that refers to it, and expects it to stay unchanged until Exxt is clicked. What the cells
 * show and what the name holds are therefore checked separately.
 */
#include "model/game_state.h"
#include "screens/look.h"
#include "screens/newrec/newrec.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace sorobina;

namespace {

const QColor Yellow(255, 255, 0);

// Blanks are kept, so an expected text such as "BCD " must include its trailing space.
QString Cells(const NewRec& screen) {
    QString text;
    for (const QLabel* cell : screen.Nam)
        text += cell->text();
    return text;
}

// The cell under the cursor, or -1 unless exactly one cell is yellow and the others plain.
int CursorCell(const NewRec& screen) {
    // A second yellow cell fails the first condition because cursor is already set, and then
    // differs from the button colour, so the result is -1. This relies on the two colours being
    // different, which window() checks.
    int cursor = -1;
    for (int k = 0; k < 4; ++k) {
        const QColor colour = BackColor(*screen.Nam[k]);
        if (colour == Yellow && cursor < 0)
            cursor = k;
        else if (colour != NewRec::ButtonFace())
            return -1;
    }
    return cursor;
}

// The keyboard as it stands on the screen: each row's captions and their indices.
struct KeyRow {
    const char* captions;
    int first;
};
// Rows are in screen order, not index order: the digits are on top but have the indices 60 to 69.
// Together the rows cover 0 to 69 once each.
const std::array<KeyRow, 7> Keyboard = {{{"0123456789", 60},
                                         {"ABCDEFGHIJ", 0},
                                         {"KLMNOPQRST", 10},
                                         {"UVWXYZ-=!?", 20},
                                         {"abcdefghij", 30},
                                         {"klmnopqrst", 40},
                                         {"uvwxyz.,/ ", 50}}};

// Case matters: 'Q' is 10 + 6 = 16 and 'q' is 40 + 6 = 46. The result is -1 for a character
// without a key.
int KeyOf(char c) {
    for (const KeyRow& row : Keyboard)
        for (int column = 0; column < 10; ++column)
            if (row.captions[column] == c)
                return row.first + column;
    return -1;
}

// KeyOf's result is used as an index unchecked, so the text may hold only characters from the
// Keyboard table.
void Type(NewRec& screen, const char* text) {
    for (; *text; ++text)
        QTest::mouseClick(screen.Inp[KeyOf(*text)], Qt::LeftButton);
}

} // namespace

class TestNewRec : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window();
    void keyboard();
    void firstEntryConfirmedAtOnce();
    void keysFillTheCellsAndStayOnTheLast();
    void cellClickMovesTheCursor();
    void cur_data();
    void cur();
    void secondEntryStartsFromTheLastName();
    void closeBoxLeavesTheNameUnchanged();
    void typingChangesNoCell();

private:
    // Number of top-level widgets before the test; cleanup expects the same number once the test's
    // dialog is destroyed.
    int windows_ = 0;
};

void TestNewRec::init() {
    windows_ = QApplication::topLevelWidgets().size();
}

void TestNewRec::cleanup() {
    QCOMPARE(QApplication::topLevelWidgets().size(), windows_);
}

void TestNewRec::window() {
    FixedName name;
    NewRec screen(name, nullptr);
    QCOMPARE(screen.windowTitle(), QStringLiteral("Sorobina - 新記録"));
    QCOMPARE(screen.size(), QSize(337, 377));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(screen.minimumSize(), screen.maximumSize());
    QVERIFY(!(screen.windowFlags() & Qt::WindowMinMaxButtonsHint));

    const QString pg = QString::fromUtf16(PGothic);
    QCOMPARE(screen.Label1->text(), QStringLiteral("新記録達成！"));
    QCOMPARE(screen.Label1->geometry(), QRect(8, 8, 321, 33));
    QCOMPARE(screen.Label2->text(), QStringLiteral("名前入力："));
    QCOMPARE(screen.Label2->geometry(), QRect(8, 40, 321, 33));
    for (const QLabel* label : {screen.Label1, screen.Label2}) {
        QCOMPARE(label->font().family(), pg);
        QCOMPARE(label->font().pointSizeF(), 21.75);
    }
    QCOMPARE(screen.Exxt->text(), QStringLiteral("終了"));
    QCOMPARE(screen.Exxt->objectName(), QStringLiteral("Exxt"));
    QCOMPARE(screen.Exxt->geometry(), QRect(216, 88, 105, 33));
    QCOMPARE(screen.Exxt->font().family(), pg);
    QCOMPARE(screen.Exxt->font().pointSizeF(), 18.0);

    for (int k = 0; k < 4; ++k) {
        const QLabel* cell = screen.Nam[k];
        QCOMPARE(cell->objectName(), QStringLiteral("Nam(%1)").arg(k));
        QCOMPARE(cell->text(), QStringLiteral("A"));
        // Cells are 49 wide but 48 apart, so neighbours share one pixel column and their frames
        // look like a single line: cell 0 ends at x = 64, where cell 1 begins.
        QCOMPARE(cell->geometry(), QRect(16 + 48 * k, 80, 49, 49));
        QCOMPARE(cell->alignment(), Qt::AlignCenter);
        QCOMPARE(cell->frameShape(), QFrame::Box);
        QCOMPARE(cell->lineWidth(), 1);
        QCOMPARE(cell->font().family(), QString::fromUtf16(Mincho));
        QCOMPARE(cell->font().pointSizeF(), 27.75);
        QVERIFY(cell->font().bold());
        QVERIFY(!cell->accessibleName().isEmpty());
    }
    // A new dialog has its cursor on the first cell even before Cur is called.
    QCOMPARE(CursorCell(screen), 0);
    QVERIFY(NewRec::ButtonFace() != Yellow);
}

void TestNewRec::keyboard() {
    FixedName name;
    NewRec screen(name, nullptr);
    QSet<QPushButton*> seen;
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int i = Keyboard[r].first + c;
            QPushButton* key = screen.Inp[i];
            const QString caption(QLatin1Char(Keyboard[r].captions[c]));
            QCOMPARE(key->objectName(), QStringLiteral("Inp(%1)").arg(i));
            QCOMPARE(key->text(), caption);
            // Keys overlap by one pixel too. 'Q' in row 2, column 6 is Inp(16) at x = 8 + 192 =
            // 200 and y = 144 + 64 = 208.
            QCOMPARE(key->geometry(), QRect(8 + 32 * c, 144 + 32 * r, 33, 33));
            QCOMPARE(key->font().family(), QString::fromUtf16(Mincho));
            QCOMPARE(key->font().pointSizeF(), 18.0);
            QVERIFY(key->font().bold());
            // A blank caption tells a screen reader nothing, so the space key needs a word as its
            // accessible name.
            QCOMPARE(key->accessibleName(), caption == " " ? QStringLiteral("スペース") : caption);
            seen.insert(key);
        }
    }
    // A set drops duplicates, so 70 entries prove that no button stands under two indices.
    QCOMPARE(seen.size(), 70);
}

// The A's that the cells show at first count as a real entry: ending without typing stores "AAAA",
// not the empty initial name.
void TestNewRec::firstEntryConfirmedAtOnce() {
    FixedName name;
    NewRec screen(name, nullptr);
    screen.Cur(0);
    screen.show();
    QTest::mouseClick(screen.Exxt, Qt::LeftButton);
    QCOMPARE(name.text(), QStringLiteral("AAAA"));
    QCOMPARE(screen.result(), QDialog::Accepted);
    QVERIFY(!screen.isVisible());
    QCOMPARE(Cells(screen), QStringLiteral("AAAA"));
}

void TestNewRec::keysFillTheCellsAndStayOnTheLast() {
    FixedName name;
    NewRec screen(name, nullptr);
    Type(screen, "BCD");
    QCOMPARE(Cells(screen), QStringLiteral("BCDA"));
    QCOMPARE(CursorCell(screen), 3);
    // The cursor is on cell 3 after "BCD" and does not wrap or move further, so these five keys
    // overwrite one another there and the '!' remains.
    Type(screen, "xyz0!");
    QCOMPARE(Cells(screen), QStringLiteral("BCD!"));
    Type(screen, " ");
    QCOMPARE(Cells(screen), QStringLiteral("BCD "));
    QCOMPARE(CursorCell(screen), 3);
    // Typing alone stores nothing; the name still holds its four initial null characters.
    QCOMPARE(name.text(), QString(4, QChar(0)));
}

void TestNewRec::cellClickMovesTheCursor() {
    FixedName name;
    NewRec screen(name, nullptr);
    QTest::mouseClick(screen.Nam[2], Qt::LeftButton);
    QCOMPARE(CursorCell(screen), 2);
    // The key goes to the clicked cell and the cursor then moves on from there, from 2 to 3,
    // leaving the other cells as they were.
    Type(screen, "q");
    QCOMPARE(Cells(screen), QStringLiteral("AAqA"));
    QCOMPARE(CursorCell(screen), 3);
    QTest::mouseClick(screen.Nam[0], Qt::LeftButton);
    Type(screen, "/");
    QCOMPARE(Cells(screen), QStringLiteral("/AqA"));
    QCOMPARE(CursorCell(screen), 1);
}

// Targets outside 0 to 3 go to the nearest end, so 4 gives 3 and -1 gives 0. 32767 and -32768 are
// the limits of the 16-bit parameter.
void TestNewRec::cur_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("cursor");
    QTest::newRow("0 to 2") << 0 << 2 << 2;
    QTest::newRow("3 to 1") << 3 << 1 << 1;
    QTest::newRow("to the same cell") << 2 << 2 << 2;
    QTest::newRow("above 3") << 1 << 4 << 3;
    QTest::newRow("32767") << 0 << 32767 << 3;
    QTest::newRow("below 0") << 2 << -1 << 0;
    QTest::newRow("-32768") << 3 << -32768 << 0;
}

void TestNewRec::cur() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, cursor);
    FixedName name;
    NewRec screen(name, nullptr);
    // The first call puts the cursor somewhere else, so the second must also clear the old cell's
    // colour. With equal values the cell has to stay yellow.
    screen.Cur(static_cast<std::int16_t>(from));
    screen.Cur(static_cast<std::int16_t>(to));
    QCOMPARE(CursorCell(screen), cursor);
    // Typing shows that the limited position is used for input too, not just for the colour: a
    // move to 4 must give "AAAz".
    Type(screen, "z");
    QString cells = QStringLiteral("AAAA");
    cells[cursor] = QLatin1Char('z');
    QCOMPARE(Cells(screen), cells);
}

void TestNewRec::secondEntryStartsFromTheLastName() {
    FixedName name;
    NewRec screen(name, nullptr);
    screen.Cur(0);
    screen.show();
    Type(screen, "Ab/ ");
    QTest::mouseClick(screen.Exxt, Qt::LeftButton);
    QCOMPARE(name.text(), QStringLiteral("Ab/ "));

    // The same dialog object is shown again. Its cells keep the last name, but the cursor was left
    // on cell 3, so Cur(0) is needed to start at the front.
    screen.Cur(0);
    screen.show();
    QCOMPARE(Cells(screen), QStringLiteral("Ab/ "));
    QCOMPARE(CursorCell(screen), 0);
    Type(screen, "?");
    QTest::mouseClick(screen.Exxt, Qt::LeftButton);
    // One key replaces the first character and the other three carry over from the previous entry.
    QCOMPARE(name.text(), QStringLiteral("?b/ "));
    QCOMPARE(screen.result(), QDialog::Accepted);
}

// Covers both states of the name: never set, where the null characters must survive, and already
// set to "Kept". In both cases the typed cells are discarded when the dialog is closed.
void TestNewRec::closeBoxLeavesTheNameUnchanged() {
    FixedName name;
    {
        NewRec screen(name, nullptr);
        screen.show();
        Type(screen, "Zz");
        QVERIFY(screen.close());
        QCOMPARE(screen.result(), QDialog::Rejected);
        QCOMPARE(name.text(), QString(4, QChar(0)));
    }
    name.assign(QStringLiteral("Kept"));
    NewRec screen(name, nullptr);
    screen.show();
    Type(screen, "Lost");
    QVERIFY(screen.close());
    QCOMPARE(screen.result(), QDialog::Rejected);
    QCOMPARE(name.text(), QStringLiteral("Kept"));
}

// Letters from the physical keyboard must not reach the cells, whether sent to the dialog or to
// its focused button. The dialog is filled by its own buttons.
void TestNewRec::typingChangesNoCell() {
    FixedName name;
    NewRec screen(name, nullptr);
    screen.show();
    Type(screen, "Qz");
    QWidget* focused = screen.focusWidget();
    QVERIFY(focused);
    QVERIFY(qobject_cast<QPushButton*>(focused));
    // Space, Return and Enter press the focused button, as with any button; nothing else
    // reaches a cell.
    for (QWidget* target : {static_cast<QWidget*>(&screen), focused}) {
        // These characters all have a key on the screen, so any link from the physical keyboard to
        // the cells would show up in the text.
        QTest::keyClicks(target, QStringLiteral("xY9-=/"));
        for (const Qt::Key key :
             {Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_A})
            QTest::keyClick(target, key);
    }
    QCOMPARE(Cells(screen), QStringLiteral("QzAA"));
    QCOMPARE(CursorCell(screen), 2);
    // Escape normally rejects a QDialog and hides it; here the dialog must stay open.
    QVERIFY(screen.isVisible());
    QCOMPARE(name.text(), QString(4, QChar(0)));

    // The arrow key has moved the focus on.
    auto* pressed = qobject_cast<QPushButton*>(screen.focusWidget());
    QVERIFY(pressed);
    // The caption is read from whichever button has the focus now, so the test does not depend on
    // where the arrow key led.
    const QString key = pressed->text();
    QTest::keyClick(pressed, Qt::Key_Return);
    QTest::keyClick(pressed, Qt::Key_Enter);
    // Return and Enter press the button once each, filling cells 2 and 3. With the focus on "y"
    // the text would be "Qzyy".
    QCOMPARE(Cells(screen), QStringLiteral("Qz") + key + key);
    QVERIFY(screen.isVisible());
    QCOMPARE(name.text(), QString(4, QChar(0)));
}

QTEST_MAIN(TestNewRec)
#include "tst_newrec.moc"
