/*
 * Converts the clock to the width of the time bar, first in twips and then in pixels, and gives
 * the bar's frame its accessible role.
 */
#include "screens/battle/time_bar.h"

#include "screens/accessible.h"
#include "screens/look.h"

#include <QAccessibleWidget>
#include <cmath>

namespace sorobina {

namespace {

class TimeFrameAccessible : public QAccessibleWidget {
public:
    explicit TimeFrameAccessible(TimeFrame* frame)
        : QAccessibleWidget(frame, QAccessible::StatusBar) {}
};

} // namespace

float TimeBarTwips(std::int32_t clock, std::int16_t limit) {
    // With 300 of 600 tenths left this gives 3067.5 twips. The cast comes before the division to
    // keep the fraction; limit must not be 0.
    return static_cast<float>(static_cast<double>(clock) / limit * TimeBarFullTwips);
}

int TimeBarPixels(float twips) {
    return static_cast<int>(std::lround(twips / static_cast<float>(TwipsPerPixel)));
}

TimeFrame::TimeFrame(QWidget* parent) : QLabel(parent) {
    UseAccessibleInterface<TimeFrame, TimeFrameAccessible>();
}

} // namespace sorobina
