#include "host/close_requests.h"
#include "host/fonts.h"
#include "host/qt_host.h"
#include "host/single_copy.h"
#include "host/translations.h"
#include "model/game_state.h"
#include "screens/entrance/entrance.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Before anything else, so that a signal from here on closes the game the way it should.
    sorobina::HostCloseRequests closeRequests;

    sorobina::QtHost host;
    sorobina::SingleCopy copy(host.applicationFolder());
    if (!copy.claim())
        return 0;

    // Ties the window to its desktop entry and icon (Wayland, task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sorobina.Sorobina"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
