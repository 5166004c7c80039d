#include "model/settings_file.h"

namespace sorobina {

bool SameFolderName(const QString& a, const QString& b) {
    // Letter case names another folder here.
    return a == b;
}

} // namespace sorobina
