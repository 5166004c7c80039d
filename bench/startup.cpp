// The game's start-up, main() and all, ending once the title screen has been painted (or, with
// --idle SECONDS, after sitting that long on it).
#include "probe.h"
#include "screens/entrance/start.h"

#include <QCoreApplication>

namespace {

// Run as the game makes its application, before it shows any window: the first window painted
// is the title screen.
void WatchTheStart() {
    const int idle = sorobina::bench::IntArgument("--idle");
    sorobina::bench::AfterFirstWindowPaint([idle] {
        if (idle > 0)
            sorobina::bench::StayIdle(idle);
        else
            sorobina::bench::EndNow();
    });
}

} // namespace

int main(int argc, char* argv[]) {
    qAddPreRoutine(WatchTheStart);
    return sorobina::RunGame(argc, argv);
}
