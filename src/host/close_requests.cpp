#include "host/close_requests.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace sorobina {

HostCloseRequests::HostCloseRequests(QObject* parent) : QObject(parent) {
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { emit requested(); });
    WatchCloseSignals(*this);
}

} // namespace sorobina
