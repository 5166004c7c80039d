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
#else
void syncFolderOf(const QString&) {}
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

Status writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(file.errorString());
    // QSaveFile::commit() in Qt 6.4 can lose a buffered write error (a full disk) and still
    // report success, so every byte is pushed out and checked before committing.
    if (file.write(content) != content.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Status::failure(why);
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
