#pragma once

// What the settings file must do where the hosts differ by design: one answer for POSIX
// (settings_expectations_posix.cpp) and one for Windows (settings_expectations_windows.cpp).

#include <QByteArray>
#include <QString>

namespace sorobina::testing {

// The default temporary folder typed in other letter case, and the value that the settings
// file then keeps for it.
struct OtherCase {
    QString typed;
    QString written;
};
OtherCase DefaultTempFolderInOtherCase(const QString& folder);

// Why no folder name holds a line break on this host, or a null text where one may.
QString NoLineBreakInFolderNames();

// A Japanese folder name and its bytes in the system's code page, or a null text when the code
// page in use cannot hold it, with the reason in why.
struct CodePageSample {
    QString name;
    QByteArray bytes;
};
CodePageSample JapaneseFolderName(QString& why);

// A folder name that the system's code page cannot hold, or a null text where it holds every
// name, with the reason in why.
QString NameOutsideTheCodePage(QString& why);

} // namespace sorobina::testing
