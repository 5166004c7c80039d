#pragma once

#include "model/game_mode.h"
#include "model/history_summary.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace sorobina {

// Where the plot of one list puts its values: the player's own results with a margin, so that
// a table's rank 20 far away does not squeeze them into an edge, and their starts with the same
// margin, so that the first and last runs stand clear of the frame. The better result is drawn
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
    // The times at the two ends of the time axis, in milliseconds since 1970 UTC; first < last.
    qint64 firstMs = 0;
    qint64 lastMs = 1;
};

// The scale of points; with none, the one of threshold alone.
PlotScale ScalePlot(const std::vector<PlotPoint>& points, GameMode mode, std::int32_t threshold);

// The labels at the two ends of the time axis: dates, or times of day when the first and the
// last run started on one day (the first with its date), each on the player's clock at its
// start, in the offset of its own stamp. The second is empty for a single start.
struct TimeLabels {
    QString first;
    QString last;
};
TimeLabels TimeAxisLabels(const std::vector<PlotPoint>& points);

} // namespace sorobina
