#pragma once

#include <cstdint>

namespace sorobina::testing {

// The bytes the process has taken from the system for its heap and keeps in use now: on Linux
// the C library's count of the blocks it handed out (mallinfo2), on Windows the private bytes
// the system has committed to the process. Coarse, and by one platform's measure: a test
// compares two of them taken around one piece of work, never one with a figure.
std::int64_t MemoryInUse();

} // namespace sorobina::testing
