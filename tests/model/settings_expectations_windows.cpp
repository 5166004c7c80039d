#include "settings_expectations.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace sorobina::testing {

OtherCase DefaultTempFolderInOtherCase(const QString& folder) {
    // Letter case does not tell folders apart: still the default folder, kept as its marker.
    return {folder.toUpper(), QStringLiteral(">>")};
}

QString NoLineBreakInFolderNames() {
    return QStringLiteral("Windows folder names hold no line break");
}

CodePageSample JapaneseFolderName(QString& why) {
    const QString name = QStringLiteral("ソフト表");
    switch (::GetACP()) {
    case 932:
        // Shift-JIS: the second byte of ソ and of 表 is 0x5C, the byte of "\".
        return {name, QByteArray("\x83\x5c\x83\x74\x83\x67\x95\x5c")};
    case CP_UTF8:
        return {name, QByteArray("\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88\xe8\xa1\xa8")};
    default:
        why = QStringLiteral("The ANSI code page %1 holds no Japanese; the suite runs this test "
                             "again in a Japanese locale (code page 932)")
                  .arg(::GetACP());
        return {};
    }
}

QString NameOutsideTheCodePage(QString& why) {
    if (::GetACP() == CP_UTF8) {
        why = QStringLiteral("UTF-8, the code page here, holds every name");
        return QString();
    }
    // Hangul: in neither the Japanese nor the Western code pages.
    return QStringLiteral("한글");
}

} // namespace sorobina::testing
