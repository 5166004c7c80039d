// The settings dialog's drop-down as a screen reader meets it: the range it shows is its
// description, and each range the keys choose is said, through the accessibility bridge that
// with_atspi.sh starts.

#include "../spoken.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "screens/setup/setup.h"

#include <QAccessible>
#include <QComboBox>
#include <QTest>

using namespace sorobina;

class TestSetupReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rangeIsSaidAsTheKeysChooseIt();
};

void TestSetupReader::initTestCase() {
    QVERIFY(testing::RecordSpokenFromNowOn());
}

void TestSetupReader::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

void TestSetupReader::rangeIsSaidAsTheKeysChooseIt() {
    ScriptedHost host;
    Settings settings;
    SetDefaultSettings(settings, host.applicationFolder());
    Setup dialog(host, settings);
    dialog.Combo1->setCurrentIndex(1);
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(dialog.Combo1);
    QCOMPARE(combo->text(QAccessible::Description), QStringLiteral("1から9"));

    SKIP_WITHOUT_READER();
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.Combo1->setFocus();
    testing::TakeSpoken();
    QStringList heard;
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Down}) {
        QTest::keyClick(dialog.Combo1, key);
        heard << testing::TakeSpoken().join(QLatin1Char('|'));
    }
    // The last range has none below it: nothing changes, nothing is said.
    QCOMPARE(heard, (QStringList{"0から10", "0から20", "0から10", "-20から20", ""}));
    QCOMPARE(combo->text(QAccessible::Description), QStringLiteral("-20から20"));
    // Set from the settings, the range is not said.
    dialog.Combo1->setCurrentIndex(4);
    QCOMPARE(testing::TakeSpoken(), QStringList());
    QCOMPARE(combo->text(QAccessible::Description), QStringLiteral("-5から5"));
}

QTEST_MAIN(TestSetupReader)
#include "tst_setup_reader.moc"
