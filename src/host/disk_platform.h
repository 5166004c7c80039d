#pragma once

#include "host/host.h"

// What the disk layer needs from the system it runs on; disk_posix.cpp and disk_windows.cpp
// each give one of these, and CMake builds the one for the target.
namespace sorobina::disk::platform {

Status enterFolder(const QString& path);

// Replaces path by content as a whole, never following a link at the name it creates.
Status replaceFile(const QString& path, const QByteArray& content);

} // namespace sorobina::disk::platform
