#include "host/disk_platform.h"
#include "host/single_copy.h"

namespace sorobina {

// A socket in shared /tmp could be taken first by another user; in the player's own runtime
// folder no one else can make one.
QString SingleCopy::serverFolder() {
    return disk::platform::privateRuntimeFolder();
}

} // namespace sorobina
