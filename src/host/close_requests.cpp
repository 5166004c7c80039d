#include "host/close_requests.h"

#include <QCoreApplication>
#include <QEvent>

namespace sorobina {

HostCloseRequests::HostCloseRequests(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
    WatchCloseSignals(*this);
}

// The session's end reaches the program as the application's quit: the session manager's die
// message (X11) and the end of the Windows session (after aboutToQuit) both come as a Quit
// event from the platform. Qt would close every window and leave the event loop; the title
// window's close request does it instead. A Quit that Qt posts itself, when its last window
// has closed, is left to Qt. The session manager's commitDataRequest is no such request: a
// session may be saved without ending.
bool HostCloseRequests::eventFilter(QObject* watched, QEvent* event) {
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit ||
        !event->spontaneous())
        return false;
    emit requested();
    return true;
}

} // namespace sorobina
