#pragma once

#include "model/game_mode.h"
#include "model/history_summary.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

namespace sorobina {

class HistoryPlot;
class Host;
class PairMap;
struct GameState;

// 成績: the history of one list of the records viewer, read afresh from the history file at
// each opening. The map shows the pairs of the settings' range.
class History : public QDialog {
    Q_OBJECT
public:
    History(Host& host, GameState& state, GameMode mode, int level, QWidget* parent);

    void CloserClick();

    QLabel* Label1;     // the list and the range
    HistoryPlot* Plot1; // results by date
    PairMap* Map1;      // the pairs
    QLabel* Label2;     // the slowest pairs
    QLabel* Label3;     // how many runs and questions
    QLabel* Label4;     // what could not be read or written
    QPushButton* Closer;

    // What the screen shows, as computed from the history.
    std::vector<PlotPoint> points;
    std::vector<MapCell> cells;
    std::vector<MapCell> slowest;
};

} // namespace sorobina
