#pragma once

#include "model/game_state.h"

namespace sorobina {

class Host;

// The folder that the marker ">>" in the settings file stands for.
QString DefaultTempFolder();

// Reads "Sorobina.ini" from the current directory over the settings; never fails.
void ReadSettings(Host& host, Settings& settings);

// Writes "Sorobina.ini" into the application folder, which it leaves current. Silent on
// failure.
void WriteSettings(Host& host, const Settings& settings, bool useProgramFolder);

// Whether path can be made the current directory; the current directory stays as it was.
bool CanEnterFolder(Host& host, const QString& path);

} // namespace sorobina
