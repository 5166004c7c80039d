// POSIX: the first copy listens on a socket in the player's own folder, or not at all without
// one (a bare name would be in shared /tmp); something the game may not remove at the socket's
// name costs only the raise of the first copy.

#include "host/single_copy.h"
#include "single_copy_expectations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace sorobina::testing {

using std::chrono::milliseconds;

void CheckListeningName(const QString& name, const QString& app, const QString& dir) {
    SingleCopy first(app, dir);
    QString why;
    QCOMPARE(first.claim(milliseconds(0), why), FolderClaim::Claimed);
    if (dir.isEmpty()) {
        QVERIFY2(name.isEmpty(), qPrintable(name));
        return;
    }
    QVERIFY2(name.startsWith(dir + "/Sorobina-"), qPrintable(name));
    QVERIFY(name != SingleCopy::serverName(app + "/other", dir));
    QVERIFY(QFileInfo::exists(name));
    // Only the player may ask it.
    QCOMPARE(QFileInfo(name).permissions() &
                 (QFile::WriteGroup | QFile::WriteOther | QFile::ReadGroup | QFile::ReadOther),
             QFileDevice::Permissions());
    first.release();
    // The name goes with it.
    QVERIFY(!QFileInfo::exists(name));
}

void CheckATakenNameLosesOnlyTheRaise() {
    const CopyFolders folders;
    const QString name = SingleCopy::serverName(folders.app, folders.run);
    QVERIFY(QDir().mkpath(name + "/held"));

    SingleCopy first(folders.app, folders.run);
    QString why;
    QCOMPARE(first.claim(milliseconds(0), why), FolderClaim::Claimed);
    SingleCopy second(folders.app, folders.run);
    QCOMPARE(second.claim(milliseconds(0), why), FolderClaim::NotAnswered);
    QVERIFY(QFileInfo(name + "/held").isDir());
    first.release();
}

void CheckASquattedNameIsNeverAsked() {
    const CopyFolders folders;
    SingleCopy first(folders.app, folders.run);
    QString why;
    QCOMPARE(first.claim(milliseconds(0), why), FolderClaim::Claimed);
    // Where Qt puts a bare name: /tmp, open to every user, who may listen there at any time.
    const QString bare = QFileInfo(SingleCopy::serverName(folders.app, folders.run)).fileName();
    QLocalServer squatter;
    QLocalServer::removeServer(bare);
    QVERIFY2(squatter.listen(bare), qPrintable(squatter.errorString()));

    SingleCopy second(folders.app, folders.run);
    // The first copy, run by this test too, cannot answer meanwhile.
    QCOMPARE(second.claim(milliseconds(0), why), FolderClaim::NotAnswered);
    QVERIFY(!squatter.waitForNewConnection(0));
    first.release();
}

void CheckALeftoverSocketGoesBeforeListening() {
    const CopyFolders folders;
    const QString name = SingleCopy::serverName(folders.app, folders.run);
    // A socket bound and then closed, as a killed copy leaves it.
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(std::size_t(path.size()) < sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    SingleCopy first(folders.app, folders.run);
    QSignalSpy raised(&first, &SingleCopy::raiseRequested);
    QString why;
    QCOMPARE(first.claim(milliseconds(0), why), FolderClaim::Claimed);
    QLocalSocket later;
    later.connectToServer(name);
    QVERIFY2(later.waitForConnected(), qPrintable(later.errorString()));
    QVERIFY(raised.wait());
    first.release();
}

void CheckALockOthersMayOpenIsReplaced(int mode) {
    const CopyFolders folders;
    const QString lock = SingleCopy::lockPath(folders.app);
    const QByteArray name = QFile::encodeName(lock);
    QFile planted(lock);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    // Whoever opened the lock while others could holds it: an open of its own, as another
    // user's program would have.
    const int held = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    struct stat old {};
    QCOMPARE(::fstat(held, &old), 0);

    SingleCopy first(folders.app, folders.run);
    QString why;
    const FolderClaim claim = first.claim(milliseconds(0), why);
    ::close(held);
    QCOMPARE(claim, FolderClaim::Claimed);
    struct stat now {};
    QCOMPARE(::lstat(name.constData(), &now), 0);
    QVERIFY(now.st_ino != old.st_ino);
    QCOMPARE(now.st_mode & 07777, mode_t(S_IRUSR | S_IWUSR));
    QCOMPARE(QDir(folders.app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Sorobina.lock"});
    // And holds it: the start after it is a second copy.
    SingleCopy second(folders.app, folders.run);
    QCOMPARE(second.claim(milliseconds(0), why), FolderClaim::NotAnswered);
}

void CheckAHangUpIsNoAnswer() {
    const CopyFolders folders;
    SingleCopy first(folders.app, folders.run);
    QString why;
    QCOMPARE(first.claim(milliseconds(0), why), FolderClaim::Claimed);
    const QByteArray path = QFile::encodeName(SingleCopy::serverName(folders.app, folders.run));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(std::size_t(path.size()) < sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    QCOMPARE(::unlink(path.constData()), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QCOMPARE(::listen(listener, 1), 0);
    std::thread hangUp([listener] {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection >= 0)
            ::close(connection);
    });

    SingleCopy second(folders.app, folders.run);
    // Long enough for the hang-up on any machine; the hang-up ends the wait.
    const FolderClaim claim = second.claim(milliseconds(60000), why);
    hangUp.join();
    ::close(listener);
    QCOMPARE(claim, FolderClaim::NotAnswered);
    first.release();
}

void CheckLockIsThePlayersAlone(const QString& app, const QString& run) {
    // Nothing the umask would take away.
    const mode_t umask = ::umask(0);
    SingleCopy first(app, run);
    QString why;
    const FolderClaim claim = first.claim(milliseconds(0), why);
    ::umask(umask);
    QCOMPARE(claim, FolderClaim::Claimed);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(SingleCopy::lockPath(app)).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t{0600});
    first.release();
}

} // namespace sorobina::testing
