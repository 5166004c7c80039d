#pragma once

#include <QChar>
#include <QString>

namespace sorobina {

// folder and name with one separator between them: none is added when folder already ends in
// one ("/" or the system's own); separator is the one added.
QString JoinPath(const QString& folder, const QString& name, QChar separator = QLatin1Char('/'));

} // namespace sorobina
