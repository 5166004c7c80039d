#pragma once

#include "host/host.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>

namespace sorobina {

// A lock on a file that the system drops when its holder ends, however it ends (a crash, a
// kill, a power cut): no process id in the file decides. single_copy_posix.cpp (flock, on a
// regular file of the player's own, never through a link) and single_copy_windows.cpp
// (LockFileEx).
class FolderLock {
public:
    enum class Result { Taken, Held, Unusable };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Makes the file when it is missing and locks it without waiting; Held when another holds
    // it, Unusable with the system's reason and the file in why when it cannot serve as a lock.
    // It needs no byte written, so a full disk still locks an existing file.
    Result take(const QString& path, QString& why);
    void drop();

    // The held lock's file tells later starts where this copy listens: the lock is the
    // player's alone, so no one else can send them elsewhere. Best effort: a full disk tells
    // nothing.
    void tell(const QString& address);
    // What the holder of the lock at path told, or nothing while it has not (yet).
    static QString told(const QString& path);

private:
    qintptr handle_ = -1;
};

// Keeps one copy of the game running for one application folder: two copies would each hold
// the records in memory, and the last to end would overwrite the other's new records.
class SingleCopy : public QObject {
    Q_OBJECT
public:
    // privateFolder is where the first copy listens for later starts: the player's own folder
    // for temporary files, where no one else can take the socket's name.
    SingleCopy(const QString& applicationFolder, const QString& privateFolder,
               QObject* parent = nullptr);

    // Claimed: this copy holds the folder's lock and, from before it returns, listens for later
    // starts, so that a start while it is still starting up is answered too, and has written
    // where into the lock file. Answered or NotAnswered: another copy holds the lock and was
    // asked, where its lock file says it listens, to bring its window to the front; it had
    // patience to answer. Unusable: the lock file cannot serve (why gives the reason and the
    // file).
    FolderClaim claim(std::chrono::milliseconds patience, QString& why);
    // Gives the folder up, for a copy that is ending.
    void release();

    // The lock file in the application folder and the name the first copy listens on: on POSIX
    // a socket in privateFolder, or none without that folder (a name in shared /tmp could be
    // another user's); on Windows a named pipe (single_copy_posix.cpp, single_copy_windows.cpp).
    static QString lockPath(const QString& applicationFolder);
    static QString serverName(const QString& applicationFolder, const QString& privateFolder);

signals:
    // A later start asked this copy to bring its window to the front.
    void raiseRequested();

private:
    QString holderAddress(std::chrono::milliseconds patience) const;

    QString folder_;
    QString name_;
    FolderLock lock_;
    std::unique_ptr<QObject> listener_;
};

// The address of the server called name (single_copy_posix.cpp, single_copy_windows.cpp).
QString ServerAddress(const QString& name, const QString& privateFolder);

// The two ends of the hand-over from a later start to the first copy, by system: a socket in
// the player's own folder (single_copy_posix.cpp), a named pipe (single_copy_windows.cpp).
// Either sends one byte back to each start that asks.

// Listens at address, where only a copy that has gone can have left a server of its own: that
// one is removed first. Calls asked for each start that asks, once it has been answered. No
// listener when nothing can listen there; it listens until it is destroyed.
std::unique_ptr<QObject> ListenForLaterStarts(const QString& address, std::function<void()> asked);

// Asks the copy that listens at address to come forward, trying again while that copy may still
// be on its way to listening: whether it answered within patience.
bool AskFirstCopy(const QString& address, std::chrono::milliseconds patience);

} // namespace sorobina
