#include "host/disk.h"

#include "host/disk_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace sorobina::disk {

namespace {

QString withoutTrailingSeparator(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// Where a failure happened, as the player can find it: a bare name alone would not say in
// which folder.
QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

Status failureOf(const QFile& file, const QString& path) {
    return Status::failure(file.errorString() + QStringLiteral(": ") + shownPath(path));
}

Status openToRead(QFile& file, const QString& path) {
    if (Status s = platform::checkRegularFile(path); !s.ok())
        return s;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return platform::openFailure(path);
    return Status::success();
}

// Reads the open file from where it stands up to byte to, or to its end when to is -1, handing
// take one piece after the other; take returns whether to go on.
Status readOpenFile(QFile& file, const QString& path, qint64 to,
                    const std::function<bool(QByteArrayView)>& take) {
    QByteArray piece(PieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 left = to < 0 ? PieceBytes : std::min(PieceBytes, to - file.pos());
        const qint64 n = left > 0 ? file.read(piece.data(), left) : 0;
        if (n < 0)
            return failureOf(file, path);
        if (n == 0 || !take(QByteArrayView(piece.constData(), n)))
            return Status::success();
    }
}

// Reads the regular file at path from its start to its end.
Status readPieces(const QString& path, const std::function<bool(QByteArrayView)>& take) {
    QFile file;
    if (Status s = openToRead(file, path); !s.ok())
        return s;
    return readOpenFile(file, path, -1, take);
}

std::function<void(WriteStep, const QString&)>& writeHook() {
    static std::function<void(WriteStep, const QString&)> hook;
    return hook;
}

} // namespace

void platform::reachedStep(WriteStep step, const QString& path) {
    if (writeHook())
        writeHook()(step, path);
}

void setWriteHook(std::function<void(WriteStep, const QString& path)> hook) {
    writeHook() = std::move(hook);
}

QString perUserFolder() {
    const QString perUser =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Sorobina";
    QDir().mkpath(perUser);
    return withoutTrailingSeparator(perUser);
}

QString applicationFolder(const QString& executableFolder) {
    const QFileInfo info(executableFolder);
    // An installed copy's folder belongs to the system, even when root may write to it.
    if (!platform::installedIn(executableFolder) && info.isDir() && info.isWritable())
        return withoutTrailingSeparator(executableFolder);
    return perUserFolder();
}

QString currentDirectory() {
    return withoutTrailingSeparator(QDir::currentPath());
}

Status setCurrentDirectory(const QString& path) {
    // The system would stop reading the path at a NUL and enter another folder than the one
    // named, which would then be kept as the temporary folder.
    if (path.contains(QChar(0)))
        return Status::failure(QStringLiteral("Invalid folder name: %1").arg(path));
    return platform::enterFolder(path);
}

bool nameExists(const QString& path) {
    return platform::nameExists(path);
}

// Only regular files are opened: a FIFO or a device would block or never end.
Status probeFile(const QString& path) {
    if (Status s = platform::checkRegularFile(path); !s.ok())
        return s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::openFailure(path);
    return Status::success();
}

Status modificationTime(const QString& path, QDateTime& time) {
    if (Status s = platform::checkRegularFile(path); !s.ok())
        return s;
    time = QFileInfo(path).lastModified();
    return Status::success();
}

Status readFile(const QString& path, qint64 maxBytes, QByteArray& content) {
    content.clear();
    if (Status s = platform::checkRegularFile(path); !s.ok())
        return s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::openFailure(path);
    // QIODevice::read reserves the whole request up front: ask for no more than the file holds.
    content = file.read(std::min(maxBytes, file.size()));
    if (file.error() != QFileDevice::NoError)
        return failureOf(file, path);
    return Status::success();
}

Status readLines(const QString& path, qint64 maxLineBytes, const Host::LineTaker& take) {
    QByteArray line;
    bool tooLong = false;
    const auto append = [&](const char* bytes, qint64 size) {
        if (tooLong || size == 0)
            return;
        if (line.size() + size > maxLineBytes) {
            tooLong = true;
            line = QByteArray();
            return;
        }
        line.append(bytes, size);
    };
    const auto hand = [&] {
        const bool goOn = take(QByteArrayView(line), tooLong);
        line.clear();
        tooLong = false;
        return goOn;
    };

    // A CR ended the last piece: an LF at the start of the next one belongs to it.
    bool afterCr = false;
    const Status s = readPieces(path, [&](QByteArrayView piece) {
        const char* bytes = piece.data();
        const qint64 n = piece.size();
        qint64 start = afterCr && bytes[0] == '\n' ? 1 : 0;
        afterCr = false;
        for (qint64 i = start; i < n; ++i) {
            if (bytes[i] != '\r' && bytes[i] != '\n')
                continue;
            append(bytes + start, i - start);
            // A stop leaves no line held, so none is handed after the last piece.
            if (!hand())
                return false;
            if (bytes[i] == '\r') {
                if (i + 1 == n)
                    afterCr = true;
                else if (bytes[i + 1] == '\n')
                    ++i;
            }
            start = i + 1;
        }
        append(bytes + start, n - start);
        return true;
    });
    if (s.ok() && (!line.isEmpty() || tooLong))
        hand();
    return s;
}

int stretchThreads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

Status readFileInStretches(const QString& path, int most, qint64 leastBytes,
                           const std::function<void(int count)>& split,
                           const std::function<void(int stretch, QByteArrayView piece)>& sink) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Status::success();
    QFile first;
    if (Status s = openToRead(first, path); !s.ok())
        return s;
    const qint64 size = first.size();
    const int count =
        int(std::clamp<qint64>(size / std::max<qint64>(leastBytes, 1), 1, std::max(most, 1)));
    split(count);
    const auto start = [size, count](int stretch) { return size * stretch / count; };
    // The last stretch goes on to the end, as a file read whole would.
    const auto end = [&](int stretch) { return stretch + 1 == count ? -1 : start(stretch + 1); };
    std::vector<Status> results(std::size_t(count), Status::success());
    const auto read = [&](int stretch, QFile& file) {
        results[std::size_t(stretch)] =
            readOpenFile(file, path, end(stretch), [&sink, stretch](QByteArrayView piece) {
                sink(stretch, piece);
                return true;
            });
    };
    const auto readAlone = [&](int stretch) {
        QFile file;
        Status& result = results[std::size_t(stretch)];
        result = openToRead(file, path);
        if (result.ok() && !file.seek(start(stretch)))
            result = failureOf(file, path);
        if (result.ok())
            read(stretch, file);
    };
    std::vector<std::thread> threads;
    std::vector<int> unthreaded;
    for (int stretch = 1; stretch < count; ++stretch) {
        try {
            threads.emplace_back(readAlone, stretch);
        } catch (const std::system_error&) {
            // No thread to be had: this one is read after the first.
            unthreaded.push_back(stretch);
        }
    }
    read(0, first);
    for (const int stretch : unthreaded)
        readAlone(stretch);
    for (std::thread& thread : threads)
        thread.join();
    for (const Status& s : results) {
        if (!s.ok())
            return s;
    }
    return Status::success();
}

Status writeFile(const QString& path, const QByteArray& content) {
    return platform::replaceFile(path, content);
}

Status copyFile(const QString& from, const QString& to) {
    QByteArray content;
    if (Status s = readFile(from, std::numeric_limits<qint64>::max(), content); !s.ok())
        return s;
    return writeFile(to, content);
}

Status removeFile(const QString& path) {
    return platform::removeFile(path);
}

Status chooseDefaultTempFolder(QString& folder, const QString& base) {
    return platform::chooseDefaultTempFolder(folder, base);
}

Status checkDefaultTempFolder(const QString& folder) {
    return platform::checkDefaultTempFolder(folder);
}

} // namespace sorobina::disk
