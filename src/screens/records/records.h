#pragma once

#include <QDialog>

#include <cstdint>

namespace sorobina {

struct GameState;

// The records viewer: one list of the high-score table at a time. Built for each opening from
// the choice kept in the game state.
class Records : public QDialog {
    Q_OBJECT
public:
    Records(GameState& state, QWidget* parent);

    // Refills the list; then a value below 10 acts as a click on that mode or level button.
    void Refres(std::uint8_t Fst, std::uint8_t Snd);

private:
    GameState& state_;
};

} // namespace sorobina
