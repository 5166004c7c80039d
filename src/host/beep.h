#pragma once

namespace sorobina {

// A short sound, one for every call, played without waiting for it; it does nothing harmful
// without a display or a sound device. Linux: the bell of the desktop's sound theme, played
// in-process through libcanberra on the sound server, or the toolkit's beep when there is no
// sound server. Windows: the system's own beep.
void PlayBeep();

} // namespace sorobina
