/*
 * Turns the quiz clock, counted in tenths of a second, into spoken phrases: one function picks the
 * moments worth announcing, the other words any moment on request.
 */
#include "screens/battle/clock_speech.h"

#include "model/clock_text.h"

#include <algorithm>

namespace sorobina {

namespace {

// In tenths of a second.
constexpr std::int32_t Minute = 600;

} // namespace

QString ClockPoint(GameMode mode, std::int32_t clock) {
    switch (mode) {
    case GameMode::Normal:
        return clock > 0 && clock % Minute == 0 ? QStringLiteral("残り %1分").arg(clock / Minute)
                                                : QString();
    case GameMode::Survival:
        // The first of the five carries the words; 40, 30, 20 and 10 give just the figures 4 to 1.
        if (clock == 50)
            return QStringLiteral("残り 5秒");
        return clock > 0 && clock < 50 && clock % 10 == 0 ? QString::number(clock / 10) : QString();
    case GameMode::Contest:
        return clock > 0 && clock % Minute == 0 ? QStringLiteral("%1分経過").arg(clock / Minute)
                                                : QString();
    }
    return QString();
}

QString ClockReading(GameMode mode, std::int32_t clock) {
    if (mode == GameMode::Contest)
        return QStringLiteral("経過 ") + ClockText(clock);
    // Rounds up, so 1 tenth still reads as 1 second and 601 tenths as 1 minute 1 second; a
    // negative clock reads as 0.
    const std::int32_t seconds = (std::max(clock, 0) + 9) / 10;
    const std::int32_t minutes = seconds / 60;
    if (minutes == 0)
        return QStringLiteral("残り %1秒").arg(seconds);
    if (seconds % 60 == 0)
        return QStringLiteral("残り %1分").arg(minutes);
    return QStringLiteral("残り %1分%2秒").arg(minutes).arg(seconds % 60);
}

} // namespace sorobina
