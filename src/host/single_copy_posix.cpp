#include "host/disk_posix.h"
#include "host/single_copy.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorobina {

namespace {

using disk::platform::shown;
using disk::platform::systemError;

QString reason(int code, const QString& path) {
    return systemError(code) + QStringLiteral(": ") + shown(path);
}

} // namespace

FolderLock::~FolderLock() {
    drop();
}

// flock, not a classic fcntl lock, which any close of the file by the process would drop.
// O_NOFOLLOW: a link there, wherever it leads (/dev/zero, a FIFO), is never opened; O_NONBLOCK:
// a FIFO at the name opens at once instead of waiting for a writer.
FolderLock::Result FolderLock::take(const QString& path, QString& why) {
    drop();
    disk::platform::Descriptor file(::open(QFile::encodeName(path).constData(),
                                           O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                           0600));
    if (file.get() < 0) {
        const int code = errno;
        why = code == ELOOP ? QStringLiteral("Link at a file name: %1").arg(shown(path))
                            : reason(code, path);
        return Result::Unusable;
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        why = reason(errno, path);
        return Result::Unusable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("Not a regular file: %1").arg(shown(path));
        return Result::Unusable;
    }
    // Another user's lock would let them keep the player's game from starting.
    if (st.st_uid != ::geteuid()) {
        why = QStringLiteral("File of another user: %1").arg(shown(path));
        return Result::Unusable;
    }
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EWOULDBLOCK)
            return Result::Held;
        why = reason(code, path);
        return Result::Unusable;
    }
    handle_ = file.release();
    return Result::Taken;
}

void FolderLock::drop() {
    if (handle_ >= 0)
        ::close(int(handle_));
    handle_ = -1;
}

// A socket in shared /tmp could be taken first by another user; in the player's own folder no
// one else can make one. Without such a folder the first copy does not listen.
QString ServerAddress(const QString& name, const QString& privateFolder) {
    if (privateFolder.isEmpty())
        return QString();
    return QDir(privateFolder).filePath(name);
}

} // namespace sorobina
