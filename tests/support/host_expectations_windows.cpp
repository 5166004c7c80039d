/*
 * Answers for Windows what the tests expect of the host. The two error descriptions come from the
 * system at run time through one helper, so they follow its language; the other answers are fixed,
 * apart from the code page, which is asked for at each call.
 */
#include "support/host_expectations.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace sorobina::testing {

namespace {

// The system's own words, without the full stop that would stand before the ": path".
QString SystemDescription(DWORD code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the buffer and stores its address in
    // text, hence the cast of a pointer to a pointer; LocalFree must release it. On failure length
    // is 0 and the description comes out empty.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString description = QString::fromWCharArray(text, static_cast<qsizetype>(length));
    ::LocalFree(text);
    // Messages usually end in a line break after the full stop, so trimming has to come first:
    // "Denied.\r\n" becomes "Denied." and then "Denied".
    QString trimmed = description.trimmed();
    if (trimmed.endsWith(QLatin1Char('.')))
        trimmed.chop(1);
    return trimmed;
}

} // namespace

QString MissingFolderDescription() {
    return SystemDescription(ERROR_FILE_NOT_FOUND);
}

QString AccessDeniedDescription() {
    return SystemDescription(ERROR_ACCESS_DENIED);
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

QString NoFifos() {
    return QStringLiteral("No FIFOs here");
}

} // namespace sorobina::testing
