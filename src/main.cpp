#include "host/fonts.h"
#include "host/qt_host.h"
#include "host/translations.h"
#include "model/game_state.h"
#include "screens/entrance/entrance.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Ties the window to its desktop entry and icon (Wayland, task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sorobina.Sorobina"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    sorobina::InstallFontSubstitutions();
    sorobina::InstallQtJapanese(sorobina::QtTranslationFolders());

    sorobina::QtHost host;
    sorobina::GameState state;
    sorobina::Entrance entrance(host, state);
    entrance.Load();
    return QApplication::exec();
}
