#pragma once

// Where the first copy of the game listens, by system: a socket in the player's own folder on
// POSIX (single_copy_expectations_posix.cpp), a named pipe on Windows
// (single_copy_expectations_windows.cpp). Each check reports through QtTest.

#include <QString>

namespace sorobina::testing {

// The server name for a game in app whose folder of the player's own is dir, or none (empty).
void CheckListeningName(const QString& name, const QString& app, const QString& dir);

// A first copy whose socket name is held by a folder still runs, and a second start ends.
void CheckATakenNameLosesOnlyTheRaise();

// Another user's program that listens where a bare name of the socket would be, in shared
// /tmp, is never asked by a second start.
void CheckASquattedNameIsNeverAsked();

// A socket that a killed copy left at the name is removed, and the next copy listens there.
void CheckALeftoverSocketGoesBeforeListening();

} // namespace sorobina::testing
