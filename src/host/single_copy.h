#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace sorobina {

// Keeps one copy of the game running for one application folder: two copies would each hold
// the records in memory, and the last to end would overwrite the other's new records.
class SingleCopy : public QObject {
    Q_OBJECT
public:
    explicit SingleCopy(const QString& applicationFolder, QObject* parent = nullptr);

    // True when this is the only copy: it holds the folder's lock (taking over one whose
    // process has gone) and listens for later starts. False when another copy runs; that one
    // has been asked to bring its window to the front.
    bool claim();
    // Gives the folder up, for a copy that is ending.
    void release();

    // The lock file in the application folder and the name the first copy listens on: a
    // socket in serverFolder() where there is one, else a name that Qt places itself.
    static QString lockPath(const QString& applicationFolder);
    static QString serverName(const QString& applicationFolder);
    // The player's own folder for the socket (single_copy_posix.cpp, single_copy_windows.cpp),
    // or empty.
    static QString serverFolder();

signals:
    // A later start asked this copy to bring its window to the front.
    void raiseRequested();

private:
    QString folder_;
    QLockFile lock_;
    QLocalServer server_;
};

} // namespace sorobina
