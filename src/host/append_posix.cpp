#include "host/disk_append.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorobina::disk::platform {

namespace {

Status systemFailure(const QString& path) {
    return Status::failure(qt_error_string(errno) + QStringLiteral(": ") + path);
}

// Makes a new file's entry in its folder durable.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

Status appendTo(int fd, const QString& path, const QByteArray& header, const QByteArray& lines,
                bool& created) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return systemFailure(path);
    if (!S_ISREG(info.st_mode))
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(path));
    char last = 0;
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1)
        return systemFailure(path);
    created = info.st_size == 0;
    const QByteArray bytes = appendedBytes(info.st_size, last, header, lines);
    // O_APPEND puts every write at the end; the loop only continues a write that the system
    // cut short.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return systemFailure(path);
        done += n;
    }
    if (::fsync(fd) != 0)
        return systemFailure(path);
    return Status::success();
}

} // namespace

Status appendToFile(const QString& path, const QByteArray& header, const QByteArray& lines) {
    // O_NONBLOCK: a FIFO at the name fails at once instead of waiting for a reader.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return systemFailure(path);
    bool created = false;
    Status s = appendTo(fd, path, header, lines, created);
    if (::close(fd) != 0 && s.ok())
        s = systemFailure(path);
    if (s.ok() && created)
        syncFolderOf(path);
    return s;
}

} // namespace sorobina::disk::platform
