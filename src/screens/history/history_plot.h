#pragma once

#include "model/game_mode.h"
#include "model/history_summary.h"
#include "model/plot_scale.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace sorobina {

// The results of one list's runs against their dates, the best so far as a line and the
// table's rank-20 result as a rule, with a legend; in Contest the shorter time is drawn higher.
// The values fill the plot; a rank 20 beyond them is named at the edge it lies beyond.
class HistoryPlot : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPlot(QWidget* parent);

    void setRuns(std::vector<PlotPoint> points, GameMode mode, std::int32_t threshold);

    // A result in the list's unit: 「25問」, 「1500点」, 「1分23秒4」.
    static QString ResultText(GameMode mode, std::int32_t result);
    // A round value of the value axis: 「25問」, 「1500点」, 「1分30秒」, 「45秒」, 「12.5秒」.
    static QString AxisText(GameMode mode, std::int32_t value);

    const PlotScale& scale() const { return scale_; }
    const TimeLabels& timeLabels() const { return timeLabels_; }
    // What the plot says of the rank-20 result at its edge, when it lies beyond one.
    QString RuleNote() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PlotPoint> points_;
    GameMode mode_ = GameMode::Normal;
    std::int32_t threshold_ = 0;
    PlotScale scale_;
    TimeLabels timeLabels_;
};

} // namespace sorobina
