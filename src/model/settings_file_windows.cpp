#include "model/settings_file.h"

namespace sorobina {

bool SameFolderName(const QString& a, const QString& b) {
    // Letter case does not tell folders apart here.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace sorobina
