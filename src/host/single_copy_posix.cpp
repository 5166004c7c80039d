#include "host/disk_posix.h"
#include "host/single_copy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorobina {

namespace {

using disk::platform::Descriptor;
using disk::platform::Retried;
using disk::platform::shown;
using disk::platform::systemError;

// What the first copy sends back: it has been asked, and its window comes forward.
constexpr char Answer = '\n';

QString reason(int code, const QString& path) {
    return systemError(code) + QStringLiteral(": ") + shown(path);
}

// The socket's address; none for a path too long for one, where the copy does not listen.
std::optional<sockaddr_un> SocketAddress(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::copy(name.begin(), name.end(), address.sun_path);
    return address;
}

const sockaddr* Generic(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// The game's own small server on a plain socket: the one-copy hand-over needs no more. Qt's
// QLocalServer would map its network library and the eight it brings (Kerberos, libproxy,
// the resolver) at every start: measured on Debian 12, offscreen, a bare Qt program with one
// label and a QLocalServer listening peaks at 1.6 MiB more resident memory than without it
// (27.8 against 26.2 MiB).
class Listener : public QObject {
public:
    // Takes socket, a listening one, over.
    Listener(int socket, QByteArray path, std::function<void()> asked)
        : socket_(socket), path_(std::move(path)), asked_(std::move(asked)),
          notifier_(socket, QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { answer(); });
    }

    // The name goes with the listener, as a later start would otherwise find a dead socket.
    ~Listener() override { ::unlink(path_.constData()); }

private:
    void answer() {
        for (;;) {
            const Descriptor start(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (start.get() < 0)
                return;
            // The start reads the answer before it sees the end of the connection.
            static_cast<void>(::send(start.get(), &Answer, 1, MSG_NOSIGNAL));
            asked_();
        }
    }

    Descriptor socket_;
    QByteArray path_;
    std::function<void()> asked_;
    QSocketNotifier notifier_;
};

// Whether the file open at fd is still the one at the name: a start that made the lock
// private replaced it, and the file held now is no one's lock any more.
bool StillAtTheName(int fd, const QByteArray& name) {
    struct stat held {};
    struct stat named {};
    return Retried([&] { return ::fstat(fd, &held); }) == 0 &&
           Retried([&] { return ::lstat(name.constData(), &named); }) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Puts a new empty file of mode 0600 at the name in one rename, so that a descriptor that others
// opened on the old one is no hold on the lock. Not done in a folder where the rename could
// replace another user's file.
bool MakePrivate(const QString& path, QString& why) {
    const QByteArray name = QFile::encodeName(path);
    QByteArray fresh;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
        fresh = name + ".sorobina-new-" +
                QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        file = Retried([&] {
            return ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
        });
        if (file.get() < 0 && errno != EEXIST)
            break;
    }
    if (file.get() < 0 || Retried([&] { return ::fchmod(file.get(), S_IRUSR | S_IWUSR); }) != 0 ||
        Retried([&] { return ::rename(fresh.constData(), name.constData()); }) != 0) {
        const int code = errno;
        if (file.get() >= 0)
            ::unlink(fresh.constData());
        why = QStringLiteral("Lock that others may open, not made private: %1")
                  .arg(reason(code, path));
        return false;
    }
    return true;
}

} // namespace

FolderLock::~FolderLock() {
    drop();
}

// flock, not a classic fcntl lock, which any close of the file by the process would drop.
// O_NOFOLLOW: a link there, wherever it leads (/dev/zero, a FIFO), is never opened; O_NONBLOCK:
// a FIFO at the name opens at once instead of waiting for a writer. A lock that others may open
// is no lock of the player's: whoever opened it could hold it and keep every start out, so it
// is replaced by a private one first.
FolderLock::Result FolderLock::take(const QString& path, QString& why) {
    drop();
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto open = [&](int access) {
            return Retried([&] {
                return ::open(name.constData(),
                              access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
            });
        };
        Descriptor file(open(O_RDWR));
        // A lock file that the player may only read is replaced as well, below.
        if (file.get() < 0 && errno == EACCES)
            file = open(O_RDONLY);
        if (file.get() < 0) {
            const int code = errno;
            why = code == ELOOP ? QStringLiteral("Link at a file name: %1").arg(shown(path))
                                : reason(code, path);
            return Result::Unusable;
        }
        struct stat st {};
        if (Retried([&] { return ::fstat(file.get(), &st); }) != 0) {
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
        if ((st.st_mode & 0777) != (S_IRUSR | S_IWUSR)) {
            if (!MakePrivate(path, why))
                return Result::Unusable;
            continue;
        }
        if (Retried([&] { return ::flock(file.get(), LOCK_EX | LOCK_NB); }) != 0) {
            const int code = errno;
            if (code != EWOULDBLOCK) {
                why = reason(code, path);
                return Result::Unusable;
            }
            if (StillAtTheName(file.get(), name))
                return Result::Held;
            continue;
        }
        if (!StillAtTheName(file.get(), name))
            continue;
        handle_ = file.release();
        return Result::Taken;
    }
    why = reason(EAGAIN, path);
    return Result::Unusable;
}

void FolderLock::tell(const QString& address) {
    const QByteArray line = QFile::encodeName(address) + '\n';
    const int fd = int(handle_);
    // Nothing told (a full disk) only sends later starts to the address they would use.
    if (fd < 0 || Retried([&] { return ::ftruncate(fd, 0); }) != 0)
        return;
    Retried([&] { return ::pwrite(fd, line.constData(), std::size_t(line.size()), 0); });
}

QString FolderLock::told(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file(Retried(
        [&] { return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    struct stat st {};
    if (file.get() < 0 || Retried([&] { return ::fstat(file.get(), &st); }) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return QString();
    std::array<char, PATH_MAX + 1> buffer{};
    const ssize_t n = Retried([&] { return ::pread(file.get(), buffer.data(), buffer.size(), 0); });
    const QByteArray content(buffer.data(), n > 0 ? n : 0);
    // A line cut short is still being written.
    if (!content.endsWith('\n'))
        return QString();
    return QFile::decodeName(content.left(content.indexOf('\n')));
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

std::unique_ptr<QObject> ListenForLaterStarts(const QString& address, std::function<void()> asked) {
    const std::optional<sockaddr_un> where = SocketAddress(address);
    if (!where)
        return nullptr;
    // A folder or a file of someone else's there is not removed, and nothing listens.
    ::unlink(where->sun_path);
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0 || ::bind(socket.get(), Generic(*where), sizeof *where) != 0)
        return nullptr;
    // Only the player may ask, in a folder that only the player can reach anyway.
    if (::chmod(where->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), 8) != 0) {
        ::unlink(where->sun_path);
        return nullptr;
    }
    return std::make_unique<Listener>(socket.release(), QByteArray(where->sun_path),
                                      std::move(asked));
}

bool AskFirstCopy(const QString& address, std::chrono::milliseconds patience) {
    const std::optional<sockaddr_un> where = SocketAddress(address);
    if (!where)
        return false;
    const QDeadlineTimer deadline(patience);
    Descriptor socket;
    for (;;) {
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket.get() < 0)
            return false;
        if (::connect(socket.get(), Generic(*where), sizeof *where) == 0)
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(std::min<qint64>(50, deadline.remainingTime()));
    }
    pollfd answer{socket.get(), POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&answer, 1, int(deadline.remainingTime()));
        if (ready > 0) {
            char byte = 0;
            return ::recv(socket.get(), &byte, 1, 0) == 1;
        }
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace sorobina
