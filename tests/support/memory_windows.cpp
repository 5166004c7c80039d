/*
 * Asks psapi for the process's memory counters and returns the private bytes, or 0 when the query
 * fails.
 */
#include "support/memory.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

namespace sorobina::testing {

std::int64_t MemoryInUse() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    // The size tells the call that the extended struct, with PrivateUsage, is passed.
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(),
                                reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof counters))
        return 0;
    return std::int64_t(counters.PrivateUsage);
}

} // namespace sorobina::testing
