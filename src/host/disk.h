#pragma once

#include "host/host.h"

#include <functional>

// The host's file and folder services on the real file system. The Qt host and the scripted
// host both use these, so tests exercise the same code that the game runs.
namespace sorobina::disk {

QString applicationFolder(const QString& executableFolder);
QString currentDirectory();
Status setCurrentDirectory(const QString& path);

Status probeFile(const QString& path);
Status readFile(const QString& path, qint64 maxBytes, QByteArray& content);
// The two readers below read a file PieceBytes at a time: big enough that reading costs one
// system call per mebibyte, small enough to stay in cache. readLines splits it into lines at
// CR LF, CR and LF; readFileInPieces hands the pieces on as they are, and a missing file (a
// history not begun yet) is no failure there.
inline constexpr qint64 PieceBytes = 1 << 20;
Status readLines(const QString& path, qint64 maxLineBytes, const Host::LineTaker& take);
Status readFileInPieces(const QString& path, const std::function<void(QByteArrayView)>& sink);
Status writeFile(const QString& path, const QByteArray& content);
Status copyFile(const QString& from, const QString& to);
Status removeFile(const QString& path);

// The folder the marker ">>" stands for: one of the player's own where the system has one.
QString defaultTempFolder();

// The file that the install step puts beside the executable; a build tree has none.
inline constexpr char InstalledMarker[] = "sorobina.installed";

// The points between the steps of a write where another program could change the disk.
enum class WriteStep {
    Inspected, // the name has been looked at; nothing is written yet
    Written,   // the new content is on disk under its own name, not yet renamed
};

// Called at each step of every write; tests change the disk there to play the race that an
// attacker would need to win. Empty by default.
void setWriteHook(std::function<void(WriteStep, const QString& path)> hook);

} // namespace sorobina::disk
