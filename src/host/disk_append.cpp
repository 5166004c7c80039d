/*
 * Grows a file by whole lines and reads one back from start to end. An append goes to the
 * platform's part, with appendedBytes giving the bytes to add; readFileInPieces hands content to
 * its sink in file order.
 */
#include "host/disk_append.h"

#include "host/disk_platform.h"

#include <QFile>
#include <QFileInfo>

namespace sorobina::disk {

namespace {

// Big enough that reading costs one system call per mebibyte, small enough to stay in cache.
constexpr qint64 PieceBytes = 1 << 20;

Status failureOf(const QFile& file) {
    return Status::failure(file.errorString() + QStringLiteral(": ") + file.fileName());
}

} // namespace

QByteArray appendedBytes(qint64 size, char last, const QByteArray& header,
                         const QByteArray& lines) {
    // last has a meaning only once size is above 0, so the empty file is settled first. With lines
    // "a\r\n", a file ending in "x" gets "\r\na\r\n" and no header.
    if (size == 0)
        return header + lines;
    if (last != '\n')
        return QByteArrayLiteral("\r\n") + lines;
    return lines;
}

Status appendFile(const QString& path, const QByteArray& header, const QByteArray& lines) {
    return platform::appendToFile(path, header, lines);
}

Status readFileInPieces(const QString& path, const std::function<void(QByteArrayView)>& sink) {
    // exists() follows links, so a link to nothing counts as missing there; isSymLink() sends it
    // on to fail as not a regular file.
    const QFileInfo info(path);
    // No file yet is no history yet.
    if (!info.exists() && !info.isSymLink())
        return Status::success();
    if (!info.isFile())
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return platform::openFailure(path);
    QByteArray piece(PieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return failureOf(file);
        if (n == 0)
            return Status::success();
        // The buffer is reused, so the view holds only during this call, and a piece may end in
        // mid-line.
        sink(QByteArrayView(piece.constData(), n));
    }
}

} // namespace sorobina::disk
