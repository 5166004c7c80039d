#pragma once

namespace sorobina {

// Maps the Windows face names that the screens use onto installed Japanese fonts, and has
// large bold text drawn bold from faces that have no bold.
void InstallFontSubstitutions();

} // namespace sorobina
