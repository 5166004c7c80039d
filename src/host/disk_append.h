#pragma once

#include "host/host.h"

// Files that only ever grow (the history): appending whole lines.
namespace sorobina::disk {

Status appendFile(const QString& path, const QByteArray& header, const QByteArray& lines);

// What goes onto a file of size bytes whose last byte is last: the header on an empty file,
// a line end first after a line that a crash cut off, then the lines.
QByteArray appendedBytes(qint64 size, char last, const QByteArray& header, const QByteArray& lines);

} // namespace sorobina::disk

// The platform's part, append_posix.cpp or append_windows.cpp.
namespace sorobina::disk::platform {

// Opens or creates the regular file at path, writes appendedBytes at its end in one write and
// flushes the file (and a new file's folder entry) to disk.
Status appendToFile(const QString& path, const QByteArray& header, const QByteArray& lines);

} // namespace sorobina::disk::platform
