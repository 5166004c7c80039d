// Linux: the checks run on the system's own calls and compare the POSIX texts of its failures;
// an installed copy keeps the player's files out of its prefix, and temporary files go to the
// player's own runtime folder or else to /tmp.

#include "disk_expectations.h"
#include "host/disk.h"
#include "host/disk_append.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorobina::testing {

// The limit passed to the read is the largest qint64 while the file holds 1620 bytes. With only
// 512 MiB of address space to spare, a reader that made room for the limit instead of the file's
// size would throw bad_alloc.
void CheckReadingAsksOnlyForWhatTheFileHolds(const QTemporaryDir& dir) {
    const QString source = dir.filePath("small.dat");
    const QByteArray content(1620, 's');
    QVERIFY(Put(source, content));
    rlimit before{};
    QVERIFY(::getrlimit(RLIMIT_AS, &before) == 0);
    QFile status("/proc/self/status");
    QVERIFY(status.open(QIODevice::ReadOnly));
    qint64 usedKib = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line reads like "VmSize:   200000 kB": seven characters of label go, then the
        // blanks, and the first word left is the number.
        if (line.startsWith("VmSize:"))
            usedKib = line.mid(7).trimmed().split(' ').first().toLongLong();
    }
    // Without a VmSize line the count stays 0, and the limit below would leave out what the
    // process already uses.
    QVERIFY(usedKib > 0);
    rlimit tight = before;
    // VmSize counts KiB, the limit bytes: with 200000 KiB in use this gives (200000 + 524288) *
    // 1024 = 741670912 bytes. Only the soft limit changes, so that it can be raised again without
    // root's rights.
    tight.rlim_cur = static_cast<rlim_t>((usedKib + 512 * 1024) * 1024);
    // A lower limit already in force stays; the test never loosens it.
    if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur < tight.rlim_cur)
        tight.rlim_cur = before.rlim_cur;
    QVERIFY(::setrlimit(RLIMIT_AS, &tight) == 0);
    QByteArray read;
    Status readStatus, copyStatus;
    bool outOfMemory = false;
    try {
        readStatus = disk::readFile(source, std::numeric_limits<qint64>::max(), read);
        copyStatus = disk::copyFile(source, dir.filePath("small.copy"));
    } catch (const std::bad_alloc&) {
        // Only noted here: the checks wait until the old limit is back, as they and their messages
        // need memory too.
        outOfMemory = true;
    }
    ::setrlimit(RLIMIT_AS, &before);
    QVERIFY(!outOfMemory);
    QVERIFY(readStatus.ok() && copyStatus.ok());
    QCOMPARE(read, content);
    QCOMPARE(Contents(dir.filePath("small.copy")), content);
}

// The columns come from the current row of the test that calls this, which must have "kind" and
// "reason". For a kind without a branch below nothing is made at the path, so the read meets a
// missing file.
void CheckReadFailuresGiveTheSystemsReason() {
    const QTemporaryDir work;
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString path = work.filePath("reason-" + kind);
    // The path goes on through a regular file as if that were a folder, which the system refuses.
    if (kind == "below a file") {
        QVERIFY(Put(path, "a file"));
        path += "/Sorobina.dat";
    }
    // The link names itself, so following it never arrives anywhere.
    if (kind == "link loop")
        QVERIFY(QFile::link(path, path));
    QByteArray content;
    const Status s = disk::readFile(path, 1620, content);
    QCOMPARE(s.error(), reason + ": " + path);
    // Probing must fail with the very same text as reading.
    QCOMPARE(disk::probeFile(path).error(), reason + ": " + path);
}

void CheckFolderNotEnteredError(const Status& s, const QString& gone) {
    QCOMPARE(s.error(), "No such file or directory: " + gone);
}

bool NameChangesWhileOpen() {
    // A name leads to an inode, whatever holds the inode open.
    return true;
}

bool InstalledCopyGoesPerUser() {
    // An installed copy keeps the player's files out of its prefix, even for root.
    return true;
}

void CheckChosenApplicationFolder(const QString& chosen, const QString& folder,
                                  const QString& dataFolder, bool perUser) {
    QCOMPARE(chosen, perUser ? dataFolder + "/Sorobina" : folder);
}

// A folder without write permission for its owner; root, whom permissions do not stop, runs
// the check as nobody, beside a root's folder.
void AsUserWhoMayNotWrite(
    const std::function<void(const QString& folder, const QString& dataFolder)>& check) {
    const QTemporaryDir work;
    const QByteArray top = QFile::encodeName(work.path());
    // QTemporaryDir makes its folder for the owner alone; unless others may pass through it,
    // nobody could not reach the two folders inside.
    QCOMPARE(::chmod(top.constData(), 0755), 0);
    const QString folder = work.filePath("bin");
    const QString data = work.filePath("data");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(data));
    const QByteArray folderName = QFile::encodeName(folder);
    if (::geteuid() != 0) {
        // Reading and entering stay allowed, writing does not. The mode is given back after the
        // check so that the temporary folder can be cleared away.
        QCOMPARE(::chmod(folderName.constData(), 0555), 0);
        check(folder, data);
        ::chmod(folderName.constData(), 0755);
        return;
    }
    constexpr uid_t Nobody = 65534;
    QCOMPARE(::chown(QFile::encodeName(data).constData(), Nobody, Nobody), 0);
    // The group changes before the user: once the effective user is no longer root, the right to
    // take another group is gone.
    QCOMPARE(::setegid(Nobody), 0);
    QCOMPARE(::seteuid(Nobody), 0);
    check(folder, data);
    // The way back runs in the other order: root's user id first, which the ids left unchanged by
    // seteuid allow, then the group.
    const bool back = ::seteuid(0) == 0 && ::setegid(0) == 0;
    QVERIFY(back);
}

void CheckLinkToWhatIsNoRegularFileIsRefused() {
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
        // Strictly smaller, so that a zero byte of the cleared address is left to end the name.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::copy(name.begin(), name.end(), address.sun_path);
        // Binding makes the socket's file at that name; it stays there when the descriptor is
        // closed.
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
    // The refusal names both the link and where it leads.
    QCOMPARE(s.error(), "Not a regular file: " + link + " -> " + thing);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), thing);
    struct stat st {};
    // lstat looks at the thing itself: its type must be what was made, not a regular file put in
    // its place.
    QCOMPARE(::lstat(name.constData(), &st), 0);
    QCOMPARE(st.st_mode & S_IFMT, type);
}

void CheckLeftoversOfAKilledSaveGo() {
    const QTemporaryDir work;
    const QString folder = work.filePath("leftovers");
    const QString mark = "Sorobina.dat.sorobina-new-";
    // "Folder" has six letters, as a leftover's ending has, so the name alone would match; the
    // same goes for "Locked", "Linked" and "Nobody". These must stay for what they are, not for
    // how they are named.
    QVERIFY(QDir().mkpath(folder + "/" + mark + "Folder"));
    const QStringList gone = {mark + "Ab12Cd", mark + "zzzzzz"};
    // The player's own files that merely look like a temporary name stay, and a link.
    const QStringList kept = KeptBesideLeftovers(mark) + QStringList{mark + "Linked"};
    for (const QString& name : gone + kept) {
        // The folder already stands, and the link is made below at a name that must still be free.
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
    // flock belongs to this one opening of the file, so another opening meets the lock even within
    // the same process.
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
    // The whole listing is compared, so a leftover that stayed fails the test, and so does a new
    // file that this save forgot.
    QStringList expected = kept + others + QStringList{"Sorobina.dat"};
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(Entries(folder), expected);
    QCOMPARE(Contents(victim), QByteArray("the player's"));
    QCOMPARE(Contents(folder + "/Sorobina.dat"), content);
}

void CheckDefaultTempFolderIsThePlayersOwn() {
    const QTemporaryDir work;
    QFETCH(QString, runtime);
    QFETCH(int, mode);
    QFETCH(bool, others);
    QFETCH(QString, blocker);
    QFETCH(int, blocked);
    QFETCH(QString, chosen);
    if ((others || blocker == "foreign") && ::geteuid() != 0)
        QSKIP("Only root can give a folder to another user");
    const QString folder = work.filePath("runtime");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(mode)) == 0);
    if (others)
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    // A folder open to everyone, as /tmp is.
    const QString shared = work.filePath("shared");
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const QString first = shared + "/sorobina-" + QString::number(::geteuid());
    QStringList names;
    // For user 1000 the names are sorobina-1000, sorobina-1000-1 and so on to sorobina-1000-9.
    for (int i = 0; i < 10; ++i)
        names << (i == 0 ? first : first + "-" + QString::number(i));
    const QString mine = work.filePath("mine");
    QVERIFY(QDir().mkpath(mine));
    QVERIFY(::chmod(QFile::encodeName(mine).constData(), 0700) == 0);
    // Names are taken from the front: with blocked 2, the first and the one ending in "-1" are in
    // use, and "-2" is the next free one.
    for (int i = 0; i < blocked; ++i) {
        const QByteArray name = QFile::encodeName(names[i]);
        if (blocker == "file") {
            QVERIFY(Put(names[i], "someone's"));
        } else if (blocker == "link") {
            // The link leads to a folder of this user's with mode 0700, so that nothing but its
            // being a link speaks against it.
            QVERIFY(QFile::link(mine, names[i]));
        } else {
            QVERIFY(QDir().mkdir(names[i]));
            QVERIFY(Put(names[i] + "/kept", "kept"));
            // "open" differs from a usable folder by its mode alone, "foreign" by its owner alone.
            QVERIFY(::chmod(name.constData(), blocker == "open" ? 0755 : 0700) == 0);
            if (blocker == "foreign")
                QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
        }
    }
    runtime.replace("{dir}", folder);
    chosen.replace("{dir}", folder).replace("{shared}", shared);
    chosen.replace("{uid}", QString::number(::geteuid()));
    // A null value means the variable was not set, which is kept apart from an empty one when it
    // is put back.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QString found;
    const Status s = disk::chooseDefaultTempFolder(found, shared);
    QString again;
    // The second choice must come back to the folder the first one made, not take it for a blocked
    // name and go on to the next.
    const Status sameAgain = disk::chooseDefaultTempFolder(again, shared);
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);

    QCOMPARE(found, chosen);
    QCOMPARE(again, chosen);
    if (chosen.isEmpty()) {
        QCOMPARE(s.error(), "No folder of the player's own: " + names.join(", "));
        // The ten blockers and nothing else: a failed choice leaves no folder behind.
        QCOMPARE(Entries(shared).size(), 10);
        return;
    }
    QVERIFY2(s.ok() && sameAgain.ok(), qPrintable(s.error()));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(chosen).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(st.st_mode & 0777, chosen == folder ? mode_t(mode) : mode_t(0700));
    if (blocker == "own")
        QCOMPARE(Contents(chosen + "/kept"), QByteArray("kept"));
    // What stood at the names taken stays as it was.
    if (blocker == "foreign" || blocker == "open")
        QCOMPARE(Contents(first + "/kept"), QByteArray("kept"));
    if (blocker == "link")
        QVERIFY(QFileInfo(first).isSymLink());

    // Checked again at each use: made again once gone, refused once someone else's.
    QVERIFY(disk::checkDefaultTempFolder(chosen).ok());
    // rmdir takes only an empty folder, and the "own" one holds a file; the runtime folder is not
    // one that the choice made.
    if (chosen == folder || blocker == "own")
        return;
    QVERIFY(QDir().rmdir(chosen));
    QVERIFY(disk::checkDefaultTempFolder(chosen).ok());
    QVERIFY(QFileInfo(chosen).isDir());
    // Still the same user's folder, but now open to everyone, which is enough to refuse it.
    QVERIFY(::chmod(QFile::encodeName(chosen).constData(), 0777) == 0);
    QCOMPARE(disk::checkDefaultTempFolder(chosen).error(),
             "Not a folder of the player's own: " + chosen);
}

// POSIX looks at the name, then makes the file exclusively: another copy of the game may have
// made it in between. The append looks again and puts its rows at the end of that history.
void CheckANameTakenBeforeTheAppendIsAppendedTo() {
    const QTemporaryDir work;
    const QString path = work.filePath("Sorobina-history.csv");
    const QByteArray header = "started,mode\r\n";
    const QByteArray theirs = "2026-12-20T09:40:00+09:00,normal\r\n";
    const QByteArray ours = "2026-12-20T09:41:07+09:00,normal\r\n";
    int made = 0;
    // The hook plays the other copy: it makes the file just as the append is about to, and only
    // the first time, as made++ is 0 only then.
    disk::setWriteHook([&](disk::WriteStep at, const QString& name) {
        if (at == disk::WriteStep::Creating && name == path && made++ == 0)
            QVERIFY(Put(path, header + theirs));
    });
    const Status s = disk::appendFile(path, header, ours);
    // The hook refers to local variables, so it must be gone before they are.
    disk::setWriteHook({});
    QVERIFY2(s.ok(), qPrintable(s.error()));
    // The append reached the creating step once; its second look found the file and did not try to
    // make it again.
    QCOMPARE(made, 1);
    // One header only: rows added to a history that already exists go in without it.
    QCOMPARE(Contents(path), header + theirs + ours);
}

} // namespace sorobina::testing
