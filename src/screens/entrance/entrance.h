#pragma once

#include "screens/battle/battle.h"

#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace sorobina {

class Host;
struct GameState;

// The title screen and main menu. It owns the quiz screen, which lives as long as it does.
class Entrance : public QWidget {
    Q_OBJECT
public:
    Entrance(Host& host, GameState& state);

    // Brings the game state into its starting state, reads the two files and shows the screen.
    void Load();

    // The seven menu buttons; an index outside 0..6 does nothing.
    void ComsClick(std::int16_t index);

    Battle& battle() { return battle_; }

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    std::array<QPushButton*, 7> Coms{};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowRecords();

    Host& host_;
    GameState& state_;
    Battle battle_;
};

} // namespace sorobina
