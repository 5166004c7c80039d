#include "support/disk_fixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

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

namespace {

QString LastError() {
#ifdef Q_OS_LINUX
    return QString::fromLocal8Bit(std::strerror(errno));
#else
    return QStringLiteral("not supported on this system");
#endif
}

} // namespace

SmallFileSystem::SmallFileSystem(const QString& folder, int kib) : folder_(folder) {
    QDir().mkpath(folder);
#ifdef Q_OS_LINUX
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0777";
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                       MS_NOSUID | MS_NODEV, options.constData()) == 0;
#else
    static_cast<void>(kib);
#endif
    if (!mounted_)
        why_ = LastError();
}

SmallFileSystem::~SmallFileSystem() {
#ifdef Q_OS_LINUX
    // Detached, so a current directory left inside does not keep it busy.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
#endif
}

void SmallFileSystem::fillUp() const {
    QFile filler(folder_ + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(256, 'f');
    while (filler.write(block) > 0) {
    }
    while (filler.write("f", 1) > 0) {
    }
}

Immutable::Immutable(const QString& path) : path_(path) {
    set_ = change(true);
}

Immutable::~Immutable() {
    if (set_)
        change(false);
}

bool Immutable::change(bool on) {
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why_ = LastError();
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!done)
        why_ = LastError();
    ::close(fd);
    return done;
#else
    static_cast<void>(on);
    why_ = LastError();
    return false;
#endif
}

AsOrdinaryUser::AsOrdinaryUser() {
#ifdef Q_OS_LINUX
    if (::geteuid() != 0) {
        active_ = true;
        return;
    }
    switched_ = ::setresuid(65534, 65534, 0) == 0;
    active_ = switched_;
#endif
    if (!active_)
        why_ = LastError();
}

AsOrdinaryUser::~AsOrdinaryUser() {
#ifdef Q_OS_LINUX
    if (switched_ && ::setresuid(0, 0, 0) != 0)
        std::abort();
#endif
}

bool ReachableByOthers(const QString& path) {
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
