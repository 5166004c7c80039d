#include "host/disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorobina::disk {

namespace {

QString withoutTrailingSeparator(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

#ifdef Q_OS_UNIX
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
#else
void syncFolderOf(const QString&) {}
Status syncToDisk(QSaveFile&) {
    return Status::success();
}
Status checkNoForeignLink(const QString&) {
    return Status::success();
}
#endif

// Only regular files are opened: a FIFO or a device would block or never end.
Status checkRegularFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return Status::failure(QStringLiteral("File not found: %1").arg(path));
    if (!info.isFile())
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(path));
    return Status::success();
}

} // namespace

QString applicationFolder(const QString& executableFolder) {
    const QFileInfo info(executableFolder);
    if (info.isDir() && info.isWritable())
        return withoutTrailingSeparator(executableFolder);
    // A system-wide install: keep the player's files in a folder of their own.
    const QString perUser =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Sorobina";
    QDir().mkpath(perUser);
    return withoutTrailingSeparator(perUser);
}

QString currentDirectory() {
    return withoutTrailingSeparator(QDir::currentPath());
}

Status setCurrentDirectory(const QString& path) {
    // The system would stop reading the path at a NUL and enter another folder than the one
    // named, which would then be kept as the temporary folder.
    if (path.contains(QChar(0)))
        return Status::failure(QStringLiteral("Invalid folder name: %1").arg(path));
#ifdef Q_OS_UNIX
    if (::chdir(QFile::encodeName(path).constData()) != 0)
        return Status::failure(systemError(errno) + QStringLiteral(": ") + path);
    return Status::success();
#else
    if (path.isEmpty() || !QDir::setCurrent(path))
        return Status::failure(QStringLiteral("Cannot enter folder: %1").arg(path));
    return Status::success();
#endif
}

Status probeFile(const QString& path) {
    if (Status s = checkRegularFile(path); !s.ok())
        return s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(file.errorString());
    return Status::success();
}

Status readFile(const QString& path, qint64 maxBytes, QByteArray& content) {
    content.clear();
    if (Status s = checkRegularFile(path); !s.ok())
        return s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(file.errorString());
    // QIODevice::read reserves the whole request up front: ask for no more than the file holds.
    content = file.read(std::min(maxBytes, file.size()));
    if (file.error() != QFileDevice::NoError)
        return Status::failure(file.errorString());
    return Status::success();
}

Status readLines(const QString& path, qint64 maxLineBytes, const Host::LineTaker& take) {
    if (Status s = checkRegularFile(path); !s.ok())
        return s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(file.errorString());

    QByteArray line;
    bool tooLong = false;
    const auto append = [&](const char* bytes, qint64 size) {
        if (tooLong || size == 0)
            return;
        if (line.size() + size > maxLineBytes) {
            tooLong = true;
            line = QByteArray();
            return;
        }
        line.append(bytes, size);
    };
    const auto hand = [&] {
        const bool goOn = take(QByteArrayView(line), tooLong);
        line.clear();
        tooLong = false;
        return goOn;
    };

    constexpr qint64 PieceBytes = 64 * 1024;
    QByteArray piece(PieceBytes, Qt::Uninitialized);
    // A CR ended the last piece: an LF at the start of the next one belongs to it.
    bool afterCr = false;
    for (;;) {
        const qint64 n = file.read(piece.data(), PieceBytes);
        if (n < 0)
            return Status::failure(file.errorString());
        if (n == 0)
            break;
        const char* bytes = piece.constData();
        qint64 start = afterCr && bytes[0] == '\n' ? 1 : 0;
        afterCr = false;
        for (qint64 i = start; i < n; ++i) {
            if (bytes[i] != '\r' && bytes[i] != '\n')
                continue;
            append(bytes + start, i - start);
            if (!hand())
                return Status::success();
            if (bytes[i] == '\r') {
                if (i + 1 == n)
                    afterCr = true;
                else if (bytes[i + 1] == '\n')
                    ++i;
            }
            start = i + 1;
        }
        append(bytes + start, n - start);
    }
    if (!line.isEmpty() || tooLong)
        hand();
    return Status::success();
}

Status writeFile(const QString& path, const QByteArray& content) {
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

Status copyFile(const QString& from, const QString& to) {
    QByteArray content;
    if (Status s = readFile(from, std::numeric_limits<qint64>::max(), content); !s.ok())
        return s;
    return writeFile(to, content);
}

Status removeFile(const QString& path) {
    QFile file(path);
    if (!file.remove())
        return Status::failure(file.errorString());
    return Status::success();
}

} // namespace sorobina::disk
