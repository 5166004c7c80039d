#include "host/beep.h"

#include <QApplication>

namespace sorobina {

void PlayBeep() { QApplication::beep(); }

} // namespace sorobina
