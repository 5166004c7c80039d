/*
 * Turns the share of time left into points: 25 of 200 gives 112.
 */
#include "model/scoring.h"

#include <cmath>

namespace sorobina {

std::int32_t SurvivalPoints(std::int32_t left, std::int32_t limit) {
    const double share = static_cast<double>(left) / limit * 100;
    return 100 + static_cast<std::int32_t>(std::floor(share));
}

} // namespace sorobina
