#include "probe.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

namespace sorobina::bench {

// Windows counts no voluntary context switches of a process: wakeups stay 0 there.
Usage ProcessUsage() {
    FILETIME created, ended, kernel, user;
    Usage usage;
    if (GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) {
        const auto ms = [](const FILETIME& t) {
            return ((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
                   10000.0;
        };
        usage.cpuMs = ms(kernel) + ms(user);
    }
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        usage.maxRssKb = static_cast<std::int64_t>(memory.PeakWorkingSetSize / 1024);
    return usage;
}

} // namespace sorobina::bench
