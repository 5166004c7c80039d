#pragma once

#include "model/game_mode.h"

#include <QString>
#include <cstdint>

namespace sorobina {

// What the quiz says of its clock at a tick that brought it to clock and left the run going
// (tenths left in Normal and Survival, tenths taken in Contest): each whole minute left in
// Normal, the last five seconds of a Survival question, each whole minute taken in Contest;
// nothing at other ticks.
QString ClockPoint(GameMode mode, std::int32_t clock);

// The clock as a screen reader reads it on request: the time left in Normal and Survival, to
// the second above, and the time taken in Contest.
QString ClockReading(GameMode mode, std::int32_t clock);

} // namespace sorobina
