// The quiz screen under its real timer, on a scripted host with files in the current
// directory and no sound.
//   clock: a 1-minute Normal run from its first question to time over: the real time it took,
//          every gap between ticks, how long each tick's handler ran and the CPU it used.
//   keys:  typed keys sent to the key strip: how long until the input line shows them, as
//          text and painted.
#include "host/fonts.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "probe.h"
#include "screens/battle/battle.h"
#include "screens/battle/picture_box.h"
#include "screens/entrance/entrance.h"
#include "screens/focus_style.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace sorobina::bench {
namespace {

// Notes each paint of one widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

    bool painted = false;
};

void Pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The title screen loaded and a Normal run of one minute started; once the quiz screen has
// been painted, its count-down is ticked by hand, and from here the quiz timer ticks every
// 100 ms on its own.
void StartRun(Entrance& entrance) {
    entrance.Load();
    PaintWatch paints(entrance.battle());
    entrance.ComsClick(static_cast<std::int16_t>(GameMode::Normal));
    const double deadline = NowMs() + 500;
    while (!paints.painted && NowMs() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    Pause(20);
    for (int i = 0; i < 3; ++i)
        entrance.battle().Timer1Tick();
}

int RunClock(Entrance& entrance, const GameState& state) {
    Battle& battle = entrance.battle();
    TickWatch ticks(*battle.Timer1);
    Usage before;
    double startMs = 0;
    QObject::connect(battle.Timer1, &QTimer::timeout, battle.Timer1, [&] {
        if (state.battle.Phase != BattlePhase::Idle)
            return;
        ticks.Report("clock", startMs, before);
        QCoreApplication::exit(0);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });

    StartRun(entrance);
    before = ProcessUsage();
    startMs = NowMs();
    guard.start(120000);
    if (QApplication::exec() != 0) {
        std::fprintf(stderr, "the run did not end within two minutes\n");
        return 1;
    }
    return 0;
}

int RunKeys(Entrance& entrance, int keys) {
    StartRun(entrance);
    Battle& battle = entrance.battle();
    PaintWatch paints(*battle.Label6);
    for (int i = 0; i < keys; ++i) {
        // A digit, then a Backspace that takes it away again.
        const bool digit = i % 2 == 0;
        const QString text = digit ? QString(QChar(u'1' + (i / 2) % 9)) : QString(QChar(8));
        QKeyEvent press(QEvent::KeyPress, digit ? Qt::Key_1 + (i / 2) % 9 : Qt::Key_Backspace,
                        Qt::NoModifier, text);
        const QString before = battle.Label6->text();
        paints.painted = false;
        const double sent = NowMs();
        QCoreApplication::sendEvent(battle.Comm, &press);
        const double shown = NowMs();
        if (battle.Label6->text() == before) {
            std::fprintf(stderr, "key %d did not change the input line\n", i);
            return 1;
        }
        const double deadline = sent + 1000;
        while (!paints.painted && NowMs() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double painted = NowMs();
        if (!paints.painted) {
            std::fprintf(stderr, "key %d: the input line was not repainted\n", i);
            return 1;
        }
        Print("key_text_ms", shown - sent);
        Print("key_paint_ms", painted - sent);
        // Keys come at typing pace, so they meet the ticks at every phase.
        Pause(5 + i % 11);
    }
    return 0;
}

} // namespace
} // namespace sorobina::bench

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(new sorobina::FocusStyle);
    sorobina::InstallFontSubstitutions();

    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    sorobina::ScriptedHost host;
    host.appFolder = QDir::currentPath();
    sorobina::GameState state;
    sorobina::Entrance entrance(host, state);
    if (mode == QLatin1String("clock"))
        return sorobina::bench::RunClock(entrance, state);
    if (mode == QLatin1String("keys"))
        return sorobina::bench::RunKeys(entrance, args.value(2, QStringLiteral("400")).toInt());
    std::fprintf(stderr, "usage: %s clock | keys [COUNT]\n", argv[0]);
    return 2;
}
