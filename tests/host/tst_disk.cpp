#include "host/disk.h"
#include "support/disk_fixtures.h"
#include "support/host_expectations.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace sorobina;
using namespace sorobina::testing;

Q_DECLARE_METATYPE(sorobina::disk::WriteStep)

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
    void readFailuresGiveTheSystemsReason_data();
    void readFailuresGiveTheSystemsReason();
    void folderThatCannotBeEntered();
    void applicationFolder_data();
    void applicationFolder();
    void linkPlantedBetweenTheStepsIsReplaced_data();
    void linkPlantedBetweenTheStepsIsReplaced();
    void linkToWhatIsNoRegularFileIsRefused_data();
    void linkToWhatIsNoRegularFileIsRefused();
    void leftoversOfAKilledSaveGo();
    void defaultTempFolderIsThePlayersOwn_data();
    void defaultTempFolderIsThePlayersOwn();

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
    QCOMPARE(s.error(), "No space left on device: " + path);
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
    QVERIFY(s.error().contains(QDir::toNativeSeparators(path)));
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

void TestDisk::readFailuresGiveTheSystemsReason_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
    QTest::newRow("below a file") << "below a file"
                                  << "Not a directory";
    QTest::newRow("link loop") << "link loop"
                               << "Too many levels of symbolic links";
}

// Only a missing file is reported as missing: the other failures of the checks say what they
// are, and each names the file.
void TestDisk::readFailuresGiveTheSystemsReason() {
#ifdef Q_OS_LINUX
    const QTemporaryDir work;
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString path = work.filePath("reason-" + kind);
    if (kind == "below a file") {
        QVERIFY(Put(path, "a file"));
        path += "/Sorobina.dat";
    }
    if (kind == "link loop")
        QVERIFY(QFile::link(path, path));
    QByteArray content;
    const Status s = disk::readFile(path, 1620, content);
    QCOMPARE(s.error(), reason + ": " + path);
    QCOMPARE(disk::probeFile(path).error(), reason + ": " + path);
#else
    QSKIP("The reasons are the system's own; POSIX texts are checked here");
#endif
}

void TestDisk::folderThatCannotBeEntered() {
    const QString before = disk::currentDirectory();
    const QString gone = dir_.filePath("gone");
    const Status s = disk::setCurrentDirectory(gone);
    QVERIFY(!s.ok());
#ifdef Q_OS_WIN
    // The system's own words, then the folder.
    QVERIFY2(s.error().endsWith(": " + QDir::toNativeSeparators(gone)), qPrintable(s.error()));
    QVERIFY(!s.error().startsWith(":"));
#else
    QCOMPARE(s.error(), "No such file or directory: " + gone);
#endif
    QCOMPARE(disk::currentDirectory(), before);
}

void TestDisk::applicationFolder_data() {
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("perUser");
    QTest::newRow("writable") << "bin" << false << false;
    // A folder the player cannot write to gives way to one of their own, made on the spot.
    QTest::newRow("not there") << "no-such-folder" << false << true;
#ifdef Q_OS_WIN
    // The program's folder serves whenever it is writable, for every kind of install.
    QTest::newRow("installed") << "bin" << true << false;
#else
    // An installed copy keeps the player's files out of its prefix, even for root.
    QTest::newRow("installed") << "bin" << true << true;
#endif
}

void TestDisk::applicationFolder() {
    QFETCH(QString, executableFolder);
    QFETCH(bool, marker);
    QFETCH(bool, perUser);
    const QString folder = dir_.filePath(executableFolder);
    if (executableFolder == "bin")
        QVERIFY(QDir().mkpath(folder));
    if (marker)
        QVERIFY(Put(folder + "/" + disk::InstalledMarker, "installed"));
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("data")));
    const QString chosen = disk::applicationFolder(folder + "/");
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
    QFile::remove(folder + "/" + disk::InstalledMarker);
#ifdef Q_OS_WIN
    // The per-user folder is the system's application-data folder.
    QCOMPARE(chosen == QDir::toNativeSeparators(folder), !perUser);
#else
    QCOMPARE(chosen, perUser ? dir_.filePath("data/Sorobina") : folder);
#endif
    QVERIFY(QFileInfo(chosen).isDir());
}

void TestDisk::linkPlantedBetweenTheStepsIsReplaced_data() {
    QTest::addColumn<disk::WriteStep>("step");
    QTest::newRow("after the name was looked at") << disk::WriteStep::Inspected;
    QTest::newRow("after the new file was written") << disk::WriteStep::Written;
}

// Another user who swaps the name for a link while the save runs must not have the save
// write to the link's target: whatever the name holds at the end is replaced, link and all.
void TestDisk::linkPlantedBetweenTheStepsIsReplaced() {
    const QTemporaryDir work;
    QFETCH(disk::WriteStep, step);
    const QString folder = work.filePath("shared");
    QVERIFY(QDir().mkpath(folder));
    const QString victim = work.filePath("letter.txt");
    QVERIFY(Put(victim, "Dear player"));
    const QString backup = folder + "/Sorobina.bak";
    QVERIFY(Put(backup, "stale backup"));
    std::error_code planted;
    disk::setWriteHook([&](disk::WriteStep at, const QString& path) {
        if (at != step || path != backup)
            return;
        QFile::remove(backup);
        std::filesystem::create_symlink(victim.toStdWString(), backup.toStdWString(), planted);
    });
    const QByteArray content(1620, 'n');
    const Status s = disk::writeFile(backup, content);
    disk::setWriteHook({});
    if (planted)
        QSKIP(qPrintable("Cannot make a link here: " + QString::fromStdString(planted.message())));
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(Contents(victim), QByteArray("Dear player"));
    QVERIFY(!QFileInfo(backup).isSymLink());
    QCOMPARE(Contents(backup), content);
    QCOMPARE(Entries(folder), QStringList{"Sorobina.bak"});
}

void TestDisk::linkToWhatIsNoRegularFileIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("device") << "device";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("socket") << "socket";
    QTest::newRow("folder") << "folder";
}

// Root's save through Sorobina.dat -> /dev/zero replaced the device node with a file. Only a
// link to a regular file (or to nothing yet) is written through.
void TestDisk::linkToWhatIsNoRegularFileIsRefused() {
#ifdef Q_OS_LINUX
    const QTemporaryDir work;
    QFETCH(QString, kind);
    const QString thing = work.filePath("thing-" + kind);
    const QByteArray name = QFile::encodeName(thing);
    int made = -1;
    mode_t type = 0;
    if (kind == "device") {
        if (::geteuid() != 0)
            QSKIP("Only root can make a device node (mknod)");
        made = ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5));
        type = S_IFCHR;
    } else if (kind == "fifo") {
        made = ::mkfifo(name.constData(), 0600);
        type = S_IFIFO;
    } else if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::copy(name.begin(), name.end(), address.sun_path);
        made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::close(fd);
        type = S_IFSOCK;
    } else {
        made = QDir().mkdir(thing) ? 0 : -1;
        type = S_IFDIR;
    }
    QCOMPARE(made, 0);
    const QString link = work.filePath("Sorobina-" + kind + ".dat");
    QVERIFY(QFile::link(thing, link));

    const Status s = disk::writeFile(link, QByteArray(1620, 'n'));
    QCOMPARE(s.error(), "Not a regular file: " + link + " -> " + thing);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), thing);
    struct stat st {};
    QCOMPARE(::lstat(name.constData(), &st), 0);
    QCOMPARE(st.st_mode & S_IFMT, type);
#else
    // No reparse point at the name is followed or replaced.
    QFETCH(QString, kind);
    if (kind != "folder")
        QSKIP("Devices, FIFOs and sockets are POSIX files");
    const QTemporaryDir work;
    const QString thing = work.filePath("thing");
    QVERIFY(QDir().mkdir(thing));
    const QString link = work.filePath("Sorobina.dat");
    std::error_code made;
    std::filesystem::create_directory_symlink(thing.toStdWString(), link.toStdWString(), made);
    if (made)
        QSKIP(qPrintable("Cannot make a link here: " + QString::fromStdString(made.message())));
    const Status s = disk::writeFile(link, QByteArray(1620, 'n'));
    QCOMPARE(s.error(), "Link at a file name: " + QDir::toNativeSeparators(link));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QDir(thing).isEmpty());
#endif
}

// A save killed midway leaves its new file under the name it was written under; the next
// save takes away such files of the player's own, and nothing else.
void TestDisk::leftoversOfAKilledSaveGo() {
#ifdef Q_OS_LINUX
    const QTemporaryDir work;
    const QString folder = work.filePath("leftovers");
    const QString mark = "Sorobina.dat.sorobina-new-";
    QVERIFY(QDir().mkpath(folder + "/" + mark + "Folder"));
    const QStringList gone = {mark + "Ab12Cd", mark + "zzzzzz"};
    // The player's own files that merely look like a temporary name stay.
    const QStringList kept = {"Sorobina.dat.backup",
                              "Sorobina.dat.Ab12Cd",
                              "Sorobina.ini.201226",
                              mark + "Ab12C",
                              mark + "Ab12Cd7",
                              mark + "Ab-2Cd",
                              "Sorobina.ini.sorobina-new-Ab12Cd",
                              "Sorobina.dat.sorobina-Ab12Cd",
                              mark + "Locked",
                              mark + "Linked",
                              mark + "Folder",
                              "x" + mark + "Ab12Cd"};
    for (const QString& name : gone + kept) {
        if (name != mark + "Folder" && name != mark + "Linked")
            QVERIFY(Put(folder + "/" + name, "left over"));
    }
    const QString victim = work.filePath("kept.txt");
    QVERIFY(Put(victim, "the player's"));
    QVERIFY(QFile::link(victim, folder + "/" + mark + "Linked"));
    // A save running at the same time holds its new file locked.
    const int locked =
        ::open(QFile::encodeName(folder + "/" + mark + "Locked").constData(), O_RDONLY);
    QVERIFY(locked >= 0);
    QCOMPARE(::flock(locked, LOCK_EX), 0);
    QStringList others;
    if (::geteuid() == 0) {
        QVERIFY(Put(folder + "/" + mark + "Nobody", "another user's"));
        QCOMPARE(
            ::chown(QFile::encodeName(folder + "/" + mark + "Nobody").constData(), 65534, 65534),
            0);
        others << mark + "Nobody";
    }

    const QByteArray content(1620, 'n');
    const Status s = disk::writeFile(folder + "/Sorobina.dat", content);
    ::close(locked);
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QStringList expected = kept + others + QStringList{"Sorobina.dat"};
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(Entries(folder), expected);
    QCOMPARE(Contents(victim), QByteArray("the player's"));
    QCOMPARE(Contents(folder + "/Sorobina.dat"), content);
#else
    QSKIP("Leftovers are a POSIX matter: the Windows replace leaves none behind on a kill");
#endif
}

void TestDisk::defaultTempFolderIsThePlayersOwn_data() {
    QTest::addColumn<QString>("runtime"); // {dir} is a fresh folder; empty: unset
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("others");
    QTest::addColumn<bool>("taken");
    QTest::newRow("unset") << "" << 0700 << false << false;
    QTest::newRow("the player's alone") << "{dir}" << 0700 << false << true;
    QTest::newRow("open to others") << "{dir}" << 0755 << false << false;
    QTest::newRow("relative") << "run" << 0700 << false << false;
    QTest::newRow("missing") << "{dir}/gone" << 0700 << false << false;
    QTest::newRow("another user's") << "{dir}" << 0700 << true << false;
}

// "/tmp" is shared: anyone's "/tmp/Sorobina.bak" would block every other player's save.
void TestDisk::defaultTempFolderIsThePlayersOwn() {
#ifdef Q_OS_UNIX
    const QTemporaryDir work;
    QFETCH(QString, runtime);
    QFETCH(int, mode);
    QFETCH(bool, others);
    QFETCH(bool, taken);
    const QString folder = work.filePath("runtime");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(mode)) == 0);
    if (others) {
        if (::geteuid() != 0)
            QSKIP("Only root can give a folder to another user");
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    }
    runtime.replace("{dir}", folder);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString chosen = disk::defaultTempFolder();
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    QCOMPARE(chosen, taken ? folder : QStringLiteral("/tmp"));
#else
    QCOMPARE(disk::defaultTempFolder(), QStringLiteral("c:\\windows\\temp"));
#endif
}

QTEST_GUILESS_MAIN(TestDisk)
#include "tst_disk.moc"
