#pragma once

#include "model/answer.h"
#include "model/battle_log.h"
#include "model/game_mode.h"

#include <cstdint>

namespace sorobina {

class Host;
struct BattleState;
struct GameState;

// How a run ends.
enum class EndReason : std::uint8_t {
    Cleared = 0,  // the last Contest question answered right
    TimeOver = 1, // the clock ran out, or a Normal or Survival run aborted
    Aborted = 2,  // a Contest run aborted: not ranked
};

// What a tick of the quiz timer did to the run.
enum class TickResult : std::uint8_t {
    Idle,    // no run in progress: nothing
    Counted, // the count-down went on to the digit in Phase
    Begun,   // the count-down is over: the first question comes now
    Clocked, // the clock went on
    RanOut,  // the clock went on and ran out: the run ends as time over
};

// What Enter made of the answer line, which it empties.
enum class Verdict : std::uint8_t {
    Wrong,   // nothing else changes
    Right,   // scored: the next question comes now
    Cleared, // scored, the last question of a Contest run: the run ends as cleared
};

// A whole number from low to high, both included, from one random draw; the bounds may come
// in either order.
std::int16_t RandomBetween(Host& host, std::int16_t low, std::int16_t high);

// Whether first and second make a fair next question after prevFirst and prevSecond: not the
// same two numbers again in either order, not 0 and 0, and in Contest no 0 at all.
bool PairAllowed(std::int16_t first, std::int16_t second, std::int16_t prevFirst,
                 std::int16_t prevSecond, GameMode mode);

// The rules of a run of the quiz, played on the state's battle state, where the quiz screen
// reads what it shows: the count-down 3, 2, 1 at a tick a second, then a tick a tenth that
// counts the clock down (Normal: the run's time, Survival: each question's) or up (Contest, to
// the hour); the questions; the answer line and its judging; the score; the end and the rank
// of the result. Each call is one step of the screen's procedures, which call them in their
// order and draw after each. The run's questions go to the history as it ends.
class BattleRun {
public:
    BattleRun(Host& host, GameState& state);

    // A new run of mode at the mode's level of the settings and on their range, its count-down
    // at 3, its score 0 and its answer line empty. The last question stays the one before the
    // next.
    void Start(GameMode mode);
    TickResult Tick();
    // Draws the next question through the host's random source, anew until PairAllowed takes
    // it; a Survival question gets the full time.
    void NextQuestion();

    // Whether keys count: only while questions are on screen.
    bool takesKeys() const;
    // Applies a key code to the answer line while keys count; Enter is left to Judge.
    KeyResult Key(std::int16_t code);
    // Judges the answer line and empties it. A right answer scores 1, in Survival 100 to 200 by
    // the time left.
    Verdict Judge();

    // How the player's abort ends the run: a Contest run without a rank, the others as time
    // over.
    EndReason AbortReason() const;
    // Stops the run; unless it is aborted, its questions are added to the history, a failure
    // kept in the state's historyFailures.
    void End(EndReason reason);
    // The rank of the ended run's result in its list, from 1, or RecordTable::Ranks + 1 when it
    // enters none. A Contest run's result is its time, which it puts in Score first.
    std::int32_t Rank();
    // Puts the ended run's result into its list at rank, under NewName and with the settings'
    // range.
    void Insert(std::int32_t rank);

    // The clock as it stands, in tenths: left in Normal and Survival, taken in Contest; in the
    // count-down of a Survival run, the first question's full time.
    std::int32_t clock() const;

private:
    bool ranOut() const;

    Host& host_;
    GameState& state_;
    BattleState& b_;
    RunLimits limits_;
    BattleLog log_;
};

} // namespace sorobina
