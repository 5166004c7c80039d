#pragma once

// Where the first copy of the game listens, by system: a socket in the player's own folder on
// POSIX (single_copy_expectations_posix.cpp), a named pipe on Windows
// (single_copy_expectations_windows.cpp). Each check reports through QtTest.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace sorobina::testing {

// The folder of a game, app, with a folder of the player's own beside it for the socket, run.
struct CopyFolders {
    CopyFolders() {
        QDir().mkpath(app);
        QDir().mkpath(run);
        QFile(run).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }

    QTemporaryDir work;
    QString app = work.filePath(QStringLiteral("app"));
    QString run = work.filePath(QStringLiteral("run"));
};

// The server name for a game in app whose folder of the player's own is dir, or none (empty).
void CheckListeningName(const QString& name, const QString& app, const QString& dir);

// A first copy whose socket name is held by a folder still runs, and a second start ends.
void CheckATakenNameLosesOnlyTheRaise();

// Another user's program that listens where a bare name of the socket would be, in shared
// /tmp, is never asked by a second start.
void CheckASquattedNameIsNeverAsked();

// A socket that a killed copy left at the name is removed, and the next copy listens there.
void CheckALeftoverSocketGoesBeforeListening();

// A lock file that others may open (mode), held by someone who opened it, is replaced by a
// private one, which this start then holds.
void CheckALockOthersMayOpenIsReplaced(int mode);

// A listener in the first copy's place that hangs up without the answer byte: the second start
// is not answered, so it goes on to say so instead of ending silently.
void CheckAHangUpIsNoAnswer();

// The lock file that the first copy makes in app is the player's alone, whatever the umask.
void CheckLockIsThePlayersAlone(const QString& app, const QString& run);

} // namespace sorobina::testing
