#pragma once

// What the host must do where POSIX and Windows differ by design, for the tests of every layer:
// one answer in host_expectations_posix.cpp, one in host_expectations_windows.cpp.

#include <QString>

namespace sorobina::testing {

// The system's own description of a folder that is not there, as entering it reports it.
QString MissingFolderDescription();

// The system's own description of an access that it refuses.
QString AccessDeniedDescription();

// Why bytes that are not UTF-8 have no one meaning in the system's code page, or a null text
// where that code page is UTF-8 and they are plainly invalid.
QString CodePageIsNotUtf8();

// Whether a folder change follows a link that QFile::link made: a symbolic link on POSIX, a
// shortcut file (.lnk) on Windows, which the system does not follow.
bool FileLinksAreFollowed();

// Why a folder cannot be made read-only for its owner here, or a null text where it can.
QString NoReadOnlyFolders();

// Why no FIFO can take the name of a file here, or a null text where MakeFifo makes one.
QString NoFifos();

} // namespace sorobina::testing
