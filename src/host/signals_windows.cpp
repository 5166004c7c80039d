#include "host/close_requests.h"

namespace sorobina {

// Windows closes a GUI program through its windows and the session's end
// (WM_QUERYENDSESSION, which Qt turns into the session manager's commitDataRequest); there
// are no close signals to watch.
void WatchCloseSignals(HostCloseRequests&) {}

} // namespace sorobina
