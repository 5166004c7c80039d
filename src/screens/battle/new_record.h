#pragma once

#include <memory>

class QWidget;

namespace sorobina {

class Host;
class NewRec;
struct GameState;

// The screens that a run whose result enters the table brings: the name entry, and the viewer
// on that list. The name entry is kept between entries so it remembers the last name; closed
// by its close box, it goes and the next entry starts afresh.
class NewRecordSteps {
public:
    NewRecordSteps(Host& host, GameState& state);
    ~NewRecordSteps();

    // Asks for the name over owner, from the first cell on, into NewName.
    void AskName(QWidget& owner);
    // Shows the list of the run's mode and level over owner.
    void ShowList(QWidget& owner);

private:
    Host& host_;
    GameState& state_;
    std::unique_ptr<NewRec> newRec_;
};

} // namespace sorobina
