#include "host/disk_append.h"

namespace sorobina::disk {

QByteArray appendedBytes(qint64 size, char last, const QByteArray& header,
                         const QByteArray& lines) {
    if (size == 0)
        return header + lines;
    if (last != '\n')
        return QByteArrayLiteral("\r\n") + lines;
    return lines;
}

Status appendFile(const QString& path, const QByteArray& header, const QByteArray& lines) {
    return platform::appendToFile(path, header, lines);
}

} // namespace sorobina::disk
