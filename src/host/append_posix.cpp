#include "host/disk_append.h"
#include "host/disk_platform.h"
#include "host/disk_posix.h"

#include <QFile>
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
        file = ::openat(target.folder.get(), target.name.constData(),
                        O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                            (created ? O_CREAT | O_EXCL : 0),
                        0666);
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
    if (::fstat(file, &st) != 0 || ::fstat(target.folder.get(), &folder) != 0)
        return failure(errno, target.path);
    if (!S_ISREG(st.st_mode))
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(shown(target.path)));
    if (openToOthers(folder.st_mode) && st.st_uid != ::geteuid())
        return Status::failure(QStringLiteral("File of another user: %1").arg(shown(target.path)));
    return Status::success();
}

// Writes bytes at the end in one go; a failure on the way cuts the file back to size bytes, so
// that no part of a row stays behind.
Status appendBytes(int file, qint64 size, const QByteArray& bytes, const QString& path) {
    // O_APPEND puts every write at the end; the loop only continues a write that the system
    // cut short.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(file, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            // Should even this fail, the next append closes off the cut row first.
            [[maybe_unused]] const int cut = ::ftruncate(file, size);
            return failure(code, path);
        }
        done += n;
    }
    return Status::success();
}

} // namespace

Status appendToFile(const QString& path, const QByteArray& header, const QByteArray& lines) {
    Target target;
    Descriptor file;
    bool created = false;
    if (Status s = openForAppend(path, target, file, created); !s.ok())
        return s;
    Status s = checkAppendable(target, file.get());
    struct stat st {};
    if (s.ok() && ::fstat(file.get(), &st) != 0)
        s = failure(errno, target.path);
    char last = 0;
    if (s.ok() && st.st_size > 0 && ::pread(file.get(), &last, 1, st.st_size - 1) != 1)
        s = failure(errno, target.path);
    if (s.ok())
        s = appendBytes(file.get(), st.st_size, appendedBytes(st.st_size, last, header, lines),
                        target.path);
    if (!s.ok()) {
        // A file made for these rows goes with them.
        if (created)
            ::unlinkat(target.folder.get(), target.name.constData(), 0);
        return s;
    }
    // From here the rows are in the file: a failure to put them on disk says so, and never that
    // they were not written.
    if (::fsync(file.get()) != 0)
        return unconfirmed(errno, target.path);
    if (file.close() != 0)
        return unconfirmed(errno, target.path);
    return created ? syncFolder(target.folder.get(), target.path) : Status::success();
}

} // namespace sorobina::disk::platform
