#include "host/disk.h"

#include "host/disk_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <limits>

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

// Reads the regular file at path from its start to its end, handing take one piece after the
// other; take returns whether to go on.
Status readPieces(const QString& path, const std::function<bool(QByteArrayView)>& take) {
    if (Status s = platform::checkRegularFile(path); !s.ok())
        return s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return platform::openFailure(path);
    QByteArray piece(PieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return failureOf(file, path);
        if (n == 0 || !take(QByteArrayView(piece.constData(), n)))
            return Status::success();
    }
}

std::function<void(WriteStep, const QString&)>& writeHook() {
    static std::function<void(WriteStep, const QString&)> hook;
    return hook;
}

// Whether this user may make files in folder, found by making one: on Windows the folder's
// access list decides, which its attributes do not tell.
bool mayWriteIn(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("Sorobina-probe-XXXXXX")));
    return probe.open();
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
    // An installed copy's folder belongs to the system, even when root may write to it.
    if (!platform::installedIn(executableFolder) && mayWriteIn(executableFolder))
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

Status platform::ReadOnce::read(char* into, qint64 most, qint64& read) {
    read = 0;
    const qint64 wanted = std::min(most, size_ - done_);
    if (wanted <= 0)
        return Status::success();
    if (Status s = readSome(into, wanted, read); !s.ok())
        return s;
    if (read == 0)
        return Status::failure(QStringLiteral("Cut shorter while read: %1").arg(shownPath(path_)));
    done_ += read;
    return Status::success();
}

namespace {

class ReaderOnDisk : public FileReader {
public:
    platform::ReadOnce file;

    qint64 size() const override { return file.size(); }

    Status readOn(qint64 most, const std::function<void(QByteArrayView)>& sink,
                  bool& done) override {
        done = false;
        if (piece_.isNull())
            piece_ = QByteArray(std::min(PieceBytes, file.size()), Qt::Uninitialized);
        for (qint64 left = most; left > 0;) {
            qint64 n = 0;
            if (Status s = file.read(piece_.data(), std::min<qint64>(piece_.size(), left), n);
                !s.ok())
                return s;
            if (n == 0) {
                done = true;
                return file.stillAtItsName();
            }
            sink(QByteArrayView(piece_.constData(), n));
            left -= n;
        }
        return Status::success();
    }

private:
    QByteArray piece_;
};

} // namespace

Status openFileReader(const QString& path, std::unique_ptr<FileReader>& reader) {
    reader.reset();
    auto opened = std::make_unique<ReaderOnDisk>();
    bool missing = false;
    if (Status s = opened->file.open(path, missing); !s.ok() || missing)
        return s;
    reader = std::move(opened);
    return Status::success();
}

Status readFileInPieces(const QString& path, const std::function<void(QByteArrayView)>& sink) {
    std::unique_ptr<FileReader> reader;
    if (Status s = openFileReader(path, reader); !s.ok() || !reader)
        return s;
    for (bool done = false; !done;) {
        if (Status s = reader->readOn(std::numeric_limits<qint64>::max(), sink, done); !s.ok())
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
