#pragma once

#include "host/host.h"

#include <QString>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// What the Windows parts of the host share: names as the system takes them and the system's
// words for a failure (disk_windows.cpp).
namespace sorobina::disk::platform {

std::wstring nativeName(const QString& path);

// The system's own description of the error code, without the full stop that would stand
// before the ": path" after it.
QString systemError(DWORD code);

// path as a failure names it: absolute, in the system's separators.
QString shown(const QString& path);

Status failure(DWORD code, const QString& path);

} // namespace sorobina::disk::platform
