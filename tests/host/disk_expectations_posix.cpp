#include "disk_expectations.h"

#include <QDir>
#include <cerrno>
#include <cstring>

namespace sorobina::testing {

QString MissingFolderDescription() {
    return QString::fromLocal8Bit(std::strerror(ENOENT));
}

QString PerUserFolder(const QString& dataHome) {
    return QDir::toNativeSeparators(dataHome + QStringLiteral("/Sorobina"));
}

} // namespace sorobina::testing
