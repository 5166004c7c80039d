#pragma once

// Files a player may have where the game looks for its own: the wrong size, random bytes, a
// folder, a FIFO, a dangling link, a file that cannot be read. Each is put in place in the
// current directory, and its snapshot tells afterwards whether anything touched it. How each is
// made and looked at is the system's: bad_file_posix.cpp and bad_file_windows.cpp.

#include "support/test_files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace sorobina::hardening {

enum class Shape {
    Bytes,      // a regular file holding the bytes
    Folder,     // a folder holding one small file
    Fifo,       // a named pipe with no writer
    Link,       // a symbolic link to the text (which may name nothing)
    Unreadable, // a regular file holding the bytes, which its owner cannot read
};

// Why shape cannot be made on this system, or a null text where it can.
QString CannotPlace(Shape shape);

bool Place(const QString& name, Shape shape, const QByteArray& bytes, const QString& link);

// What is at name, without following a link: its kind and its content, or its target.
QString Snapshot(const QString& name);

// Every entry of folder with its snapshot.
inline QStringList FolderSnapshot(const QString& folder) {
    QStringList all;
    for (const QString& entry : testing::Entries(folder))
        all << entry + QStringLiteral(": ") + Snapshot(folder + '/' + entry);
    return all;
}

// Whether a save writes through a link of the player's own at its file's name (POSIX), or
// refuses it as it refuses every link there (Windows, where no reparse point is followed).
bool WritesThroughOwnLinks();

// Whether the one-copy lock refuses a link at its name, wherever it leads (POSIX), or is taken
// on what the link leads to, as the system opens it (Windows).
bool LockRefusesLinks();

// Whether the tests run with the rights of the system's administrator account (root), who
// reads and writes whatever the file modes say.
bool RunningAsRoot();

// Why no other user's entry can be made here, or a null text where root can give one away.
QString CannotGiveToAnotherUser();

// Makes folder one that everyone may write to and path, inside it, another user's.
bool GiveToAnotherUser(const QString& folder, const QString& path);

// Runs call. Should it still be running after the patience, it is blocked on opening or
// reading one of the FIFOs: a watchdog then keeps opening and closing their other ends to set
// it free, so the test fails instead of hanging (the test's time limit catches any other kind
// of hang). Returns whether the call ran to its end by itself.
bool RunsFree(const std::function<void()>& call, const QStringList& fifos,
              std::chrono::milliseconds patience = std::chrono::minutes(1));

} // namespace sorobina::hardening
