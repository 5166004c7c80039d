/*
 * Measures a running Qt application from inside its event loop, with event filters that pass every
 * event on unchanged. One filter waits for a window's first paint and then queues a callback,
 * which may start a second filter that counts events until its own timer fires and ends the loop.
 * A third collects when a timer's ticks arrive and finish, and Report turns those times into
 * figures that leave through Print.
 */
#include "probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sorobina::bench {

namespace {

// Watches one window, or every object of the application.
class FirstPaint : public QObject {
public:
    // The watched object becomes the parent and deletes this filter with itself, so callers keep
    // no pointer to it.
    FirstPaint(QObject& watched, std::function<void()> then)
        : QObject(&watched), then_(std::move(then)) {
        watched.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // On the application this filter also sees the paints of child widgets, which isWindow()
        // rules out; seen_ keeps later repaints from running then_ again.
        if (event->type() == QEvent::Paint && !seen_ && widget && widget->isWindow()) {
            seen_ = true;
            // Queued, so the children paint and the backing store is flushed first.
            QMetaObject::invokeMethod(this, then_, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

class IdleWatch : public QObject {
public:
    explicit IdleWatch(int seconds) : QObject(QCoreApplication::instance()), seconds_(seconds) {
        timer_.setSingleShot(true);
        // A coarse timer may be off by 5 percent, which would stretch or shorten the measured
        // interval.
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { Over(); });
        QCoreApplication::instance()->installEventFilter(this);
        start_ = ProcessUsage();
        timer_.start(seconds * 1000);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The watch's own timeout is left out, so it does not count as activity of the
        // application.
        if (watched != &timer_) {
            ++events_;
            if (event->type() == QEvent::Timer)
                ++timerEvents_;
        }
        return false;
    }

private:
    void Over() {
        // Taken before the printing, so that the output's cost stays out of the figures.
        const Usage end = ProcessUsage();
        QCoreApplication::instance()->removeEventFilter(this);
        Print("idle_seconds", seconds_);
        Print("idle_cpu_ms", end.cpuMs - start_.cpuMs);
        // The watch's own timer wakes the process once.
        Print("idle_wakeups", static_cast<double>(end.wakeups - start_.wakeups - 1));
        Print("idle_events", static_cast<double>(events_));
        Print("idle_timer_events", static_cast<double>(timerEvents_));
        QCoreApplication::exit(0);
    }

    int seconds_;
    QTimer timer_;
    Usage start_;
    std::int64_t events_ = 0;
    std::int64_t timerEvents_ = 0;
};

} // namespace

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void Print(const char* name, double value) {
    std::printf("%s %.6f\n", name, value);
    std::fflush(stdout);
}

int IntArgument(const char* name) {
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QString::fromLatin1(name));
    if (at < 0 || at + 1 >= args.size())
        return 0;
    return args.at(at + 1).toInt();
}

void AfterFirstPaint(QWidget& window, std::function<void()> then) {
    new FirstPaint(window, std::move(then));
}

void AfterFirstWindowPaint(std::function<void()> then) {
    new FirstPaint(*QCoreApplication::instance(), std::move(then));
}

void EndNow() {
    // _Exit runs no destructors or exit handlers and need not flush stdio, so buffered output has
    // to be written out first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void StayIdle(int seconds) {
    new IdleWatch(seconds);
}

TickWatch::TickWatch(QTimer& timer) : timer_(timer) {
    timer.installEventFilter(this);
    // Slots run in the order they were connected, so this one marks the end of the handlers
    // connected before it.
    connect(&timer, &QTimer::timeout, this, [this] { handled_.push_back(NowMs()); });
}

bool TickWatch::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the timer does, so the arrival is noted before timeout is
    // emitted.
    if (watched == &timer_ && event->type() == QEvent::Timer)
        arrived_.push_back(NowMs());
    return false;
}

void TickWatch::Report(const char* prefix, double startMs, const Usage& before) const {
    const Usage after = ProcessUsage();
    // Without a tick nothing is printed: front() and back() need an element, and count divides
    // below.
    if (arrived_.empty())
        return;
    // The wait for the first tick counts as a gap: from a start at 0, ticks at 100, 205 and 300 ms
    // give gaps of 100, 105 and 95, so 105 is reported.
    double maxGap = arrived_.front() - startMs;
    double maxHandler = 0;
    for (std::size_t i = 0; i < arrived_.size(); ++i) {
        if (i > 0)
            maxGap = std::max(maxGap, arrived_[i] - arrived_[i - 1]);
        // Both lists pair up by index; a tick still being handled has an arrival but no end yet.
        if (i < handled_.size())
            maxHandler = std::max(maxHandler, handled_[i] - arrived_[i]);
    }
    const auto count = static_cast<double>(arrived_.size());
    const auto print = [prefix](const char* name, double value) {
        Print((std::string(prefix) + name).c_str(), value);
    };
    print("_ticks", count);
    print("_real_s", (arrived_.back() - startMs) / 1000.0);
    print("_max_gap_ms", maxGap);
    print("_max_handler_ms", maxHandler);
    print("_cpu_per_tick_ms", (after.cpuMs - before.cpuMs) / count);
}

} // namespace sorobina::bench
