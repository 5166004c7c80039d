#pragma once

// Real files and folders for the tests: what a file holds, writing one, what a folder lists,
// and a fresh folder to work in.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sorobina::testing {

// What the file at path holds, or "(cannot be read)", so that a missing file never passes for
// an empty one.
QByteArray Contents(const QString& path);

// Makes content the whole of the file at path.
bool Put(const QString& path, const QByteArray& content);

// Every entry of folder, hidden ones and FIFOs, sockets and dangling links included, sorted by
// name without regard to case.
QStringList Entries(const QString& folder);

// A fresh temporary folder with the given sub-folders, and current (one of them; the folder
// itself when empty) the current directory while it lives. The directory that was current
// before comes back first when it goes, then the folder is removed.
class WorkFolder {
public:
    explicit WorkFolder(const QStringList& folders = {}, const QString& current = QString());
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Whether the folder and its sub-folders were made and the directory changed.
    bool isValid() const { return valid_; }
    // In the host's own separators ("\" on Windows), as the game's host reports folders.
    QString path() const;
    QString filePath(const QString& name) const;

private:
    QString previous_;
    QTemporaryDir dir_;
    bool valid_ = false;
};

} // namespace sorobina::testing
