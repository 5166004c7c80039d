#pragma once

#include <cstdint>
#include <memory>

class QWidget;

namespace sorobina {

class Host;
class NewRec;
struct GameState;

// What follows a run whose result enters the table: the name entry, the new line in the table
// and the viewer on that list. The name entry is kept between entries so it remembers the
// last name; closed by its close box, it goes and the next entry starts afresh.
class NewRecordSteps {
public:
    NewRecordSteps(Host& host, GameState& state);
    ~NewRecordSteps();

    // Asks for the name over owner, puts the run's result into the table at rank and shows the
    // list it went into.
    void Enter(std::int32_t rank, QWidget& owner);

private:
    Host& host_;
    GameState& state_;
    std::unique_ptr<NewRec> newRec_;
};

} // namespace sorobina
