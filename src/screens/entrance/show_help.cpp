#include "screens/entrance/show_help.h"

#include "host/host.h"

#include <QStringList>

namespace sorobina {

void ShowHelp(Host& host) {
    const QString folder = host.applicationFolder();
    // Should the folder not be entered, the start is still tried: the opener also looks for the
    // page beside the executable, and a failed start names the folder in its message.
    static_cast<void>(host.setCurrentDirectory(folder));
    const auto warn = [&host, folder] {
        const QStringList lines = {
            QStringLiteral("Internet Explorer が使用できません。"),
            QStringLiteral("ヘルプは ") + folder,
            QStringLiteral("にある Readme.htm です。これをお読みになって下さい。"),
        };
        host.message(lines.join(QStringLiteral("\r\n")), MessageIcon::Warning, MessageButtons::Ok);
    };
    // An opener that starts but cannot show the page, as without a browser, warns as well,
    // once it has given up.
    if (!host.startProgram(QStringLiteral("Explorer Readme.htm"), warn).ok())
        warn();
}

} // namespace sorobina
