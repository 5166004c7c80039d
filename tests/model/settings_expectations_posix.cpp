#include "settings_expectations.h"

namespace sorobina::testing {

OtherCase DefaultTempFolderInOtherCase(const QString& folder) {
    // Another folder here, kept as typed.
    return {folder.toUpper(), folder.toUpper()};
}

QString NoLineBreakInFolderNames() {
    return QString();
}

CodePageSample JapaneseFolderName(QString&) {
    // The system's multibyte code page is UTF-8 on every POSIX host Qt 6 runs on. The name
    // holds 0x5C, the byte of "\", only in its Shift-JIS form.
    return {QStringLiteral("ソフト表"),
            QByteArray("\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88\xe8\xa1\xa8")};
}

QString NameOutsideTheCodePage(QString& why) {
    why = QStringLiteral("UTF-8, the code page here, holds every name");
    return QString();
}

} // namespace sorobina::testing
