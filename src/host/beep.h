#pragma once

namespace sorobina {

// A short sound; does nothing harmful without a display or a sound device.
void PlayBeep();

} // namespace sorobina
