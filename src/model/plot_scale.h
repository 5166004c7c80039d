#pragma once

#include "model/game_mode.h"
#include "model/history_summary.h"

#include <QString>
#include <QTimeZone>
#include <cstdint>
#include <vector>

namespace sorobina {

// Where the plot of one list puts its values: the player's own results with a margin, so that
// a table's rank 20 far away does not squeeze them into an edge. The better result is drawn
// higher: more in Normal and Survival, less in Contest.
struct PlotScale {
    // Where a value lies against the scale, as drawn.
    enum class Place : std::uint8_t { Inside, AboveTop, BelowBottom };

    // The values at the two ends of the value axis; low < high.
    double low = 0;
    double high = 1;
    // A few round values between low and high, ascending, to label the axis with.
    std::vector<std::int32_t> ticks;
    // Where the table's rank-20 result lies: drawn as a rule only inside.
    Place rule = Place::Inside;
};

// The scale of points; with none, the one of threshold alone.
PlotScale ScalePlot(const std::vector<PlotPoint>& points, GameMode mode, std::int32_t threshold);

// The labels at the two ends of the time axis: dates, or times of day in zone when every run
// started on one day there (the first with its date). The second is empty for a single start.
struct TimeLabels {
    QString first;
    QString last;
};
TimeLabels TimeAxisLabels(const std::vector<PlotPoint>& points, const QTimeZone& zone);

} // namespace sorobina
