#pragma once

// What the disk layer must do where the hosts differ by design: one answer for POSIX
// (disk_expectations_posix.cpp) and one for Windows (disk_expectations_windows.cpp).

#include <QString>

namespace sorobina::testing {

// The system's own description of a folder that is not there, as entering it reports it.
QString MissingFolderDescription();

// The folder of the player's own that stands in for an application folder that cannot be
// written, with the environment that the test has set (XDG_DATA_HOME on POSIX).
QString PerUserFolder(const QString& dataHome);

} // namespace sorobina::testing
