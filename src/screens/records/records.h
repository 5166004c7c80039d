#pragma once

#include "screens/speaker.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QFrame;
class QListWidget;
class QPushButton;

namespace sorobina {

class Host;
struct GameState;

// The records viewer: one list of the high-score table at a time. Built for each opening from
// the choice kept in the game state (GameState::viewer), which it reads and writes there. A
// screen reader is told the list shown (「サバイバル 10秒モードの記録」) as the viewer opens and
// at each change, and the row the list is on as it takes the focus and where Up or Down has
// no row to go to.
class Records : public QDialog {
    Q_OBJECT
public:
    // With a host, 成績 opens the history of the chosen list through it.
    Records(GameState& state, QWidget* parent, Host* host = nullptr);

    // Refills the list; then a value below 10 acts as a click on that mode or level button.
    void Refres(std::uint8_t Fst, std::uint8_t Snd);

    // A mode 0..2 and a level 1..3; other indices do nothing.
    void KirikClick(int index);
    void LevlClick(int index);
    void CloserClick();
    void SeisekiClick();

    std::array<QPushButton*, 3> Kirik{};
    // Levl[j - 1] is the button of level j, "Levl(j)".
    std::array<QPushButton*, 3> Levl{};
    QFrame* Line1;
    QListWidget* List1;
    QPushButton* Closer;
    QPushButton* Seiseki;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    // The list shown, as it is told: 「サバイバル 10秒モードの記録」.
    QString ListName() const;
    void ShowLevelCaptions(int mode);

    GameState& state_;
    Host* host_;
    Speaker speaker_;
};

} // namespace sorobina
