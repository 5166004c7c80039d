#include "host/close_requests.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace sorobina {

namespace {

// The write end is all the handler touches: writing to a pipe is safe in a signal handler,
// and the notifier reads it on the main thread.
int signalPipe[2] = {-1, -1};

extern "C" void OnCloseSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void WatchCloseSignals(HostCloseRequests& requests) {
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &requests);
    QObject::connect(notifier, &QSocketNotifier::activated, &requests, [&requests] {
        std::array<char, 64> drained{};
        while (::read(signalPipe[0], drained.data(), drained.size()) > 0) {
        }
        emit requests.requested();
    });
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction before {};
        // A signal ignored by whoever started the game (nohup, a background job) stays so.
        if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
}

} // namespace sorobina
