#include "support/memory.h"

#include <malloc.h>

namespace sorobina::testing {

std::int64_t MemoryInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks from the heap itself and the large ones mapped on their own.
    return std::int64_t(info.uordblks + info.hblkhd);
}

} // namespace sorobina::testing
