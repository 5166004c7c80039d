#include "model/settings_file.h"

namespace sorobina {

bool IsDefaultTempFolder(const QString& path) {
    // Letter case does not tell folders apart here.
    return path.compare(DefaultTempFolder(), Qt::CaseInsensitive) == 0;
}

} // namespace sorobina
