// The name entry as a screen reader meets it: what it is told as the screen opens and at each
// press of an on-screen key, and how the cursor's cell reads. The spoken lines come through
// the accessibility bridge, which with_atspi.sh starts.

#include "../spoken.h"
#include "model/game_state.h"
#include "screens/newrec/newrec.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace sorobina;

namespace {

// The key of the on-screen keyboard whose caption is c.
QPushButton* KeyOf(NewRec& screen, QChar c) {
    for (QPushButton* key : screen.Inp) {
        if (key->text() == QString(c))
            return key;
    }
    return nullptr;
}

// Presses keys and cells in turn, a letter a key and a digit 1 to 4 the cell of that number, by
// a click or by Space on the focused control; each press's line, or "" where none was said.
QStringList PressAndHear(NewRec& screen, const QString& presses, bool byKeyboard) {
    QStringList heard;
    for (QChar c : presses) {
        QWidget* control = c >= QLatin1Char('1') && c <= QLatin1Char('4')
                               ? static_cast<QWidget*>(screen.Nam[c.digitValue() - 1])
                               : KeyOf(screen, c == QLatin1Char('_') ? QLatin1Char(' ') : c);
        if (byKeyboard) {
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key_Space);
        } else {
            QTest::mouseClick(control, Qt::LeftButton);
        }
        heard << testing::TakeSpoken().join(QLatin1Char('|'));
    }
    return heard;
}

} // namespace

class TestNewRecReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void cursorCellReads();
    void opensWithTheNameAndCursor();
    void eachPressIsSpoken_data();
    void eachPressIsSpoken();
};

void TestNewRecReader::initTestCase() {
    QVERIFY(testing::RecordSpokenFromNowOn());
}

void TestNewRecReader::init() {
    testing::SpokenLines().clear();
}

void TestNewRecReader::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

// Each cell reads as a button with its place and character; the cursor's cell says so.
void TestNewRecReader::cursorCellReads() {
    FixedName name;
    NewRec screen(name, nullptr);
    screen.Cur(2);
    for (int k = 0; k < 4; ++k) {
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(screen.Nam[k]);
        QCOMPARE(cell->role(), QAccessible::Button);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("名前の%1文字目 A").arg(k + 1));
        QCOMPARE(cell->text(QAccessible::Description),
                 k == 2 ? QStringLiteral("カーソル") : QString());
    }
    screen.InpClick(1);
    QCOMPARE(QAccessible::queryAccessibleInterface(screen.Nam[2])->text(QAccessible::Name),
             QStringLiteral("名前の3文字目 B"));
    QCOMPARE(QAccessible::queryAccessibleInterface(screen.Nam[3])->text(QAccessible::Description),
             QStringLiteral("カーソル"));
    QCOMPARE(QAccessible::queryAccessibleInterface(screen.Nam[2])->text(QAccessible::Description),
             QString());
}

// The name so far and the cursor's cell are told once the screen is the active window, after
// the screen reader has read the window and its focus.
void TestNewRecReader::opensWithTheNameAndCursor() {
    SKIP_WITHOUT_READER();
    FixedName name;
    NewRec screen(name, nullptr);
    screen.InpClick(33);
    screen.InpClick(59);
    screen.Cur(0);
    testing::TakeSpoken();
    screen.show();
    QCOMPARE(testing::TakeSpoken(), QStringList());
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(testing::TakeSpoken(), QStringList{"名前 d AA カーソル 1文字目"});
}

void TestNewRecReader::eachPressIsSpoken_data() {
    QTest::addColumn<QString>("presses");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QStringList>("heard");

    for (const bool byKeyboard : {false, true}) {
        const char* how = byKeyboard ? "Space" : "click";
        QTest::addRow("keys, %s", how) << "Ab" << byKeyboard
                                       << QStringList{"1文字目 A 名前 AAAA カーソル 2文字目",
                                                      "2文字目 b 名前 AbAA カーソル 3文字目"};
        QTest::addRow("the last cell stays, %s", how)
            << "4z_" << byKeyboard
            << QStringList{"名前 AAAA カーソル 4文字目", "4文字目 z 名前 AAAz カーソル 4文字目",
                           "4文字目 スペース 名前 AAA  カーソル 4文字目"};
        QTest::addRow("a cell, then a key, %s", how)
            << "3?" << byKeyboard
            << QStringList{"名前 AAAA カーソル 3文字目", "3文字目 ? 名前 AA?A カーソル 4文字目"};
    }
}

void TestNewRecReader::eachPressIsSpoken() {
    SKIP_WITHOUT_READER();
    QFETCH(QString, presses);
    QFETCH(bool, byKeyboard);
    QFETCH(QStringList, heard);

    FixedName name;
    NewRec screen(name, nullptr);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    testing::TakeSpoken();
    QCOMPARE(PressAndHear(screen, presses, byKeyboard), heard);
}

QTEST_MAIN(TestNewRecReader)
#include "tst_newrec_reader.moc"
