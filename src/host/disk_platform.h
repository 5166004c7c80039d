#pragma once

#include "host/disk.h"

// What the disk layer needs from the system it runs on; disk_posix.cpp and disk_windows.cpp
// each give one of these, and CMake builds the one for the target.
namespace sorobina::disk::platform {

Status enterFolder(const QString& path);

// What disk::nameExists does, without following a link at the name.
bool nameExists(const QString& path);

// Whether path names a regular file, through links; the failure names the path and the
// system's reason.
Status checkRegularFile(const QString& path);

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
