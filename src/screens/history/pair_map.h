#pragma once

#include "model/history_summary.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace sorobina {

// Every pair of a range as a grid, the first number across and the second down, each cell
// coloured by the median of its last five right answers; grey where it was never asked, a
// dot where the last time it was asked had a wrong answer. A legend gives the scale.
class PairMap : public QWidget {
    Q_OBJECT
public:
    explicit PairMap(QWidget* parent);

    void setCells(std::vector<MapCell> cells, std::uint8_t rangeIndex);

    // The cell under a point of the widget, if any.
    std::optional<MapCell> CellAt(QPoint point) const;
    // The top-left corner of a pair's cell.
    QPoint CellCorner(int first, int second) const;
    // The slowest time the scale shows, in seconds: the largest median, rounded up.
    int ScaleSeconds() const { return scaleSeconds_; }
    QColor CellColour(const MapCell& cell) const;

    // 「たして 7 かけて 12 → 3と4: 5 回、中央値 2.3 秒、誤答 1」
    static QString CellText(const MapCell& cell);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int cellSize() const;

    std::vector<MapCell> cells_;
    int low_ = 0;
    int count_ = 0;
    int scaleSeconds_ = 1;
};

} // namespace sorobina
