#pragma once

#include "host/host.h"
#include "model/game_mode.h"
#include "model/history_summary.h"
#include "screens/speaker.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace sorobina {

class HistoryPlot;
class PairMap;
struct GameState;

// 成績: the history of one list of the records viewer on one range, read afresh from the
// history file at each opening. The plot shows the list's runs on the range; the map, the
// slowest pairs and the counts show the range's pairs over every mode and level. The range
// starts at the settings' one; 苦手を練習 starts a practice run on it.
// A screen reader hears what the screen shows as it opens, with the drop-down that has the
// focus, again at its where-am-I there, and at each change of range; on the map, each cell
// the arrow keys reach.
class History : public QDialog {
    Q_OBJECT
public:
    History(Host& host, GameState& state, GameMode mode, int level, QWidget* parent);

    // Shows the range of the drop-down's index.
    void Combo1Change(int index);
    void RenshuClick();
    void CloserClick();

    std::uint8_t range() const { return range_; }
    // What a screen reader is told of the figures, in words: the plot, the slowest pairs, the
    // counts and the notices, without the heading.
    QString Reading() const;
    // Reads on in the history file: the whole of a short one, a slice of a long one, which
    // ReadTimer then goes on with; the figures show once the file is read.
    void ReadSlice();

    QLabel* Label1;     // the list and the range
    QLabel* Label5;     // 範囲
    QComboBox* Combo1;  // the range shown
    HistoryPlot* Plot1; // results by date
    PairMap* Map1;      // the pairs
    QLabel* Label2;     // the slowest pairs
    QLabel* Label3;     // how many runs, questions and pairs of each class
    QLabel* Label4;     // what could not be read or written, in a scrolled area
    QScrollArea* Notes;
    QLabel* Label6; // 「今日の復習 3 組」 beside 苦手を練習, while pairs are due
    QPushButton* Renshu;
    QPushButton* Closer;
    // Reads the next slice of a long history (ReadSlice), from the event loop.
    QTimer* ReadTimer;

    // What the screen shows, as computed from the history.
    std::vector<PlotPoint> points;
    std::vector<MapCell> cells;
    std::vector<MapCell> slowest;
    ClassCounts classes;

private:
    void Reload();
    void ShowRange();

    Host& host_;
    GameState& state_;
    GameMode mode_;
    int level_;
    std::uint8_t range_;
    std::int32_t today_ = 0; // as DayNumber gives it
    HistorySummary summary_;
    // The file while it is read, what it has given so far, and the most one step reads.
    std::unique_ptr<FileReader> file_;
    HistoryReader reader_;
    qint64 fed_ = 0;
    qint64 slice_ = 0;
    // A file too long to read, said in place of the figures.
    QString tooLong_;
    Status read_;
    // Runs that could not be written, taken from the game state to be said here.
    QStringList failures_;
    Speaker speaker_{*this};
};

} // namespace sorobina
