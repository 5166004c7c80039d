#include "host/disk_append.h"
#include "host/disk_platform.h"
#include "host/disk_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorobina::disk::platform {

namespace {

// The file at the name, reached as a save reaches its file (openTarget): through the player's
// own links to a regular file, never through another user's; a new file is made exclusively,
// so that nothing planted at the name meanwhile is written into. O_NONBLOCK: a FIFO put there
// fails at once instead of waiting for a reader.
Status openForAppend(const QString& path, Target& target, Descriptor& file, bool& created) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Status s = openTarget(path, target); !s.ok())
            return s;
        created = !target.exists;
        if (created)
            reachedStep(WriteStep::Creating, target.path);
        file = Retried([&] {
            return ::openat(target.folder.get(), target.name.constData(),
                            O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                                (created ? O_CREAT | O_EXCL : 0),
                            0666);
        });
        if (file.get() >= 0)
            return Status::success();
        const int code = errno;
        // The name changed between the look and the open: it is looked at again.
        if (code != EEXIST && code != ENOENT && code != ELOOP)
            return failure(code, target.path);
    }
    return failure(EAGAIN, path);
}

// Only a regular file takes the rows; in a folder where others may put names, only one of the
// player's own, or the rows would go to whoever put it there.
Status checkAppendable(const Target& target, int file) {
    struct stat st {};
    struct stat folder {};
    if (Retried([&] { return ::fstat(file, &st); }) != 0 ||
        Retried([&] { return ::fstat(target.folder.get(), &folder); }) != 0)
        return failure(errno, target.path);
    if (!S_ISREG(st.st_mode))
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(shown(target.path)));
    if (sharedFolder(folder) && st.st_uid != ::geteuid())
        return Status::failure(QStringLiteral("File of another user: %1").arg(shown(target.path)));
    return Status::success();
}

// Every appender holds this lock while it looks at the end and writes there, so that two
// games (one started with 無視 on the lock box, or two folders that share the file through a
// link) never mix their rows nor cut off each other's. A lock on the open file itself (not the
// process), which only a writer of the file can take: a reader of the player's history cannot
// hold the append up. Waited for a while, as another game holds it for one write and a flush;
// one that holds it longer (stopped in a debugger) makes the append fail, not hang the game.
Status lockForAppend(int file, const QString& path) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    for (int attempt = 0;; ++attempt) {
        if (Retried([&] { return ::fcntl(file, F_OFD_SETLK, &whole); }) == 0)
            return Status::success();
        const int code = errno;
        if ((code != EAGAIN && code != EACCES) || attempt == 500)
            return failure(code, path);
        ::usleep(10'000);
    }
}

// Writes bytes at the end in one go. A failure on the way takes back what this write put
// there, so that no part of a row stays behind; should the file have grown past it meanwhile
// (a writer that does not lock), the bytes stay: cutting them off would cut the other's too.
Status appendBytes(int file, qint64 size, const QByteArray& bytes, const QString& path) {
    // O_APPEND puts every write at the end; the loop only continues a write that the system
    // cut short.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = Retried([&] {
            return ::write(file, bytes.constData() + done, std::size_t(bytes.size() - done));
        });
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            struct stat st {};
            // Should even this fail, the next append closes off the cut row first.
            if (Retried([&] { return ::fstat(file, &st); }) == 0 && st.st_size == size + done)
                Retried([&] { return ::ftruncate(file, size); });
            return failure(code, path);
        }
        done += n;
    }
    return Status::success();
}

// Whether the locked file is still the one at the name: a game that made the file and failed
// to write takes it away again, and rows written into it then would be lost.
bool stillAtTheName(const Target& target, int file) {
    struct stat held {};
    struct stat named {};
    return Retried([&] { return ::fstat(file, &held); }) == 0 &&
           Retried([&] {
               return ::fstatat(target.folder.get(), target.name.constData(), &named,
                                AT_SYMLINK_NOFOLLOW);
           }) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The file at the name, open, checked and locked.
Status openLocked(const QString& path, Target& target, Descriptor& file, bool& created) {
    for (int attempt = 0;; ++attempt) {
        if (Status s = openForAppend(path, target, file, created); !s.ok())
            return s;
        Status s = checkAppendable(target, file.get());
        if (s.ok())
            s = lockForAppend(file.get(), target.path);
        if (!s.ok() || stillAtTheName(target, file.get()))
            return s;
        if (attempt == 3)
            return failure(EAGAIN, path);
    }
}

} // namespace

Status appendToFile(const QString& path, const QByteArray& header, const QByteArray& lines) {
    Target target;
    Descriptor file;
    bool created = false;
    Status s = openLocked(path, target, file, created);
    if (!s.ok()) {
        if (created)
            Retried([&] { return ::unlinkat(target.folder.get(), target.name.constData(), 0); });
        return s;
    }
    struct stat st {};
    if (s.ok() && Retried([&] { return ::fstat(file.get(), &st); }) != 0)
        s = failure(errno, target.path);
    // Another game may have written the first rows between the making of the file and its lock.
    created = created && st.st_size == 0;
    char last = 0;
    if (s.ok() && st.st_size > 0 &&
        Retried([&] { return ::pread(file.get(), &last, 1, st.st_size - 1); }) != 1)
        s = failure(errno, target.path);
    if (s.ok())
        reachedStep(WriteStep::Measured, target.path);
    if (s.ok())
        s = appendBytes(file.get(), st.st_size, appendedBytes(st.st_size, last, header, lines),
                        target.path);
    if (!s.ok()) {
        // A file made for these rows goes with them, while no one else has written in it.
        if (created)
            Retried([&] { return ::unlinkat(target.folder.get(), target.name.constData(), 0); });
        return s;
    }
    // From here the rows are in the file: a failure to put them on disk says so, and never that
    // they were not written.
    if (Retried([&] { return ::fsync(file.get()); }) != 0)
        return unconfirmed(errno, target.path);
    if (file.close() != 0)
        return unconfirmed(errno, target.path);
    return created ? syncFolder(target.folder.get(), target.path) : Status::success();
}

} // namespace sorobina::disk::platform
