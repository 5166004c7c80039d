#pragma once

#include "model/game_mode.h"

#include <QWidget>

namespace sorobina {

class Host;
struct GameState;

// The quiz screen.
class Battle : public QWidget {
    Q_OBJECT
public:
    Battle(Host& host, GameState& state, QWidget& titleScreen);

    void StartBattle(GameMode mode);

private:
    Host& host_;
    GameState& state_;
    QWidget& titleScreen_;
};

} // namespace sorobina
