#pragma once

// Where the first copy of the game listens, by system: a socket in the player's own folder on
// POSIX (single_copy_expectations_posix.cpp), a named pipe on Windows
// (single_copy_expectations_windows.cpp). Each check reports through QtTest.

#include <QString>
#include <QTemporaryDir>

namespace sorobina::testing {

// The server name for a game in work, with XDG_RUNTIME_DIR set up from the folder dir;
// inside: whether that folder is fit to hold the socket.
void CheckListeningName(const QString& name, const QTemporaryDir& work, const QString& dir,
                        bool inside);

// A first copy whose socket name is held by a folder still runs, and a second start ends.
void CheckATakenNameLosesOnlyTheRaise();

} // namespace sorobina::testing
