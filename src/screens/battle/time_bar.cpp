#include "screens/battle/time_bar.h"

#include "screens/look.h"

#include <cmath>

namespace sorobina {

float TimeBarTwips(std::int32_t clock, std::int16_t limit) {
    return static_cast<float>(static_cast<double>(clock) / limit * TimeBarFullTwips);
}

int TimeBarPixels(float twips) {
    return static_cast<int>(std::lround(twips / static_cast<float>(TwipsPerPixel)));
}

} // namespace sorobina
