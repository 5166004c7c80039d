#include "screens/setup/setup.h"

namespace sorobina {

void ShowSettingsDialog(Host&, GameState&, QWidget*) {}

} // namespace sorobina
