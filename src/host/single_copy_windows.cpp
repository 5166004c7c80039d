#include "host/single_copy.h"

namespace sorobina {

// A named pipe: its name is the whole address, and UserAccessOption keeps it the player's.
QString SingleCopy::serverFolder() {
    return {};
}

} // namespace sorobina
