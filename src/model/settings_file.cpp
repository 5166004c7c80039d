#include "model/settings_file.h"

#include "host/host.h"

namespace sorobina {

QString DefaultTempFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\windows\\temp");
#else
    return QStringLiteral("/tmp");
#endif
}

void ReadSettings(Host&, Settings&) {}

void WriteSettings(Host&, const Settings&, bool) {}

bool CanEnterFolder(Host& host, const QString& path) {
    const QString noted = host.currentDirectory();
    if (!host.setCurrentDirectory(path).ok())
        return false;
    host.setCurrentDirectory(noted);
    return true;
}

} // namespace sorobina
