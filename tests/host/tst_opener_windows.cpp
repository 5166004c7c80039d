// The opener on Windows: "Explorer" is the system's own explorer.exe, by its full path, never a
// program of that name in the current directory (the game's folder, when the help starts);
// every program is started without waiting, in the current directory, in a maximized window.
// startup_probe reports how it was started. (On POSIX the desktop's opener is watched; see
// tst_opener_posix.)

#include "host/opener.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

using namespace sorobina;
using namespace sorobina::testing;

class TestOpener : public QObject {
    Q_OBJECT
private slots:
    void explorerIsTheSystemsOwn_data();
    void explorerIsTheSystemsOwn();
    void startsMaximizedInTheCurrentDirectory();
    void startThatFails();
};

void TestOpener::explorerIsTheSystemsOwn_data() {
    QTest::addColumn<QString>("word");
    QTest::newRow("Explorer") << "Explorer";
    QTest::newRow("letter case") << "EXPLORER";
}

void TestOpener::explorerIsTheSystemsOwn() {
    QFETCH(QString, word);
    const QString windows = QDir::toNativeSeparators(qEnvironmentVariable("SystemRoot"));
    QVERIFY(!windows.isEmpty());
    const QString program = opener::programFor(word);
    QCOMPARE(program.toLower(), (windows + "\\explorer.exe").toLower());
    QVERIFY(QFileInfo(program).isFile());
    QCOMPARE(opener::programFor("notepad"), QStringLiteral("notepad"));
}

void TestOpener::startsMaximizedInTheCurrentDirectory() {
    const WorkFolder work;
    QVERIFY(work.isValid());
    const QString probe = QCoreApplication::applicationDirPath() + "/startup_probe.exe";
    QVERIFY(QFileInfo(probe).isFile());
    bool failed = false;
    QVERIFY(opener::start("\"" + probe + "\" started \"two words\"", [&] { failed = true; }).ok());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work.filePath("started")), 30000);
    const QList<QByteArray> lines = Contents(work.filePath("started")).split('\n');
    QCOMPARE(lines.value(0), "show window " + QByteArray::number(SW_SHOWMAXIMIZED));
    QCOMPARE(QString::fromUtf8(lines.value(1)).toLower(), work.path().toLower());
    QCOMPARE(lines.value(2), QByteArray("two words"));
    QVERIFY(!failed);
}

void TestOpener::startThatFails() {
    bool failed = false;
    const Status s = opener::start(QStringLiteral("no-such-program-of-sorobina Readme.htm"),
                                   [&] { failed = true; });
    QVERIFY(!s.ok());
    QVERIFY(s.error().contains(QStringLiteral("no-such-program-of-sorobina")));
    QVERIFY(!failed);
}

QTEST_GUILESS_MAIN(TestOpener)
#include "tst_opener_windows.moc"
