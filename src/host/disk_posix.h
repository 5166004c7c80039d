#pragma once

#include "host/host.h"

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// What the POSIX parts of the host share: the system's words for a failure, descriptors that
// close themselves, and the safe way to the file at a name (disk_posix.cpp).
namespace sorobina::disk::platform {

// The system's own description of errno code.
QString systemError(int code);

// path as a failure names it: absolute, so that the player can find it.
QString shown(const QString& path);

// code is errno as the failed call left it, read before anything else can change it.
Status failure(int code, const QString& path);
// The same for a failure that came after the data was all written.
Status unconfirmed(int code, const QString& path);

// Puts the names in the folder open at descriptor folder on disk, after a new name was made
// there for path; a failure is unconfirmed().
Status syncFolder(int folder, const QString& path);

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
        return *this;
    }

    int get() const { return fd_; }
    // Hands the descriptor over, to be kept open.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, for the caller to see whether the last of the data made it.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// The name that a write replaces, held through its folder's descriptor so that every later
// step acts on that folder, whatever happens to the path meanwhile.
struct Target {
    QString path;
    Descriptor folder;
    QByteArray name;
    bool exists = false;
    mode_t mode = 0;
};

// Looks at the name without following a link there, and follows links by hand under one rule
// for every folder on the way. In a shared folder without the sticky bit, where anyone who
// shares it could put a link or replace one, no link is followed at all. Elsewhere only a link
// of the player's own is followed, and it must lead to a regular file of the player's own or a
// missing name, in a folder judged by the same rule. A link that leads to anything else (a
// device, a FIFO, a socket, a folder) is not written through: the save would replace it or
// write into it. A regular file in a shared folder must be the player's own, and every
// regular file one that the player may write, or only read when forReading.
Status openTarget(const QString& path, Target& target, bool forReading = false);

// Whether anyone other than the player may add, remove or replace names in the folder (from
// fstat): its group or others by their write bits. The sticky bit keeps others from replacing
// the player's own names, not from adding theirs.
inline bool sharedFolder(const struct stat& folder) {
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Calls call again for as long as a signal interrupts it (EINTR): a signal handled while the
// game waits on the disk (SIGCHLD of the help opener, SIGTERM's own pipe) must not end a save.
template <typename Call> auto Retried(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

} // namespace sorobina::disk::platform
