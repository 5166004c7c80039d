#include "host/close_requests.h"
#include "host/fonts.h"
#include "host/qt_host.h"
#include "host/single_copy.h"
#include "host/translations.h"
#include "model/game_state.h"
#include "screens/entrance/entrance.h"
#include "screens/focus_style.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Before anything else, so that a signal from here on closes the game the way it should.
    sorobina::HostCloseRequests closeRequests;

    sorobina::QtHost host;
    sorobina::SingleCopy copy(host.applicationFolder());
    if (!copy.claim())
        return 0;
    host.setSingleCopy(&copy);
    // Started in its own folder (a double-click) while its files live in the per-user folder,
    // the game reads them from where it writes them.
    const QString executableFolder =
        QDir::toNativeSeparators(QDir::cleanPath(QCoreApplication::applicationDirPath()));
    if (host.applicationFolder() != executableFolder && host.currentDirectory() == executableFolder)
        static_cast<void>(host.setCurrentDirectory(host.applicationFolder()));

    // Ties the window to its desktop entry and icon (Wayland, task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sorobina.Sorobina"));
    QApplication::setStyle(new sorobina::FocusStyle);
    sorobina::InstallFontSubstitutions();
    sorobina::InstallQtJapanese(sorobina::QtTranslationFolders());

    sorobina::GameState state;
    sorobina::Entrance entrance(host, state);
    QObject::connect(&closeRequests, &sorobina::HostCloseRequests::requested, &entrance,
                     &sorobina::Entrance::HostClose);
    QObject::connect(&copy, &sorobina::SingleCopy::raiseRequested, &entrance, [&entrance] {
        QWidget* front = QApplication::activeModalWidget();
        if (!front)
            front = entrance.battle().isVisible() ? static_cast<QWidget*>(&entrance.battle())
                                                  : &entrance;
        front->raise();
        front->activateWindow();
    });
    entrance.Load();
    return QApplication::exec();
}
