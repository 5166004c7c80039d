#include "model/settings_file.h"

namespace sorobina {

bool IsDefaultTempFolder(const QString& path) {
    // Letter case names another folder here.
    return path == DefaultTempFolder();
}

} // namespace sorobina
