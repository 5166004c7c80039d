#pragma once

#include "model/history_summary.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace sorobina {

// Every pair of a range as a grid, the first number across and the second down, each cell
// coloured by the median of its last five right answers; grey where it was never asked, a
// dot where the last time it was asked had a wrong answer, a ring where its review is due. A
// legend gives the scale. Pointing at a cell shows its figures; so do the arrow keys, which move
// a frame from cell to cell, hand the cell's figures to a screen reader as the map's description
// and tell them to be spoken (cellChosen).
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

    // The legend's boxes: the scale, a cell never asked, a cell with the mark of a wrong
    // last asking and one with the ring of a due review, drawn as the map draws its cells.
    struct Legend {
        QRect bar;
        QRect grey;
        QRect mark;
        QRect due;
    };
    Legend LegendBoxes() const;

    // 「たして 7 かけて 12 → 3と4: 5 回、中央値 2.3 秒、誤答 1、次の復習 2027-01-10」
    static QString CellText(const MapCell& cell);
    // 「3と4 たして 7 かけて 12、5 回、中央値 2.3 秒、誤答 1、まだ、前回誤答、次の復習
    // 2026年12月5日」: the cell as it is spoken, the pair first, then its figures, its state and
    // its next review.
    static QString CellSpoken(const MapCell& cell);
    // The cell the keys have chosen, if any.
    std::optional<MapCell> ChosenCell() const;

signals:
    // The keys have put the frame on a cell: text is what a screen reader is to say of it.
    void cellChosen(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int cellSize() const;
    // Puts the frame on a pair's cell; false where the map has none.
    bool Choose(int first, int second);

    std::vector<MapCell> cells_;
    int low_ = 0;
    int count_ = 0;
    int scaleSeconds_ = 1;
    std::optional<std::size_t> chosen_;
};

} // namespace sorobina
