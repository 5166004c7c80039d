#pragma once

#include "model/game_mode.h"
#include "model/history_summary.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace sorobina {

// The results of one list's runs against their dates, the best so far as a line and the
// table's rank-20 result as a rule; in Contest the shorter time is drawn higher.
class HistoryPlot : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPlot(QWidget* parent);

    void setRuns(std::vector<PlotPoint> points, GameMode mode, std::int32_t threshold);

    // A result in the list's unit: 「25問」, 「1500点」, 「1分23秒4」.
    static QString ResultText(GameMode mode, std::int32_t result);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PlotPoint> points_;
    GameMode mode_ = GameMode::Normal;
    std::int32_t threshold_ = 0;
};

} // namespace sorobina
