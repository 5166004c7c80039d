/*
 * Joins a folder and a name into one path; an empty folder still gets the separator in front.
 */
#include "model/paths.h"

#include <QDir>

namespace sorobina {

QString JoinPath(const QString& folder, const QString& name, QChar separator) {
    const bool endsWithSeparator =
        folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
    return endsWithSeparator ? folder + name : folder + separator + name;
}

} // namespace sorobina
