/*
 * Makes the odd files with POSIX calls and puts what is at a name into one line of text, so that a
 * test can compare the line from before a save with the one from after. What the system allows is
 * answered by constants here, except where it depends on being root. RunsFree keeps the call on
 * the caller's thread and sets a watchdog thread beside it.
 */
#include "bad_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sorobina::hardening {

QString CannotPlace(Shape) {
    return QString();
}

bool Place(const QString& name, Shape shape, const QByteArray& bytes, const QString& link) {
    const QByteArray native = QFile::encodeName(name);
    switch (shape) {
    case Shape::Bytes:
    case Shape::Unreadable:
        // The bytes go in first, since mode 0 would keep an ordinary owner from writing them.
        return testing::Put(name, bytes) &&
               (shape == Shape::Bytes || ::chmod(native.constData(), 0) == 0);
    case Shape::Folder:
        return QDir().mkdir(name) && testing::Put(name + QStringLiteral("/kept"), "kept");
    case Shape::Fifo:
        return ::mkfifo(native.constData(), 0644) == 0;
    case Shape::Link:
        return ::symlink(QFile::encodeName(link).constData(), native.constData()) == 0;
    }
    return false;
}

QString Snapshot(const QString& name) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(name);
    if (::lstat(native.constData(), &st) != 0)
        return QStringLiteral("nothing");
    // The octal text holds the file type as well as the permissions: a regular file with 0644
    // gives 100644.
    const QString mode = QString::number(st.st_mode, 8);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(name).symLinkTarget();
    // A FIFO is told from its mode alone, since opening one without a writer to read it would
    // block.
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo ") + mode;
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder ") + mode + QStringLiteral(" [") +
               testing::Entries(name).join(',') + ']';
    // Read with the permissions opened for a moment: a file without them is a case here.
    const bool closed = (st.st_mode & S_IRUSR) == 0;
    if (closed)
        ::chmod(native.constData(), st.st_mode | S_IRUSR);
    const QByteArray content = testing::Contents(name);
    // The mask drops the type bits and keeps the permissions: 100000 goes back to 0.
    if (closed)
        ::chmod(native.constData(), st.st_mode & 07777);
    return QStringLiteral("file ") + mode + ' ' + QString::number(content.size()) + ' ' +
           QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

bool WritesThroughOwnLinks() {
    return true;
}

bool LockRefusesLinks() {
    return true;
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

QString CannotGiveToAnotherUser() {
    return RunningAsRoot() ? QString()
                           : QStringLiteral("Only root can give a link to another user");
}

bool GiveToAnotherUser(const QString& folder, const QString& path) {
    // lchown changes the link itself, not what it leads to.
    return ::chmod(QFile::encodeName(folder).constData(), 01777) == 0 &&
           ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

bool RunsFree(const std::function<void()>& call, const QStringList& fifos,
              std::chrono::milliseconds patience) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool blocked = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        auto wait = patience;
        while (!finished.wait_for(lock, wait, [&] { return done; })) {
            blocked = true;
            wait = std::chrono::milliseconds(100);
            for (const QString& fifo : fifos) {
                // Without a reader this open fails at once instead of blocking; with one waiting
                // it succeeds, and the close then gives that reader an end of file.
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    });
    call();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    // After the join no other thread touches the flag, so it is read without the lock.
    return !blocked;
}

} // namespace sorobina::hardening
