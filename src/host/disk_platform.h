#pragma once

#include "host/disk.h"

#include <cstdint>

// What the disk layer needs from the system it runs on; disk_posix.cpp and disk_windows.cpp
// each give one of these, and CMake builds the one for the target.
namespace sorobina::disk::platform {

Status enterFolder(const QString& path);

// What disk::nameExists does, without following a link at the name.
bool nameExists(const QString& path);

// Whether path names a regular file, through links; the failure names the path and the
// system's reason.
Status checkRegularFile(const QString& path);

// A regular file opened once for reading, and read through that one handle up to the size it
// had when it was opened.
class ReadOnce {
public:
    ReadOnce() = default;
    ~ReadOnce();
    ReadOnce(const ReadOnce&) = delete;
    ReadOnce& operator=(const ReadOnce&) = delete;

    // Opens path without waiting on it (a FIFO at the name would wait for a writer) and refuses
    // anything but a regular file. Nothing at the name is no failure: missing says so.
    Status open(const QString& path, bool& missing);
    qint64 size() const { return size_; }
    // Reads the next bytes, at most most of them, into into; read is 0 once size() bytes are
    // read. A file that ends before that was cut shorter meanwhile: a failure.
    Status read(char* into, qint64 most, qint64& read);
    // Whether the name still leads to the file opened: one replaced or removed meanwhile is a
    // failure.
    Status stillAtItsName() const;

private:
    // One read of the system's, of up to wanted bytes; got is 0 at the file's end.
    Status readSome(char* into, qint64 wanted, qint64& got);

    QString path_;
    std::intptr_t handle_ = -1;
    // The file's identity on its system: device and inode, or volume and file index.
    std::uint64_t volume_ = 0;
    std::uint64_t index_ = 0;
    qint64 size_ = 0;
    qint64 done_ = 0;
};

// Replaces path by content as a whole, never following a link at the name it creates.
Status replaceFile(const QString& path, const QByteArray& content);

// Whether the install step laid the program down in executableFolder, whose files then
// belong to the system and not to the player.
bool installedIn(const QString& executableFolder);

// What chooseDefaultTempFolder and checkDefaultTempFolder of disk.h do.
Status chooseDefaultTempFolder(QString& folder, const QString& base);
Status checkDefaultTempFolder(const QString& folder);

// Why path cannot be opened for reading, asked of the system itself after an open through Qt
// failed: Qt's own words for some failures come in the player's language, the system's in the
// system's, and every failure is told in the system's.
Status openFailure(const QString& path);

Status removeFile(const QString& path);

// Runs the hook that setWriteHook installed, if any.
void reachedStep(WriteStep step, const QString& path);

} // namespace sorobina::disk::platform
