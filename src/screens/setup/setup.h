#pragma once

#include <QDialog>

namespace sorobina {

class Host;
struct GameState;

// Builds the settings dialog afresh from the settings and shows it modally over owner.
void ShowSettingsDialog(Host& host, GameState& state, QWidget* owner);

} // namespace sorobina
