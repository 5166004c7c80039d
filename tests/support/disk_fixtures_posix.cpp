/*
 * Sets up the disk and process conditions on Linux through system calls, and keeps errno's text as
 * the reason when one fails. The classes undo in their destructors only what had succeeded, so an
 * object must outlive the code that relies on it. The free functions report through their result
 * and why instead.
 */
#include "support/disk_fixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorobina::testing {

namespace {

QString LastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

SmallFileSystem::SmallFileSystem(const QString& folder, int kib, int inodes) : folder_(folder) {
    QDir().mkpath(folder);
    QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0777";
    if (inodes > 0)
        options += ",nr_inodes=" + QByteArray::number(inodes);
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                       MS_NOSUID | MS_NODEV, options.constData()) == 0;
    if (!mounted_)
        why_ = LastError();
}

SmallFileSystem::~SmallFileSystem() {
    // Detached, so a current directory left inside does not keep it busy.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool Immutable::change(bool on) {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why_ = LastError();
        return false;
    }
    int flags = 0;
    // The flags are read first and one bit changed, so the file's other attributes survive the
    // write back.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!done)
        why_ = LastError();
    ::close(fd);
    return done;
}

AsOrdinaryUser::AsOrdinaryUser() {
    if (::geteuid() != 0) {
        active_ = true;
        return;
    }
    // The real and effective ids become 65534 while the saved id stays 0, which is what permits
    // the destructor's setresuid back to root.
    switched_ = ::setresuid(65534, 65534, 0) == 0;
    active_ = switched_;
    if (!active_)
        why_ = LastError();
}

AsOrdinaryUser::~AsOrdinaryUser() {
    // Ending the process keeps later tests from running on as the wrong user.
    if (switched_ && ::setresuid(0, 0, 0) != 0)
        std::abort();
}

bool MakeFifo(const QString& path, QString& why) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
        return true;
    why = LastError();
    return false;
}

bool WithTightAddressSpace(const std::function<void()>& call, QString& why) {
    rlimit before{};
    QFile status(QStringLiteral("/proc/self/status"));
    if (::getrlimit(RLIMIT_AS, &before) != 0 || !status.open(QIODevice::ReadOnly)) {
        why = LastError();
        return false;
    }
    qint64 usedKib = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            usedKib = line.mid(7).trimmed().split(' ').first().toLongLong();
    }
    if (usedKib <= 0) {
        why = QStringLiteral("No VmSize in /proc/self/status");
        return false;
    }
    rlimit tight = before;
    // VmSize is in KiB and the limit in bytes: with 200000 kB in use, (200000 + 524288) * 1024 =
    // 741670912.
    tight.rlim_cur = static_cast<rlim_t>((usedKib + 512 * 1024) * 1024);
    // A lower soft limit already in force stays as it is.
    if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur < tight.rlim_cur)
        tight.rlim_cur = before.rlim_cur;
    if (::setrlimit(RLIMIT_AS, &tight) != 0) {
        why = LastError();
        return false;
    }
    // An exception from call, such as bad_alloc under the limit, must not leave the limit in place
    // for the rest of the process.
    try {
        call();
    } catch (...) {
        ::setrlimit(RLIMIT_AS, &before);
        throw;
    }
    ::setrlimit(RLIMIT_AS, &before);
    return true;
}

} // namespace sorobina::testing
