#include "support/host_expectations.h"

#include <QDir>
#include <cerrno>
#include <cstring>

namespace sorobina::testing {

QString MissingFolderDescription() {
    return QString::fromLocal8Bit(std::strerror(ENOENT));
}

QString AccessDeniedDescription() {
    return QString::fromLocal8Bit(std::strerror(EACCES));
}

QString CodePageIsNotUtf8() {
    // The system's multibyte code page is UTF-8 on every POSIX host Qt 6 runs on.
    return QString();
}

bool FileLinksAreFollowed() {
    return true;
}

QString NoReadOnlyFolders() {
    return QString();
}

QString NoFifos() {
    return QString();
}

} // namespace sorobina::testing
