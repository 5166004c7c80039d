#pragma once

// Ways to make the disk refuse a write, for tests that run as root (as CI does) as well as for an
// ordinary user. Each one reports whether it could be set up, so a test can skip where the
// machine does not allow it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace sorobina::testing {

inline QString lastError() {
#ifdef Q_OS_LINUX
    return QString::fromLocal8Bit(std::strerror(errno));
#else
    return QStringLiteral("not supported on this system");
#endif
}

// A tmpfs of a few KiB mounted on folder for the fixture's lifetime. Needs CAP_SYS_ADMIN.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, int kib) : folder_(folder) {
        QDir().mkpath(folder);
#ifdef Q_OS_LINUX
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0777";
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV, options.constData()) == 0;
#endif
        if (!mounted_)
            why_ = lastError();
    }
    ~SmallFileSystem() {
#ifdef Q_OS_LINUX
        // Detached, so a current directory left inside does not keep it busy.
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
#endif
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const {
        return mounted_;
    }
    const QString& why() const {
        return why_;
    }

    // Writes a filler file until not one byte more fits.
    void fillUp() const {
        QFile filler(folder_ + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(256, 'f');
        while (filler.write(block) > 0) {
        }
        while (filler.write("f", 1) > 0) {
        }
    }

private:
    QString folder_;
    QString why_;
    bool mounted_ = false;
};

// The immutable attribute (chattr +i), which even root cannot write through; taken off again
// on destruction so the temporary folder can be removed.
class Immutable {
public:
    explicit Immutable(const QString& path) : path_(path) { set_ = change(true); }
    ~Immutable() {
        if (set_)
            change(false);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool set() const { return set_; }
    const QString& why() const { return why_; }

private:
    bool change(bool on) {
#ifdef Q_OS_LINUX
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            why_ = lastError();
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!done)
            why_ = lastError();
        ::close(fd);
        return done;
#else
        static_cast<void>(on);
        why_ = lastError();
        return false;
#endif
    }

    QString path_;
    QString why_;
    bool set_ = false;
};

// Runs the fixture's scope as the ordinary user "nobody" when the tests run as root, so file
// modes count as they do for a player; the saved user id brings root back afterwards.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
#ifdef Q_OS_LINUX
        if (::geteuid() != 0) {
            active_ = true;
            return;
        }
        switched_ = ::setresuid(65534, 65534, 0) == 0;
        active_ = switched_;
#endif
        if (!active_)
            why_ = lastError();
    }
    ~AsOrdinaryUser() {
#ifdef Q_OS_LINUX
        if (switched_ && ::setresuid(0, 0, 0) != 0)
            std::abort();
#endif
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    bool active() const {
        return active_;
    }
    const QString& why() const {
        return why_;
    }

private:
    QString why_;
    bool active_ = false;
    bool switched_ = false;
};

// Whether an ordinary user can reach path: every folder above it lets others through.
inline bool ReachableByOthers(const QString& path) {
    QDir up(path);
    while (up.cdUp()) {
        if (!(QFile::permissions(up.path()) & QFile::ExeOther))
            return false;
        if (up.isRoot())
            break;
    }
    return true;
}

} // namespace sorobina::testing
