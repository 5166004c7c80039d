#pragma once

#include "model/game_state.h"

namespace sorobina::testing {

// A state whose list chosen last, Normal 1 minute, holds abcd's 25 on 1...9 at rank 1.
inline GameState OneRecord() {
    GameState state;
    state.records.at(GameMode::Normal, 1, 1) = {25, {'a', 'b', 'c', 'd'}, 1};
    state.viewer.UK = 0;
    state.viewer.UL = 1;
    return state;
}

} // namespace sorobina::testing
