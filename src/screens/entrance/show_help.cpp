#include "screens/entrance/show_help.h"

#include "host/host.h"

namespace sorobina {

void ShowHelp(Host&) {}

} // namespace sorobina
