#pragma once

#include "host/host.h"

// The host's file and folder services on the real file system. The Qt host and the scripted
// host both use these, so tests exercise the same code that the game runs.
namespace sorobina::disk {

QString applicationFolder(const QString& executableFolder);
QString currentDirectory();
Status setCurrentDirectory(const QString& path);

Status probeFile(const QString& path);
Status readFile(const QString& path, qint64 maxBytes, QByteArray& content);
Status readLines(const QString& path, qint64 maxLineBytes, const Host::LineTaker& take);
Status writeFile(const QString& path, const QByteArray& content);
Status copyFile(const QString& from, const QString& to);
Status removeFile(const QString& path);

} // namespace sorobina::disk
