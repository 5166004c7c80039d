#include "support/host_expectations.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace sorobina::testing {

QString MissingFolderDescription() {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString description = QString::fromWCharArray(text, static_cast<qsizetype>(length));
    ::LocalFree(text);
    return description.trimmed();
}

QString PerUserFolder(const QString&) {
    // The user's local application data; XDG_DATA_HOME means nothing here.
    return qEnvironmentVariable("LOCALAPPDATA") + QStringLiteral("\\Sorobina");
}

QString CodePageIsNotUtf8() {
    if (::GetACP() == CP_UTF8)
        return QString();
    return QStringLiteral("The ANSI code page %1 is not UTF-8: what it makes of bytes it does "
                          "not define is the system's own mapping (Windows keeps them as "
                          "private-use characters, Wine otherwise)")
        .arg(::GetACP());
}

bool FileLinksAreFollowed() {
    return false;
}

QString NoReadOnlyFolders() {
    return QStringLiteral("A folder's read-only attribute does not stop writing into it on "
                          "Windows; only an access list would, and Wine does not enforce those");
}

} // namespace sorobina::testing
