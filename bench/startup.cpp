// The game's start-up as src/main.cpp does it, ending once the title screen has been painted
// (or, with --idle SECONDS, after sitting that long on it).
#include "host/fonts.h"
#include "host/qt_host.h"
#include "model/game_state.h"
#include "probe.h"
#include "screens/entrance/entrance.h"
#include "screens/focus_style.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(new sorobina::FocusStyle);
    sorobina::InstallFontSubstitutions();

    sorobina::QtHost host;
    sorobina::GameState state;
    sorobina::Entrance entrance(host, state);
    const int idle = sorobina::bench::IntArgument("--idle");
    sorobina::bench::AfterFirstPaint(entrance, [idle] {
        if (idle > 0)
            sorobina::bench::StayIdle(idle);
        else
            sorobina::bench::EndNow();
    });
    entrance.Load();
    return QApplication::exec();
}
