#include "screens/battle/battle.h"

namespace sorobina {

Battle::Battle(Host& host, GameState& state, QWidget& titleScreen)
    : host_(host), state_(state), titleScreen_(titleScreen) {
    setObjectName(QStringLiteral("Battle"));
}

void Battle::StartBattle(GameMode) {}

} // namespace sorobina
