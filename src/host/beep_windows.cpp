/*
 * Plays the system's default sound, which needs no preparation, if a QApplication exists.
 */
#include "host/beep.h"

#include <QApplication>
#include <windows.h>

namespace sorobina {

void PlayBeep() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    MessageBeep(MB_OK);
}

void PrepareBeep() {}

} // namespace sorobina
