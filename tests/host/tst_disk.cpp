#include "host/disk.h"
#include "support/disk_fixtures.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace sorobina;
using namespace sorobina::testing;

class TestDisk : public QObject {
    Q_OBJECT
private slots:
    void writeFileReplacesALongerFile();
    void fullFileSystemKeepsTheOldFile_data();
    void fullFileSystemKeepsTheOldFile();
    void readingAsksOnlyForWhatTheFileHolds();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void readLines_data();
    void readLines();
    void folderThatCannotBeEntered();
    void applicationFolder();

private:
    QTemporaryDir dir_;
};

void TestDisk::writeFileReplacesALongerFile() {
    const QString path = dir_.filePath("longer.dat");
    QVERIFY(Put(path, QByteArray(5000, 'o')));
    const QByteArray content(1620, 'n');
    QVERIFY(disk::writeFile(path, content).ok());
    QCOMPARE(Contents(path), content);
    QVERIFY(disk::copyFile(path, dir_.filePath("copy.dat")).ok());
    QCOMPARE(Contents(dir_.filePath("copy.dat")), content);
    QCOMPARE(Entries(dir_.path()), (QStringList{"copy.dat", "longer.dat"}));
}

void TestDisk::fullFileSystemKeepsTheOldFile_data() {
    QTest::addColumn<bool>("copy");
    QTest::newRow("writeFile") << false;
    QTest::newRow("copyFile") << true;
}

// QSaveFile::commit() of Qt 6.4 reports success after a buffered write has failed for want of
// space, leaving an empty file in place of the old one.
void TestDisk::fullFileSystemKeepsTheOldFile() {
    QFETCH(bool, copy);
    const QString full = dir_.filePath("full");
    SmallFileSystem fs(full, 8);
    if (!fs.mounted())
        QSKIP(qPrintable("Cannot mount a small file system: " + fs.why()));
    const QString path = full + "/Sorobina.dat";
    const QByteArray old(1620, 'o');
    QVERIFY(Put(path, old));
    fs.fillUp();
    const QByteArray content(1620, 'n');
    QVERIFY(Put(dir_.filePath("source"), content));

    const Status s =
        copy ? disk::copyFile(dir_.filePath("source"), path) : disk::writeFile(path, content);
    QVERIFY(!s.ok());
    QCOMPARE(s.error(), QStringLiteral("No space left on device"));
    QCOMPARE(Contents(path), old);
    QCOMPARE(Entries(full), (QStringList{"filler", "Sorobina.dat"}));
}

// Copying a small file must not need a buffer of gigabytes (std::bad_alloc, or an empty copy
// when the request is past what a QByteArray can hold).
void TestDisk::readingAsksOnlyForWhatTheFileHolds() {
#ifdef Q_OS_LINUX
    const QString source = dir_.filePath("small.dat");
    const QByteArray content(1620, 's');
    QVERIFY(Put(source, content));
    rlimit before{};
    QVERIFY(::getrlimit(RLIMIT_AS, &before) == 0);
    QFile status("/proc/self/status");
    QVERIFY(status.open(QIODevice::ReadOnly));
    qint64 usedKib = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            usedKib = line.mid(7).trimmed().split(' ').first().toLongLong();
    }
    QVERIFY(usedKib > 0);
    rlimit tight = before;
    tight.rlim_cur = static_cast<rlim_t>((usedKib + 512 * 1024) * 1024);
    if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur < tight.rlim_cur)
        tight.rlim_cur = before.rlim_cur;
    QVERIFY(::setrlimit(RLIMIT_AS, &tight) == 0);
    QByteArray read;
    Status readStatus, copyStatus;
    bool outOfMemory = false;
    try {
        readStatus = disk::readFile(source, std::numeric_limits<qint64>::max(), read);
        copyStatus = disk::copyFile(source, dir_.filePath("small.copy"));
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    ::setrlimit(RLIMIT_AS, &before);
    QVERIFY(!outOfMemory);
    QVERIFY(readStatus.ok() && copyStatus.ok());
    QCOMPARE(read, content);
    QCOMPARE(Contents(dir_.filePath("small.copy")), content);
#else
    QSKIP("Address-space limits are a Linux test");
#endif
}

void TestDisk::onlyRegularFilesAreRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
}

// A FIFO would block the start-up for good.
void TestDisk::onlyRegularFilesAreRead() {
    QFETCH(QString, kind);
    const QString path = dir_.filePath("odd-" + kind);
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
#ifdef Q_OS_LINUX
    if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#else
    if (kind == "fifo")
        QSKIP("No FIFOs here");
#endif
    QVERIFY(!disk::probeFile(path).ok());
    QByteArray content = "stale";
    const Status s = disk::readFile(path, 1620, content);
    QVERIFY(!s.ok());
    QVERIFY(s.error().contains(path));
    QVERIFY(content.isEmpty());
}

void TestDisk::readLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("stopAfter");     // lines taken before take says stop; 0: never
    QTest::addColumn<QStringList>("lines"); // "<too long>" for a line over 8 bytes

    const QString tooLong = QStringLiteral("<too long>");
    QTest::newRow("every line end")
        << QByteArray("a\r\nb\rc\nd") << 0 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty lines kept, no line after the last end")
        << QByteArray("\r\n\r\ra\n\n") << 0 << QStringList{"", "", "", "a", ""};
    QTest::newRow("longest line") << QByteArray("12345678\r\nx") << 0
                                  << QStringList{"12345678", "x"};
    QTest::newRow("one byte over, then on")
        << QByteArray("123456789\r\nx") << 0 << QStringList{tooLong, "x"};
    QTest::newRow("over without a line end")
        << QByteArray("a\n123456789") << 0 << QStringList{"a", tooLong};
    QTest::newRow("stop") << QByteArray("a\nb\nc") << 2 << QStringList{"a", "b"};
    // The file is read in pieces of 64 KiB: a CR LF across two of them ends one line.
    QByteArray across(64 * 1024 - 1, '\n');
    across += "\r\nz";
    QStringList acrossLines(64 * 1024 - 1, QString());
    acrossLines << QString() << "z";
    QTest::newRow("CR LF across two pieces") << across << 0 << acrossLines;
}

void TestDisk::readLines() {
    QFETCH(QByteArray, content);
    QFETCH(int, stopAfter);
    QFETCH(QStringList, lines);
    const QString path = dir_.filePath("lines.txt");
    QVERIFY(Put(path, content));
    QStringList taken;
    const Status s = disk::readLines(path, 8, [&](QByteArrayView line, bool tooLong) {
        taken << (tooLong ? QStringLiteral("<too long>") : QString::fromLatin1(line));
        return taken.size() != stopAfter;
    });
    QVERIFY(s.ok());
    QCOMPARE(taken, lines);
}

void TestDisk::folderThatCannotBeEntered() {
    const QString before = disk::currentDirectory();
    const QString gone = dir_.filePath("gone");
    const Status s = disk::setCurrentDirectory(gone);
    QVERIFY(!s.ok());
    QCOMPARE(s.error(), "No such file or directory: " + gone);
    QCOMPARE(disk::currentDirectory(), before);
}

void TestDisk::applicationFolder() {
    QCOMPARE(disk::applicationFolder(dir_.path() + "/"), dir_.path());
    // A folder the player cannot write to gives way to one of their own, made on the spot.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("data")));
    const QString perUser = disk::applicationFolder(dir_.filePath("no-such-folder"));
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
    QCOMPARE(perUser, dir_.filePath("data/Sorobina"));
    QVERIFY(QFileInfo(perUser).isDir());
}

QTEST_GUILESS_MAIN(TestDisk)
#include "tst_disk.moc"
