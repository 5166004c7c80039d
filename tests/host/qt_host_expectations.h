#pragma once

// What the Qt host's message boxes must show where the systems differ by design: one answer for
// POSIX (qt_host_expectations_posix.cpp), one for Windows (qt_host_expectations_windows.cpp).

#include <QStringList>

namespace sorobina::testing {

// The captions of an Abort/Retry/Ignore box from left to right: the system's own order.
QStringList AbortRetryIgnoreOrder();

// The narrowest box, in device-independent pixels, whose title bar shows the icon, title and
// the window's buttons whole.
int TitleBarWidth(const QString& title);

} // namespace sorobina::testing
