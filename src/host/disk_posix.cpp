#include "host/disk_posix.h"

#include "host/disk_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorobina::disk::platform {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QString shown(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// code is errno as the failed call left it, read before anything else can change it.
Status failure(int code, const QString& path) {
    return Status::failure(systemError(code) + QStringLiteral(": ") + shown(path));
}

Status unconfirmed(int code, const QString& path) {
    return Status::unconfirmed(failure(code, path).error());
}

Status syncFolder(int folder, const QString& path) {
    // EINVAL: a file system that has no way to sync a folder, where there is nothing to wait for.
    if (Retried([folder] { return ::fsync(folder); }) != 0 && errno != EINVAL)
        return unconfirmed(errno, path);
    return Status::success();
}

namespace {

// What a link at the target names, as the link holds it and as a path from here.
bool readLink(const Target& link, QString& text, QString& destination) {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = Retried([&] {
        return ::readlinkat(link.folder.get(), link.name.constData(), buffer.data(),
                            buffer.size() - 1);
    });
    if (length < 0)
        return false;
    text = QFile::decodeName(QByteArray(buffer.data(), length));
    destination = QDir::isAbsolutePath(text)
                      ? text
                      : QFileInfo(link.path).absolutePath() + QLatin1Char('/') + text;
    return true;
}

} // namespace

Status openTarget(const QString& path, Target& target, bool forReading) {
    QString described;
    target.path = path;
    const auto named = [&] { return described.isEmpty() ? shown(target.path) : described; };
    for (int links = 0;; ++links) {
        const QFileInfo info(target.path);
        target.name = QFile::encodeName(info.fileName());
        const QByteArray folderName = QFile::encodeName(info.absolutePath());
        target.folder = Retried(
            [&] { return ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (target.folder.get() < 0) {
            const int code = errno;
            return failure(code, target.path);
        }
        struct stat folder {};
        if (Retried([&] { return ::fstat(target.folder.get(), &folder); }) != 0) {
            const int code = errno;
            return failure(code, info.absolutePath());
        }
        struct stat st {};
        if (Retried([&] {
                return ::fstatat(target.folder.get(), target.name.constData(), &st,
                                 AT_SYMLINK_NOFOLLOW);
            }) != 0) {
            const int code = errno;
            if (code != ENOENT)
                return failure(code, target.path);
            target.exists = false;
            return Status::success();
        }
        const bool shared = sharedFolder(folder);
        if (S_ISREG(st.st_mode)) {
            // A file that the player may not write keeps its content, as it would if written
            // in place.
            if (Retried([&] {
                    return ::faccessat(target.folder.get(), target.name.constData(),
                                       forReading ? R_OK : W_OK, AT_EACCESS);
                }) != 0) {
                const int code = errno;
                return failure(code, target.path);
            }
            // Reached through a link or put where others may put names, a file of another
            // user's would take what the player meant for their own.
            if ((shared || links > 0) && st.st_uid != ::geteuid())
                return Status::failure(QStringLiteral("File of another user: %1").arg(named()));
            target.exists = true;
            target.mode = st.st_mode & 07777;
            return Status::success();
        }
        if (!S_ISLNK(st.st_mode))
            return Status::failure(QStringLiteral("Not a regular file: %1").arg(named()));
        if (links == 40)
            return failure(ELOOP, path);
        if (shared && !(folder.st_mode & S_ISVTX))
            return Status::failure(
                QStringLiteral("Link in a shared folder: %1").arg(shown(target.path)));
        if (st.st_uid != ::geteuid())
            return Status::failure(
                QStringLiteral("Link of another user: %1").arg(shown(target.path)));
        QString text;
        QString destination;
        if (!readLink(target, text, destination)) {
            const int code = errno;
            return failure(code, target.path);
        }
        if (described.isEmpty())
            described = shown(path) + QStringLiteral(" -> ") + text;
        target.path = destination;
    }
}

namespace {

// The new file of a save is "<name>.sorobina-new-" and six letters or digits: a form that only
// the save makes, so that no file of the player's own is taken for a leftover.
constexpr char LeftoverMark[] = ".sorobina-new-";
constexpr qsizetype LeftoverMarkSize = sizeof LeftoverMark - 1;
constexpr qsizetype RandomLetters = 6;

bool isLeftoverName(const QByteArray& entry, const QByteArray& name) {
    const QByteArray mark = name + LeftoverMark;
    if (entry.size() != mark.size() + RandomLetters || !entry.startsWith(mark))
        return false;
    return std::all_of(entry.begin() + mark.size(), entry.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// A save killed midway leaves its new file behind under the name it was written under. Only
// the player's own regular files of that form go, and none that a running save holds locked.
void removeLeftovers(const Target& target) {
    const QFileInfo info(target.path);
    const QStringList entries =
        QDir(info.absolutePath())
            .entryList({info.fileName() + QLatin1String(LeftoverMark) + QStringLiteral("*")},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QByteArray encoded = QFile::encodeName(entry);
        if (!isLeftoverName(encoded, target.name))
            continue;
        const Descriptor fd(Retried([&] {
            return ::openat(target.folder.get(), encoded.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }));
        struct stat st {};
        if (fd.get() < 0 || Retried([&] { return ::fstat(fd.get(), &st); }) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            Retried([&] { return ::flock(fd.get(), LOCK_EX | LOCK_NB); }) != 0)
            continue;
        Retried([&] { return ::unlinkat(target.folder.get(), encoded.constData(), 0); });
    }
}

QByteArray randomSuffix() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(LeftoverMark);
    for (qsizetype i = 0; i < RandomLetters; ++i)
        suffix += letters[QRandomGenerator::system()->bounded(int{sizeof letters} - 1)];
    return suffix;
}

Status writeAll(int fd, const QByteArray& content, const QString& path) {
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failure(errno, path);
        }
        data += written;
        left -= written;
    }
    return Status::success();
}

} // namespace

Status enterFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (Retried([&] { return ::chdir(name.constData()); }) != 0) {
        const int code = errno;
        return Status::failure(systemError(code) + QStringLiteral(": ") + path);
    }
    return Status::success();
}

bool nameExists(const QString& path) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    return Retried([&] { return ::lstat(name.constData(), &st); }) == 0 ||
           (errno != ENOENT && errno != ENOTDIR);
}

Status checkRegularFile(const QString& path) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (Retried([&] { return ::stat(name.constData(), &st); }) != 0) {
        const int code = errno;
        return failure(code, path);
    }
    if (!S_ISREG(st.st_mode))
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(shown(path)));
    return Status::success();
}

ReadOnce::~ReadOnce() {
    if (handle_ >= 0)
        ::close(int(handle_));
}

// The file is reached as a save reaches its own (openTarget): no other user's link decides what
// is read. O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is refused
// below; on a regular file it changes nothing.
Status ReadOnce::open(const QString& path, bool& missing) {
    path_ = path;
    missing = false;
    Target target;
    if (Status s = openTarget(path, target, true); !s.ok())
        return s;
    if (!target.exists) {
        // A link that leads nowhere is something at the name, and no history.
        missing = target.path == path;
        return missing ? Status::success()
                       : Status::failure(systemError(ENOENT) + QStringLiteral(": ") + shown(path) +
                                         QStringLiteral(" -> ") + shown(target.path));
    }
    const int fd = Retried([&] {
        return ::openat(target.folder.get(), target.name.constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    });
    if (fd < 0) {
        const int code = errno;
        return failure(code, path);
    }
    handle_ = fd;
    struct stat st {};
    if (Retried([&] { return ::fstat(fd, &st); }) != 0)
        return failure(errno, path);
    if (!S_ISREG(st.st_mode))
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(shown(path)));
    volume_ = std::uint64_t(st.st_dev);
    index_ = std::uint64_t(st.st_ino);
    size_ = qint64(st.st_size);
    return Status::success();
}

Status ReadOnce::readSome(char* into, qint64 wanted, qint64& got) {
    const ssize_t n = Retried([&] { return ::read(int(handle_), into, std::size_t(wanted)); });
    if (n < 0)
        return failure(errno, path_);
    got = n;
    return Status::success();
}

Status ReadOnce::stillAtItsName() const {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path_);
    if (Retried([&] { return ::stat(name.constData(), &st); }) != 0) {
        const int code = errno;
        if (code == ENOENT)
            return Status::failure(QStringLiteral("Removed while read: %1").arg(shown(path_)));
        return failure(code, path_);
    }
    if (std::uint64_t(st.st_dev) != volume_ || std::uint64_t(st.st_ino) != index_)
        return Status::failure(QStringLiteral("Replaced while read: %1").arg(shown(path_)));
    return Status::success();
}

// The new content goes into a file of its own, under a name that no one else can have made
// (O_EXCL, and O_NOFOLLOW for good measure), and is on disk before it is renamed onto the name.
// A rename replaces whatever the name holds by then, a link itself included, and never writes
// through it; in a sticky folder, replacing another user's entry fails.
Status replaceFile(const QString& path, const QByteArray& content) {
    Target target;
    if (Status s = openTarget(path, target); !s.ok())
        return s;
    removeLeftovers(target);
    reachedStep(WriteStep::Inspected, path);

    const QString folder = QFileInfo(target.path).absolutePath() + QLatin1Char('/');
    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
        temporary = target.name + randomSuffix();
        reachedStep(WriteStep::Creating, folder + QFile::decodeName(temporary));
        file = Retried([&] {
            return ::openat(target.folder.get(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            target.exists ? S_IRUSR | S_IWUSR : 0666);
        });
        const int code = errno;
        if (file.get() < 0 && code != EEXIST)
            return failure(code, target.path);
    }
    if (file.get() < 0)
        return failure(EEXIST, target.path);
    // Marks the file as in use, so that another save's clearing of leftovers passes it by.
    Retried([&] { return ::flock(file.get(), LOCK_EX | LOCK_NB); });

    Status s = Status::success();
    // The new file takes the old one's permissions; the player keeps reading and writing it.
    if (target.exists &&
        Retried([&] { return ::fchmod(file.get(), target.mode | S_IRUSR | S_IWUSR); }) != 0)
        s = failure(errno, target.path);
    if (s.ok())
        s = writeAll(file.get(), content, target.path);
    if (s.ok() && Retried([&] { return ::fsync(file.get()); }) != 0)
        s = failure(errno, target.path);
    if (s.ok())
        reachedStep(WriteStep::Written, path);
    if (s.ok() && Retried([&] {
                      return ::renameat(target.folder.get(), temporary.constData(),
                                        target.folder.get(), target.name.constData());
                  }) != 0)
        s = failure(errno, target.path);
    if (!s.ok()) {
        Retried([&] { return ::unlinkat(target.folder.get(), temporary.constData(), 0); });
        return s;
    }
    if (file.close() != 0)
        return unconfirmed(errno, target.path);
    // The rename is on disk once the folder is.
    return syncFolder(target.folder.get(), target.path);
}

bool installedIn(const QString& executableFolder) {
    return QFileInfo(executableFolder + QLatin1Char('/') + QLatin1String(InstalledMarker)).isFile();
}

Status openFailure(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        Retried([&] { return ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0) {
        const int code = errno;
        return failure(code, path);
    }
    ::close(fd);
    return Status::failure(QStringLiteral("Cannot be opened now: %1").arg(shown(path)));
}

Status removeFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (Retried([&] { return ::unlink(name.constData()); }) != 0) {
        const int code = errno;
        return failure(code, path);
    }
    return Status::success();
}

namespace {

// A folder of the player's alone: a folder itself, not a link to one, theirs and closed to
// others, so that no one else can plant or take a name in it.
Status checkOwnFolder(const QString& folder) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(folder);
    if (Retried([&] { return ::lstat(name.constData(), &st); }) != 0) {
        const int code = errno;
        return failure(code, folder);
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return Status::failure(QStringLiteral("Not a folder of the player's own: %1").arg(folder));
    return Status::success();
}

Status makeOwnFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    if (Retried([&] { return ::mkdir(name.constData(), 0700); }) != 0 && errno != EEXIST) {
        const int code = errno;
        return failure(code, folder);
    }
    return checkOwnFolder(folder);
}

} // namespace

Status chooseDefaultTempFolder(QString& folder, const QString& base) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && checkOwnFolder(QFile::decodeName(runtime)).ok()) {
        folder = QFile::decodeName(runtime);
        return Status::success();
    }
    // Someone else may have taken the name first; then the next one serves, the same one at
    // every start.
    const QString first = base + QStringLiteral("/sorobina-") + QString::number(::geteuid());
    QStringList taken;
    for (int i = 0; i <= 9; ++i) {
        const QString candidate = i == 0 ? first : first + QLatin1Char('-') + QString::number(i);
        if (makeOwnFolder(candidate).ok()) {
            folder = candidate;
            return Status::success();
        }
        taken << candidate;
    }
    folder.clear();
    return Status::failure(
        QStringLiteral("No folder of the player's own: %1").arg(taken.join(QStringLiteral(", "))));
}

Status checkDefaultTempFolder(const QString& folder) {
    return makeOwnFolder(folder);
}

} // namespace sorobina::disk::platform
