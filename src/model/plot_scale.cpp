#include "model/plot_scale.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace sorobina {

namespace {

// At most this many labels on the value axis.
constexpr double MostTicks = 5;

// The round steps between labels: 1, 2 and 5 of each power of ten; in Contest, tenths that
// make round times: a second, ten seconds, quarter, half and whole minutes.
double RoundStep(GameMode mode, double span) {
    static constexpr std::array<double, 18> times = {1,    2,    5,     10,    20,    50,
                                                     100,  150,  300,   600,   1200,  1800,
                                                     3000, 6000, 12000, 18000, 36000, 72000};
    const double least = span / (MostTicks - 1);
    if (mode == GameMode::Contest) {
        const auto it = std::find_if(times.begin(), times.end(),
                                     [least](double step) { return step >= least; });
        if (it != times.end())
            return *it;
    }
    double power = 1;
    while (true) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (factor * power >= least)
                return factor * power;
        }
        power *= 10;
    }
}

} // namespace

PlotScale ScalePlot(const std::vector<PlotPoint>& points, GameMode mode, std::int32_t threshold) {
    double least = threshold;
    double most = threshold;
    if (!points.empty()) {
        const auto [low, high] = std::minmax_element(
            points.begin(), points.end(),
            [](const PlotPoint& a, const PlotPoint& b) { return a.result < b.result; });
        least = low->result;
        most = high->result;
    }
    // A tenth of the span on each side; a single value gets a tenth of itself, at least 1.
    const double margin = most > least ? (most - least) / 10 : std::max(1.0, std::abs(most) / 10);
    PlotScale scale;
    // Results are never negative.
    scale.low = std::max(0.0, least - margin);
    scale.high = most + margin;

    const double step = RoundStep(mode, scale.high - scale.low);
    for (auto k = static_cast<std::int64_t>(std::ceil(scale.low / step)); k * step <= scale.high;
         ++k)
        scale.ticks.push_back(static_cast<std::int32_t>(k * step));

    // Time has the values' margin: a tenth of the span on each side; a single start, a minute.
    if (!points.empty()) {
        const qint64 first = points.front().startedMs;
        const qint64 last = points.back().startedMs;
        const qint64 timeMargin = last > first ? (last - first) / 10 : 60 * 1000;
        scale.firstMs = first - timeMargin;
        scale.lastMs = last + timeMargin;
    }

    if (threshold < scale.low)
        scale.rule =
            mode == GameMode::Contest ? PlotScale::Place::AboveTop : PlotScale::Place::BelowBottom;
    else if (threshold > scale.high)
        scale.rule =
            mode == GameMode::Contest ? PlotScale::Place::BelowBottom : PlotScale::Place::AboveTop;
    return scale;
}

TimeLabels TimeAxisLabels(const std::vector<PlotPoint>& points) {
    if (points.empty())
        return {};
    const auto onItsClock = [](const PlotPoint& point) {
        return QDateTime::fromMSecsSinceEpoch(point.startedMs, QTimeZone(point.offsetSeconds));
    };
    const QDateTime first = onItsClock(points.front());
    const QDateTime last = onItsClock(points.back());
    const QString date = QStringLiteral("yyyy-MM-dd");
    if (first.date() != last.date())
        return {first.toString(date), last.toString(date)};
    const QString time = QStringLiteral("HH:mm");
    return {first.toString(date + QLatin1Char(' ') + time),
            first == last ? QString() : last.toString(time)};
}

} // namespace sorobina
