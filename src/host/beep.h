#pragma once

namespace sorobina {

// A short sound, one for every call, played without waiting for it; it does nothing harmful
// without a display or a sound device. Linux: the bell of the desktop's sound theme, played
// in-process through libcanberra on the sound server, or the toolkit's beep when there is no
// sound server. Windows: the system's own beep.
void PlayBeep();

// Makes ready what PlayBeep needs, in the background; a beep that comes before it is done waits
// for it. Linux: loads libcanberra and connects to the sound server, which the game leaves out
// of its start-up. Windows: nothing to do.
void PrepareBeep();

} // namespace sorobina
