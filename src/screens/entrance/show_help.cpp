#include "screens/entrance/show_help.h"

#include "host/host.h"

#include <QStringList>

namespace sorobina {

void WarnHelpUnavailable(Host& host) {
    const QStringList lines = {
        QStringLiteral("Internet Explorer が使用できません。"),
        QStringLiteral("ヘルプは ") + host.applicationFolder(),
        QStringLiteral("にある Readme.htm です。これをお読みになって下さい。"),
    };
    host.message(lines.join(QStringLiteral("\r\n")), MessageIcon::Warning, MessageButtons::Ok);
}

void ShowHelp(Host& host, std::function<void()> whenFailedLater) {
    // Should the folder not be entered, the start is still tried: the opener also looks for the
    // page beside the executable, and a failed start names the folder in its message.
    static_cast<void>(host.setCurrentDirectory(host.applicationFolder()));
    if (!host.startProgram(QStringLiteral("Explorer Readme.htm"), std::move(whenFailedLater)).ok())
        WarnHelpUnavailable(host);
}

} // namespace sorobina
