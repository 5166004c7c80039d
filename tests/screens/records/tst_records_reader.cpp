// The records viewer as a screen reader meets it: the list it shows is told as it opens and at
// each change. The spoken lines come through the accessibility bridge, which with_atspi.sh
// starts.

#include "../spoken.h"
#include "model/game_state.h"
#include "screens/records/records.h"
#include "screens/records/records_rig.h"
#include "support/screen_case.h"

#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace sorobina;

Q_DECLARE_METATYPE(std::uint8_t)

class TestRecordsReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void opensOnItsList_data();
    void opensOnItsList();
    void eachChangeIsSpoken();
    void listSaysItsRow();
};

void TestRecordsReader::initTestCase() {
    QVERIFY(testing::RecordSpokenFromNowOn());
}

void TestRecordsReader::init() {
    testing::SpokenLines().clear();
}

void TestRecordsReader::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

void TestRecordsReader::opensOnItsList_data() {
    QTest::addColumn<int>("chosenMode");
    QTest::addColumn<int>("chosenLevel");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("heard");

    // From the title screen, on the list chosen last.
    QTest::newRow("Normal, first opening") << 0 << 1 << 10 << 10 << "ノーマル 1分モードの記録";
    QTest::newRow("Contest, level 3") << 2 << 3 << 10 << 10 << "コンテスト 60問モードの記録";
    // After a run with a new record, on the run's list, whatever was chosen before.
    QTest::newRow("Survival run") << 0 << 1 << 1 << 2 << "サバイバル 20秒モードの記録";
    QTest::newRow("Normal run, level 2") << 1 << 3 << 0 << 2 << "ノーマル 2分モードの記録";
}

// The list is told once, as the viewer becomes the active window, after the screen reader has
// read the window and the button with the focus.
void TestRecordsReader::opensOnItsList() {
    SKIP_WITHOUT_READER();
    QFETCH(int, chosenMode);
    QFETCH(int, chosenLevel);
    QFETCH(int, mode);
    QFETCH(int, level);
    QFETCH(QString, heard);

    GameState state;
    state.viewer.UK = static_cast<std::uint8_t>(chosenMode);
    state.viewer.UL = static_cast<std::uint8_t>(chosenLevel);
    Records viewer(state, nullptr);
    viewer.Refres(static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(level));
    viewer.show();
    QCOMPARE(testing::TakeSpoken(), QStringList());
    viewer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QCOMPARE(testing::TakeSpoken(), QStringList{heard});
}

void TestRecordsReader::eachChangeIsSpoken() {
    SKIP_WITHOUT_READER();
    GameState state;
    Records viewer(state, nullptr);
    viewer.Refres(10, 10);
    QVERIFY(testing::ShowActive(viewer));
    testing::TakeSpoken();

    QStringList heard;
    for (QPushButton* button : {viewer.Kirik[1], viewer.Levl[2], viewer.Levl[2], viewer.Kirik[1],
                                viewer.Kirik[2], viewer.Kirik[0]}) {
        QTest::mouseClick(button, Qt::LeftButton);
        heard << testing::TakeSpoken().join(QLatin1Char('|'));
    }
    // A click on the chosen button changes nothing and says nothing.
    QCOMPARE(heard, (QStringList{"サバイバル 10秒モードの記録", "サバイバル 30秒モードの記録", "",
                                 "", "コンテスト 20問モードの記録", "ノーマル 1分モードの記録"}));
}

// The list says the row it is on as it takes the focus, and again where Up or Down has no row
// to go to; the screen reader says the rows the keys move to.
void TestRecordsReader::listSaysItsRow() {
    SKIP_WITHOUT_READER();
    GameState state = testing::OneRecord();
    Records viewer(state, nullptr);
    viewer.Refres(10, 10);
    QVERIFY(testing::ShowActive(viewer));
    testing::TakeSpoken();

    QStringList heard;
    viewer.List1->setFocus(Qt::TabFocusReason);
    heard << testing::TakeSpoken().join(QLatin1Char('|'));
    QCOMPARE(viewer.List1->currentRow(), 0);
    QVERIFY(viewer.List1->selectedItems().isEmpty());
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_End, Qt::Key_Down}) {
        QTest::keyClick(viewer.List1, key);
        heard << testing::TakeSpoken().join(QLatin1Char('|'));
    }
    QCOMPARE(heard, (QStringList{"1位 abcd 25問 1から9", "1位 abcd 25問 1から9", "", "",
                                 "20位 0問 1から5"}));
    QCOMPARE(viewer.List1->currentRow(), 19);
    // A list chosen anew starts at rank 1.
    QTest::mouseClick(viewer.Levl[1], Qt::LeftButton);
    QCOMPARE(viewer.List1->currentRow(), 0);
}

QTEST_MAIN(TestRecordsReader)
#include "tst_records_reader.moc"
