#include "disk_expectations.h"
#include "host/disk.h"
#include "host/disk_append.h"
#include "support/disk_fixtures.h"
#include "support/host_expectations.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <system_error>
#include <thread>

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
    void readFileInPieces_data();
    void readFileInPieces();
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
    void aNameTakenForTheNewFileIsLeftAlone();
    void twoSavesIntoOneFolderAtOnce();
    void aNameTakenBeforeTheAppendIsAppendedTo();
    void appendOnAFullDiskLeavesTheFileAsItWas_data();
    void appendOnAFullDiskLeavesTheFileAsItWas();
    void twoAppendsAtOnceLandWhole();
    void aFailedAppendTakesBackOnlyItsOwnRows();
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
    CheckReadingAsksOnlyForWhatTheFileHolds(dir_);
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
    if (kind == "fifo") {
        const QString noFifos = NoFifos();
        if (!noFifos.isNull())
            QSKIP(qPrintable(noFifos));
        QString why;
        QVERIFY2(MakeFifo(path, why), qPrintable(why));
    }
    QVERIFY(!disk::probeFile(path).ok());
    QByteArray content = "stale";
    const Status s = disk::readFile(path, 1620, content);
    QVERIFY(!s.ok());
    QVERIFY(s.error().contains(QDir::toNativeSeparators(path)));
    QVERIFY(content.isEmpty());
    // A history not begun yet is no failure. The history's reader opens the name without a
    // check before it, so that a FIFO put there in between cannot block it either.
    bool handed = false;
    const Status pieces =
        disk::readFileInPieces(path, [&handed](QByteArrayView) { handed = true; });
    QCOMPARE(pieces.ok(), kind == "missing");
    QVERIFY(!handed);
}

void TestDisk::readFileInPieces_data() {
    QTest::addColumn<qint64>("size"); // -1: no file
    // What happens to the file once its first piece is read: "grow", "shorten", "replace",
    // "remove", or nothing.
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("handed");   // how many of its bytes the read hands on
    QTest::addColumn<QString>("failure"); // before ": " and the path; empty: none

    const qint64 size = 2 * disk::PieceBytes + 7;
    QTest::newRow("no file") << qint64{-1} << QString() << qint64{0} << QString();
    QTest::newRow("empty") << qint64{0} << QString() << qint64{0} << QString();
    QTest::newRow("several pieces") << size << QString() << size << QString();
    // Another copy's append: read next time.
    QTest::newRow("grows meanwhile") << size << "grow" << size << QString();
    QTest::newRow("cut shorter meanwhile")
        << size << "shorten" << disk::PieceBytes + 10 << "Cut shorter while read";
    // Read on to the end through the one handle: the bytes are all the old file's, never
    // the new one's, and the read says that they are no longer what the name holds.
    QTest::newRow("replaced meanwhile") << size << "replace" << size << "Replaced while read";
    QTest::newRow("removed meanwhile") << size << "remove" << size << "Removed while read";
}

// The file is read through one handle, once, no further than the size it had when opened.
void TestDisk::readFileInPieces() {
    QFETCH(qint64, size);
    QFETCH(QString, change);
    QFETCH(qint64, handed);
    QFETCH(QString, failure);
    const QTemporaryDir work;
    const QString path = work.filePath("Sorobina-history.csv");
    QByteArray content;
    for (qint64 i = 0; i < size; ++i)
        content += char('a' + i % 23);
    if (size >= 0)
        QVERIFY(Put(path, content));

    QByteArray read;
    qint64 largest = 0;
    bool changed = false;
    // Whether the name leads elsewhere, or nowhere, after a change that should make it so.
    bool moved = true;
    const auto changeFile = [&] {
        changed = true;
        if (change == "grow") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write("2026-12-20T09:41:07+09:00,normal\r\n") > 0);
        } else if (change == "shorten") {
            QVERIFY(QFile::resize(path, disk::PieceBytes + 10));
        } else if (change == "replace") {
            const QString other = work.filePath("other.csv");
            QVERIFY(Put(other, QByteArray(size, 'Z')));
            std::error_code error;
            std::filesystem::rename(other.toStdWString(), path.toStdWString(), error);
            moved = !error;
        } else if (change == "remove") {
            QFile::remove(path);
            moved = !QFileInfo::exists(path);
        }
    };
    const Status s = disk::readFileInPieces(path, [&](QByteArrayView piece) {
        read += piece;
        largest = std::max(largest, piece.size());
        if (!changed)
            changeFile();
    });
    // Where the system kept the name for the read, the read is whole and no failure.
    if (NameChangesWhileOpen())
        QVERIFY(moved);
    if (!moved)
        failure.clear();
    QCOMPARE(s.error(),
             failure.isEmpty() ? QString() : failure + ": " + QDir::toNativeSeparators(path));
    QCOMPARE(read, content.first(handed));
    QVERIFY(largest <= disk::PieceBytes);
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
    // The file is read in pieces: a CR LF across two of them ends one line.
    QByteArray across(disk::PieceBytes - 1, '\n');
    across += "\r\nz";
    QStringList acrossLines(disk::PieceBytes - 1, QString());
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
    CheckReadFailuresGiveTheSystemsReason();
}

void TestDisk::folderThatCannotBeEntered() {
    const QString before = disk::currentDirectory();
    const QString gone = dir_.filePath("gone");
    const Status s = disk::setCurrentDirectory(gone);
    QVERIFY(!s.ok());
    CheckFolderNotEnteredError(s, gone);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(disk::currentDirectory(), before);
}

void TestDisk::applicationFolder_data() {
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("perUser");
    QTest::newRow("writable") << "bin" << false << false;
    // A folder the player cannot write to gives way to one of their own, made on the spot.
    QTest::newRow("not there") << "no-such-folder" << false << true;
    QTest::newRow("installed") << "bin" << true << InstalledCopyGoesPerUser();
    // Tried, not read from the folder's attributes, which on Windows leave out its access list.
    QTest::newRow("an existing folder I may not write") << "theirs" << false << true;
}

void TestDisk::applicationFolder() {
    QFETCH(QString, executableFolder);
    QFETCH(bool, marker);
    QFETCH(bool, perUser);
    const auto choose = [&](const QString& folder, const QString& dataFolder) {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder));
        const QString chosen = disk::applicationFolder(folder + "/");
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        CheckChosenApplicationFolder(chosen, folder, dataFolder, perUser);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFileInfo(chosen).isDir());
    };
    if (executableFolder == "theirs") {
        AsUserWhoMayNotWrite([&](const QString& folder, const QString& dataFolder) {
            choose(folder, dataFolder);
            // The try leaves nothing behind, nor could it make anything.
            QCOMPARE(Entries(folder), QStringList());
        });
        return;
    }
    const QString folder = dir_.filePath(executableFolder);
    if (executableFolder == "bin")
        QVERIFY(QDir().mkpath(folder));
    if (marker)
        QVERIFY(Put(folder + "/" + disk::InstalledMarker, "installed"));
    choose(folder, dir_.filePath("data"));
    QFile::remove(folder + "/" + disk::InstalledMarker);
    // The try at the program's folder leaves nothing behind.
    if (executableFolder == "bin" && !marker)
        QCOMPARE(Entries(folder), QStringList());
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
    CheckLinkToWhatIsNoRegularFileIsRefused();
}

// A save killed midway leaves its new file under the name it was written under; the next
// save takes away such files of the player's own, and nothing else.
void TestDisk::leftoversOfAKilledSaveGo() {
    CheckLeftoversOfAKilledSaveGo();
}

// Something put at the name drawn for the new file between the draw and the file's making is
// never opened: the save makes its file under another name.
void TestDisk::aNameTakenForTheNewFileIsLeftAlone() {
    const QTemporaryDir work;
    const QString path = work.filePath("Sorobina.dat");
    QString planted;
    disk::setWriteHook([&](disk::WriteStep at, const QString& name) {
        if (at == disk::WriteStep::Creating && planted.isEmpty()) {
            planted = name;
            QVERIFY(Put(planted, "someone else's"));
        }
    });
    const QByteArray content(1620, 'n');
    const Status s = disk::writeFile(path, content);
    disk::setWriteHook({});
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QVERIFY(planted.startsWith(path + ".sorobina-new-"));
    QCOMPARE(Contents(planted), QByteArray("someone else's"));
    QCOMPARE(Contents(path), content);
    QCOMPARE(Entries(work.path()), (QStringList{"Sorobina.dat", QFileInfo(planted).fileName()}));
}

// A save that starts while another runs in the same folder passes the other's new file by:
// both finish, and nothing is left over.
void TestDisk::twoSavesIntoOneFolderAtOnce() {
    const QTemporaryDir work;
    const QString path = work.filePath("Sorobina.dat");
    const QByteArray first(1620, '1');
    const QByteArray second(1620, '2');
    Status inner = Status::failure("not run");
    bool ran = false;
    disk::setWriteHook([&](disk::WriteStep at, const QString& name) {
        if (at != disk::WriteStep::Written || name != path || ran)
            return;
        ran = true;
        inner = disk::writeFile(path, second);
    });
    const Status outer = disk::writeFile(path, first);
    disk::setWriteHook({});
    QVERIFY(ran);
    QVERIFY2(inner.ok(), qPrintable(inner.error()));
    QVERIFY2(outer.ok(), qPrintable(outer.error()));
    // The first save's rename came last.
    QCOMPARE(Contents(path), first);
    QCOMPARE(Entries(work.path()), QStringList{"Sorobina.dat"});
}

void TestDisk::aNameTakenBeforeTheAppendIsAppendedTo() {
    CheckANameTakenBeforeTheAppendIsAppendedTo();
}

void TestDisk::appendOnAFullDiskLeavesTheFileAsItWas_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("a file with rows") << true;
    QTest::newRow("no file yet") << false;
}

// The disk fills up in the middle of the rows: not one byte of them stays, and a file made for
// them goes.
void TestDisk::appendOnAFullDiskLeavesTheFileAsItWas() {
    QFETCH(bool, exists);
    const QString full = dir_.filePath("full-append");
    SmallFileSystem fs(full, 16);
    if (!fs.mounted())
        QSKIP(qPrintable("Cannot mount a small file system: " + fs.why()));
    const QString path = full + "/Sorobina-history.csv";
    const QByteArray old = "started,mode\r\n2026-12-19T20:00:00+09:00,normal\r\n";
    if (exists)
        QVERIFY(Put(path, old));
    fs.fillUp();
    // More than the room left in the file's last page, which a full tmpfs still fills.
    QByteArray lines;
    while (lines.size() < 64 * 1024)
        lines += "2026-12-20T09:41:07+09:00,normal,1,1,3,7,12,3,4,23,1,right\r\n";

    const Status s = disk::appendFile(path, "started,mode\r\n", lines);
    QCOMPARE(s.error(), "No space left on device: " + path);
    QVERIFY(!s.unconfirmed());
    QCOMPARE(Contents(path), exists ? old : QByteArray("(cannot be read)"));
    QCOMPARE(Entries(full),
             exists ? (QStringList{"filler", "Sorobina-history.csv"}) : QStringList{"filler"});
}

// Two games append to one history at once (one started with 無視 on the lock box, or two
// folders that share the file through a link): every run of each lands whole, in some order.
void TestDisk::twoAppendsAtOnceLandWhole() {
    const QString path = dir_.filePath("together.csv");
    constexpr int Runs = 100;
    const auto appender = [&](char who, bool& allOk) {
        allOk = true;
        for (int run = 0; run < Runs; ++run) {
            const QByteArray rows = QByteArray(200, who) + "\r\n" + QByteArray(200, who) + "\r\n";
            allOk = disk::appendFile(path, "header\r\n", rows).ok() && allOk;
        }
    };
    bool firstOk = false;
    bool secondOk = false;
    std::thread first(appender, 'a', std::ref(firstOk));
    std::thread second(appender, 'b', std::ref(secondOk));
    first.join();
    second.join();
    QVERIFY(firstOk);
    QVERIFY(secondOk);
    const QList<QByteArray> lines = Contents(path).split('\n');
    QCOMPARE(lines.size(), 1 + 4 * Runs + 1);
    QCOMPARE(lines.front(), QByteArray("header\r"));
    QCOMPARE(lines.back(), QByteArray());
    int as = 0;
    for (qsizetype i = 1; i + 1 < lines.size(); i += 2) {
        // A run's two rows stay together.
        QCOMPARE(lines[i], lines[i + 1]);
        QVERIFY(lines[i] == QByteArray(200, 'a') + '\r' || lines[i] == QByteArray(200, 'b') + '\r');
        as += lines[i].startsWith('a') ? 1 : 0;
    }
    QCOMPARE(as, Runs);
}

// An append fails for want of room after another game's run came (or wanted to come) in after
// it had found the end: it takes back its own bytes alone, and a run reported written is there.
void TestDisk::aFailedAppendTakesBackOnlyItsOwnRows() {
    const QString full = dir_.filePath("shared-append");
    SmallFileSystem fs(full, 32);
    if (!fs.mounted())
        QSKIP(qPrintable("Cannot mount a small file system: " + fs.why()));
    const QString path = full + "/Sorobina-history.csv";
    const QByteArray old = "started,mode\r\n2026-12-19T20:00:00+09:00,normal\r\n";
    const QByteArray other = "2026-12-20T10:00:00+09:00,survival,the other game's run\r\n";
    QVERIFY(Put(path, old));
    QVERIFY(Put(full + "/spare", QByteArray(4096, 's')));
    QByteArray lines;
    while (lines.size() < 64 * 1024)
        lines += "2026-12-20T09:41:07+09:00,normal,1,1,3,7,12,3,4,23,1,right\r\n";

    Status otherStatus = Status::failure("not run");
    std::thread otherGame;
    disk::setWriteHook([&](disk::WriteStep step, const QString&) {
        if (step != disk::WriteStep::Measured || otherGame.joinable())
            return;
        otherGame = std::thread([&] { otherStatus = disk::appendFile(path, "header\r\n", other); });
        // Time for the other game to come in, were nothing to hold it back; then the disk is full
        // but for one page.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        fs.fillUp();
        QFile::remove(full + "/spare");
    });
    const Status s = disk::appendFile(path, "header\r\n", lines);
    otherGame.join();
    disk::setWriteHook(nullptr);

    QCOMPARE(s.error(), "No space left on device: " + path);
    QVERIFY2(otherStatus.ok(), qPrintable(otherStatus.error()));
    QCOMPARE(Contents(path), old + other);
}

void TestDisk::defaultTempFolderIsThePlayersOwn_data() {
    QTest::addColumn<QString>("runtime"); // {dir} is a fresh folder; empty: unset
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("others");
    QTest::addColumn<QString>("blocker"); // what stands at the first names in the shared folder
    QTest::addColumn<int>("blocked");     // at how many of them
    QTest::addColumn<QString>("chosen");  // {dir}, {shared}/sorobina-<uid> and "-N", or none
    const QString own = "{shared}/sorobina-{uid}";
    QTest::newRow("unset") << "" << 0700 << false << "" << 0 << own;
    QTest::newRow("the player's alone") << "{dir}" << 0700 << false << "" << 0 << "{dir}";
    QTest::newRow("open to others") << "{dir}" << 0755 << false << "" << 0 << own;
    QTest::newRow("relative") << "run" << 0700 << false << "" << 0 << own;
    QTest::newRow("missing") << "{dir}/gone" << 0700 << false << "" << 0 << own;
    QTest::newRow("another user's") << "{dir}" << 0700 << true << "" << 0 << own;
    QTest::newRow("the name is the player's already") << "" << 0700 << false << "own" << 1 << own;
    QTest::newRow("the name is another user's folder")
        << "" << 0700 << false << "foreign" << 1 << own + "-1";
    QTest::newRow("the name is a file") << "" << 0700 << false << "file" << 1 << own + "-1";
    QTest::newRow("the name is a link to a folder of the player's")
        << "" << 0700 << false << "link" << 1 << own + "-1";
    QTest::newRow("the player's own folder there is open to others")
        << "" << 0700 << false << "open" << 1 << own + "-1";
    QTest::newRow("nine names taken") << "" << 0700 << false << "file" << 9 << own + "-9";
    QTest::newRow("all ten taken") << "" << 0700 << false << "file" << 10 << "";
}

// "/tmp" is shared: anyone's "/tmp/Sorobina.bak" would block every other player's save, and
// anyone could take the name of a folder there first. Every start finds the same folder.
void TestDisk::defaultTempFolderIsThePlayersOwn() {
    CheckDefaultTempFolderIsThePlayersOwn();
}

QTEST_GUILESS_MAIN(TestDisk)
#include "tst_disk.moc"
