#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

class QTimer;
class QWidget;

// Measuring aids shared by the benchmark programs. Every figure is printed on standard output
// as one "name value" line, which bench.sh collects.
namespace sorobina::bench {

// What the process has used so far, all threads together.
struct Usage {
    double cpuMs = 0;          // user + system time
    std::int64_t wakeups = 0;  // voluntary context switches: each sleep that ended
    std::int64_t maxRssKb = 0; // peak resident memory
};
Usage ProcessUsage();

// A monotonic clock in milliseconds with sub-microsecond resolution.
double NowMs();

void Print(const char* name, double value);

// The number after name among the application's arguments, 0 without it.
int IntArgument(const char* name);

// Runs then once the first paint of window has been flushed. Install before showing it.
void AfterFirstPaint(QWidget& window, std::function<void()> then);
// The same for whichever window of the application is painted first. Install once the
// application exists, before any window is shown.
void AfterFirstWindowPaint(std::function<void()> then);

// Ends the process at once, as the game itself ends: the time to tear the screens down is no
// part of a start-up.
[[noreturn]] void EndNow();

// Stays in the event loop for seconds, then prints what the process used meanwhile (CPU time,
// wakeups, the events that reached any object) and ends the event loop.
void StayIdle(int seconds);

// When each timer event reaches a timer and when its handlers are done.
class TickWatch : public QObject {
public:
    // Install after the timer's own handler is connected.
    explicit TickWatch(QTimer& timer);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // From startMs, when the timer was started, and the usage then: the tick count, the real
    // time until the last tick, the largest gap, the slowest handler and the CPU per tick.
    void Report(const char* prefix, double startMs, const Usage& before) const;

private:
    QTimer& timer_;
    std::vector<double> arrived_;
    std::vector<double> handled_;
};

} // namespace sorobina::bench
