#include "disk_expectations.h"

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

} // namespace sorobina::testing
