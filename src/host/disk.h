#pragma once

#include "host/host.h"

#include <functional>

// The host's file and folder services on the real file system. The Qt host and the scripted
// host both use these, so tests exercise the same code that the game runs.
namespace sorobina::disk {

QString applicationFolder(const QString& executableFolder);
// $XDG_DATA_HOME/Sorobina (POSIX), %LOCALAPPDATA%\Sorobina (Windows), made when missing.
QString perUserFolder();
QString currentDirectory();
Status setCurrentDirectory(const QString& path);

bool nameExists(const QString& path);
Status probeFile(const QString& path);
Status modificationTime(const QString& path, QDateTime& time);
Status readFile(const QString& path, qint64 maxBytes, QByteArray& content);
// The readers below read a file PieceBytes at a time: big enough that reading costs one
// system call per mebibyte, small enough to stay in cache.
inline constexpr qint64 PieceBytes = 1 << 20;
// Splits the file into lines at CR LF, CR and LF.
Status readLines(const QString& path, qint64 maxLineBytes, const Host::LineTaker& take);
// Host::readFileInPieces: through one open handle, up to the size the file had when opened, so
// that lines another copy appends meanwhile wait for the next read. A missing file (a history
// not begun yet) is no failure and hands nothing.
Status readFileInPieces(const QString& path, const std::function<void(QByteArrayView)>& sink);
// Host::openFileReader, the same read a slice at a time.
Status openFileReader(const QString& path, std::unique_ptr<FileReader>& reader);
Status writeFile(const QString& path, const QByteArray& content);
Status copyFile(const QString& from, const QString& to);
Status removeFile(const QString& path);

// The folder the marker ">>" stands for (Host::defaultTempFolder), chosen afresh. Windows:
// "c:\windows\temp". POSIX: $XDG_RUNTIME_DIR when it is an absolute folder of the player's,
// closed to others; else the first of "<base>/sorobina-<uid>" and "-1" to "-9" after it that is
// missing (made then, mode 0700) or already such a folder of the player's own, so that every
// start finds the same one and no other user can take or fill it. base is "/tmp" but in tests.
// Fails, naming each folder that is taken, when all are.
Status chooseDefaultTempFolder(QString& folder, const QString& base = QStringLiteral("/tmp"));
// Whether folder, chosen so before, is still fit: made again when it has gone, a folder of the
// player's own, closed to others. Always on Windows.
Status checkDefaultTempFolder(const QString& folder);

// The file that the install step puts beside the executable; a build tree has none.
inline constexpr char InstalledMarker[] = "sorobina.installed";

// The points between the steps of a write where another program could change the disk.
enum class WriteStep {
    Inspected, // the name has been looked at; nothing is written yet
    Creating,  // a new file is about to be made at the path given, a name no one may have taken
    Written,   // the new content is on disk under its own name, not yet renamed
    Measured,  // an append has found the end of the file; nothing is added yet
};

// Called at each step of every write; tests change the disk there to play the race that an
// attacker would need to win. Empty by default.
void setWriteHook(std::function<void(WriteStep, const QString& path)> hook);

} // namespace sorobina::disk
