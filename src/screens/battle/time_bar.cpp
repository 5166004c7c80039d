#include "screens/battle/time_bar.h"

#include "screens/look.h"

#include <QAccessibleWidget>
#include <cmath>

namespace sorobina {

namespace {

QAccessibleInterface* TimeFrameInterface(const QString&, QObject* object) {
    if (auto* frame = qobject_cast<TimeFrame*>(object))
        return new QAccessibleWidget(frame, QAccessible::StatusBar);
    return nullptr;
}

} // namespace

float TimeBarTwips(std::int32_t clock, std::int16_t limit) {
    return static_cast<float>(static_cast<double>(clock) / limit * TimeBarFullTwips);
}

int TimeBarPixels(float twips) {
    return static_cast<int>(std::lround(twips / static_cast<float>(TwipsPerPixel)));
}

TimeFrame::TimeFrame(QWidget* parent) : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(TimeFrameInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace sorobina
