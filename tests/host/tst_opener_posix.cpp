// The opener on POSIX: the program is started without waiting for it and then watched, so one
// that exits with an error after its start is reported then; "Explorer" is the desktop's
// opener. (On Windows only a failed start counts; see tst_opener_windows.)

#include "host/opener.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sorobina;

class TestOpener : public QObject {
    Q_OBJECT
private slots:
    void exitStatus_data();
    void exitStatus();
    void startThatFails();
    void explorerIsTheDesktopsOpener();
};

void TestOpener::exitStatus_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("failures");
    QTest::newRow("exits with an error") << "exit 3" << 1;
    QTest::newRow("killed") << "kill -9 $$" << 1;
    QTest::newRow("exits with success") << "exit 0" << 0;
}

void TestOpener::exitStatus() {
    QFETCH(QString, ending);
    QFETCH(int, failures);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pid = dir.filePath("pid");

    // Even a program that ends at once is reported only later, through the event loop:
    // start() has not waited for it.
    int failed = 0;
    const QString program = QStringLiteral("sh -c \"echo $$ > '%1'; %2\"").arg(pid, ending);
    QVERIFY(opener::start(program, [&] { ++failed; }).ok());
    QCOMPARE(failed, 0);

    // A second program that fails once the first is gone, reaped by the watcher, marks the
    // moment by which the first one's end has been reported.
    bool afterFailed = false;
    const QString after = QStringLiteral("sh -c \"while [ ! -s '%1' ]; do sleep 0.01; done; "
                                         "while kill -0 $(cat '%1') 2>/dev/null; do sleep 0.01; "
                                         "done; exit 1\"")
                              .arg(pid);
    QVERIFY(opener::start(after, [&] { afterFailed = true; }).ok());
    QTRY_VERIFY_WITH_TIMEOUT(afterFailed, 30000);
    QCOMPARE(failed, failures);
    // Each watcher goes once its program has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestOpener::startThatFails() {
    bool failed = false;
    const Status s = opener::start(QStringLiteral("no-such-program-of-sorobina Readme.htm"),
                                   [&] { failed = true; });
    QVERIFY(!s.ok());
    QVERIFY(s.error().contains(QStringLiteral("no-such-program-of-sorobina")));
    QCoreApplication::processEvents();
    QVERIFY(!failed);
}

void TestOpener::explorerIsTheDesktopsOpener() {
    QCOMPARE(opener::programFor("Explorer"), QStringLiteral("xdg-open"));
    QCOMPARE(opener::programFor("explorer"), QStringLiteral("xdg-open"));
    QCOMPARE(opener::programFor("sh"), QStringLiteral("sh"));
}

QTEST_GUILESS_MAIN(TestOpener)
#include "tst_opener_posix.moc"
