#pragma once

#include <QObject>

namespace sorobina {

// The host's ways of closing the program other than a window's close box: the application's
// quit (the end of the session, on X11 and on Windows) and, on POSIX, the signals SIGTERM,
// SIGHUP and SIGINT. Each arrives as requested() on the one thread that runs everything.
class HostCloseRequests : public QObject {
    Q_OBJECT
public:
    explicit HostCloseRequests(QObject* parent = nullptr);

signals:
    void requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Hands the close signals of the system to requests: signals_posix.cpp or signals_windows.cpp.
void WatchCloseSignals(HostCloseRequests& requests);

} // namespace sorobina
