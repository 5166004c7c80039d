#pragma once

namespace sorobina {

// Maps the Windows face names that the screens use onto installed Japanese fonts.
void InstallFontSubstitutions();

} // namespace sorobina
