// The smallest program that looks like the game's start: one window of the title screen's
// size with one Japanese label in the game's style and fonts. It ends the same way as the
// start-up harness. With --ticks N it then runs a bare 100 ms timer for N ticks, each of which
// makes a bar one pixel narrower: the least a clock of that period that shows itself can cost.
#include "host/fonts.h"
#include "probe.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

namespace {

// As large as the quiz screen's time bar and filled as it is; made only for the ticks, so that
// the start-up and the idle figures stay those of one label.
QLabel* MakeBar(QWidget& window) {
    auto* bar = new QLabel(&window);
    bar->setGeometry(16, 248, 409, 25);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::black);
    bar->setPalette(palette);
    bar->setAutoFillBackground(true);
    bar->show();
    return bar;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    sorobina::InstallFontSubstitutions();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Sorobina For Windows"));
    window.setFixedSize(441, 393);
    QLabel label(QStringLiteral("ノーマル"), &window);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(24);
    label.setFont(font);
    label.setGeometry(8, 112, 209, 49);

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(100);
    sorobina::bench::TickWatch ticks(timer);
    sorobina::bench::Usage before;
    double startMs = 0;
    int count = 0;
    QLabel* bar = nullptr;
    const int wanted = sorobina::bench::IntArgument("--ticks");
    QObject::connect(&timer, &QTimer::timeout, [&] {
        bar->resize(bar->width() > 1 ? bar->width() - 1 : 409, bar->height());
        if (++count < wanted)
            return;
        timer.stop();
        ticks.Report("bare", startMs, before);
        QCoreApplication::exit(0);
    });

    const int idle = sorobina::bench::IntArgument("--idle");
    sorobina::bench::AfterFirstPaint(window, [&] {
        if (idle > 0) {
            sorobina::bench::StayIdle(idle);
        } else if (wanted > 0) {
            bar = MakeBar(window);
            before = sorobina::bench::ProcessUsage();
            startMs = sorobina::bench::NowMs();
            timer.start();
        } else {
            sorobina::bench::EndNow();
        }
    });
    window.show();
    return QApplication::exec();
}
