#include "host/disk_platform.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorobina::disk::platform {

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Makes a finished rename durable: the folder's entry is on disk once this returns.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// QSaveFile::commit() goes on when the data cannot be synced to disk, and would then put a
// file that may not survive over one that holds the player's records.
Status syncToDisk(QSaveFile& file) {
    if (::fsync(file.handle()) != 0)
        return Status::failure(systemError(errno));
    return Status::success();
}

// A link that another user put into a folder open to everyone, as /tmp is, would have the
// save overwrite whatever it points to. It is not followed, as the kernel's protected_symlinks
// does not follow it on opening; a link of the player's own is.
Status checkNoForeignLink(const QString& path) {
    struct stat link {};
    struct stat folder {};
    if (::lstat(QFile::encodeName(path).constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return Status::success();
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return Status::failure(systemError(errno) + QStringLiteral(": ") + path);
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid)
        return Status::failure(QStringLiteral("Link of another user: %1").arg(path));
    return Status::success();
}

} // namespace

Status enterFolder(const QString& path) {
    if (::chdir(QFile::encodeName(path).constData()) != 0)
        return Status::failure(systemError(errno) + QStringLiteral(": ") + path);
    return Status::success();
}

Status replaceFile(const QString& path, const QByteArray& content) {
    if (Status s = checkNoForeignLink(path); !s.ok())
        return s;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(file.errorString());
    // The new file takes the old one's permissions as QSaveFile has just read them; a failed
    // read gives it none, and the player could not read the file from the next start on.
    const QFileDevice::Permissions ownerReadWrite =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if ((file.permissions() & ownerReadWrite) != ownerReadWrite &&
        !file.setPermissions(file.permissions() | ownerReadWrite)) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Status::failure(why);
    }
    // QSaveFile::commit() in Qt 6.4 can lose a buffered write error (a full disk) and still
    // report success, so every byte is pushed out and checked before committing.
    if (file.write(content) != content.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Status::failure(why);
    }
    if (Status s = syncToDisk(file); !s.ok()) {
        file.cancelWriting();
        return s;
    }
    if (!file.commit())
        return Status::failure(file.errorString());
    syncFolderOf(path);
    return Status::success();
}

} // namespace sorobina::disk::platform
