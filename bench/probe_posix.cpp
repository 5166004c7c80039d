/*
 * Fills a Usage from one getrusage call that covers the whole process.
 */
#include "probe.h"

#include <sys/resource.h>

namespace sorobina::bench {

Usage ProcessUsage() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Joins seconds and microseconds: 2 s and 500000 µs give 2500 ms.
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    Usage usage;
    usage.cpuMs = ms(ru.ru_utime) + ms(ru.ru_stime);
    usage.wakeups = ru.ru_nvcsw;
    usage.maxRssKb = ru.ru_maxrss;
    return usage;
}

} // namespace sorobina::bench
