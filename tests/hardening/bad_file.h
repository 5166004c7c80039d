#pragma once

// Files a player may have where the game looks for its own: the wrong size, random bytes, a
// folder, a FIFO, a dangling link, a file that cannot be read. Each is put in place in the
// current directory, and its snapshot tells afterwards whether anything touched it.

#include "support/test_files.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sorobina::hardening {

enum class Shape {
    Bytes,      // a regular file holding the bytes
    Folder,     // a folder holding one small file
    Fifo,       // a named pipe with no writer
    Link,       // a symbolic link to the text (which may name nothing)
    Unreadable, // a regular file holding the bytes, with no permission at all
};

inline bool Place(const QString& name, Shape shape, const QByteArray& bytes, const QString& link) {
    const QByteArray native = QFile::encodeName(name);
    switch (shape) {
    case Shape::Bytes:
    case Shape::Unreadable:
        return testing::Put(name, bytes) &&
               (shape == Shape::Bytes || ::chmod(native.constData(), 0) == 0);
    case Shape::Folder:
        return QDir().mkdir(name) && testing::Put(name + QStringLiteral("/kept"), "kept");
    case Shape::Fifo:
        return ::mkfifo(native.constData(), 0644) == 0;
    case Shape::Link:
        return ::symlink(QFile::encodeName(link).constData(), native.constData()) == 0;
    }
    return false;
}

// What is at name, without following a link: its kind and its content, or its target.
inline QString Snapshot(const QString& name) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(name);
    if (::lstat(native.constData(), &st) != 0)
        return QStringLiteral("nothing");
    const QString mode = QString::number(st.st_mode, 8);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(name).symLinkTarget();
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo ") + mode;
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder ") + mode + QStringLiteral(" [") +
               testing::Entries(name).join(',') + ']';
    // Read with the permissions opened for a moment: a file without them is a case here.
    const bool closed = (st.st_mode & S_IRUSR) == 0;
    if (closed)
        ::chmod(native.constData(), st.st_mode | S_IRUSR);
    const QByteArray content = testing::Contents(name);
    if (closed)
        ::chmod(native.constData(), st.st_mode & 07777);
    return QStringLiteral("file ") + mode + ' ' + QString::number(content.size()) + ' ' +
           QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// Every entry of folder with its snapshot.
inline QStringList FolderSnapshot(const QString& folder) {
    QStringList all;
    for (const QString& entry : testing::Entries(folder))
        all << entry + QStringLiteral(": ") + Snapshot(folder + '/' + entry);
    return all;
}

// Runs call. Should it still be running after the patience, it is blocked on opening or
// reading one of the FIFOs: a watchdog then keeps opening and closing their other ends to set
// it free, so the test fails instead of hanging (the test's time limit catches any other kind
// of hang). Returns whether the call ran to its end by itself.
inline bool RunsFree(const std::function<void()>& call, const QStringList& fifos,
                     std::chrono::milliseconds patience = std::chrono::minutes(1)) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool blocked = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        auto wait = patience;
        while (!finished.wait_for(lock, wait, [&] { return done; })) {
            blocked = true;
            wait = std::chrono::milliseconds(100);
            for (const QString& fifo : fifos) {
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    });
    call();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return !blocked;
}

} // namespace sorobina::hardening
