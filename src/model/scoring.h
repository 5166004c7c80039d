#pragma once

#include <cstdint>

namespace sorobina {

// Survival points for a right answer with left tenths of limit still on the clock: 100 to 200.
std::int32_t SurvivalPoints(std::int32_t left, std::int32_t limit);

} // namespace sorobina
