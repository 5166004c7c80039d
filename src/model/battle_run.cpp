/*
 * Plays a quiz run on the shared battle state, one step per call from the screen. Start sets up
 * the count-down, Tick moves it on and then drives the clock, and NextQuestion and Judge alternate
 * while questions are on screen. Each step also reports to the battle log, whose rows End passes
 * on to the history. Rank and then Insert place the result in the record table.
 */
#include "model/battle_run.h"

#include "host/host.h"
#include "model/game_state.h"
#include "model/record_table.h"
#include "model/scoring.h"

#include <cmath>
#include <utility>

namespace sorobina {

namespace {

std::int16_t LevelSetting(const Settings& s, GameMode mode) {
    switch (mode) {
    case GameMode::Normal:
        return s.NormalLevel;
    case GameMode::Survival:
        return s.SurvivalLevel;
    case GameMode::Contest:
        break;
    }
    return s.ContestLevel;
}

} // namespace

std::int16_t RandomBetween(Host& host, std::int16_t low, std::int16_t high) {
    if (low > high)
        std::swap(low, high);
    // Low -3 and high 5 give a count of 9; a draw of 0.5 makes 4.5, floored to 4, and the result
    // 1. The draw must be at least 0 and below 1, or the result leaves the range.
    const float count = static_cast<float>(high - low + 1);
    const float r = host.randomDraw();
    return static_cast<std::int16_t>(static_cast<int>(std::floor(count * r)) + low);
}

bool PairAllowed(std::int16_t first, std::int16_t second, std::int16_t prevFirst,
                 std::int16_t prevSecond, GameMode mode) {
    // Equal sum and product mean the same two numbers: 4 and 3 after 3 and 4 give 7 and 12 again.
    const bool repeats =
        first + second == prevFirst + prevSecond && first * second == prevFirst * prevSecond;
    if (repeats)
        return false;
    if (first == 0 && second == 0)
        return false;
    return mode != GameMode::Contest || first * second != 0;
}

BattleRun::BattleRun(Host& host, GameState& state) : host_(host), state_(state), b_(state.battle) {}

void BattleRun::Start(GameMode mode) {
    const Settings& s = state_.settings;
    b_.Mode = mode;
    b_.Input.clear();
    b_.Score = 0;
    b_.Phase = BattlePhase::Three;
    const NumberRange& range = NumberRanges[s.RangeIndex];
    b_.Low = range.Low;
    b_.High = range.High;

    b_.Level = static_cast<std::uint8_t>(LevelSetting(s, mode));
    // Judge and ranOut work from these limits, so Start has to come before them.
    limits_ = LimitsOf(mode, b_.Level);
    switch (mode) {
    case GameMode::Normal:
        b_.Limit = static_cast<std::int16_t>(limits_.tenths);
        b_.Clock = b_.Limit;
        break;
    case GameMode::Survival:
        // The clock is set as each question comes.
        b_.Limit = static_cast<std::int16_t>(limits_.tenths);
        break;
    case GameMode::Contest:
        b_.Clock = 0;
        break;
    }
    log_.Start(HistoryTimeStamp(host_.localTime()), mode, b_.Level, s.RangeIndex);
}

TickResult BattleRun::Tick() {
    switch (b_.Phase) {
    case BattlePhase::Idle:
        return TickResult::Idle;
    case BattlePhase::Three:
    case BattlePhase::Two:
        // Relies on the phases Three, Two and One having consecutive falling values.
        b_.Phase = static_cast<BattlePhase>(static_cast<std::int16_t>(b_.Phase) - 1);
        return TickResult::Counted;
    case BattlePhase::One:
        b_.Phase = BattlePhase::Running;
        return TickResult::Begun;
    case BattlePhase::Running:
        break;
    }
    // Counted before the clock is checked, so the tenth that runs the clock out still belongs to
    // the question on screen.
    log_.Tick();
    if (b_.Mode == GameMode::Contest)
        ++b_.Clock;
    else
        --b_.Clock;
    return ranOut() ? TickResult::RanOut : TickResult::Clocked;
}

void BattleRun::NextQuestion() {
    b_.PrevFirst = b_.First;
    b_.PrevSecond = b_.Second;
    // Ends only if the range offers an allowed pair other than the previous one; a range of a
    // single number would loop forever once that pair had been asked.
    do {
        b_.First = RandomBetween(host_, b_.Low, b_.High);
        b_.Second = RandomBetween(host_, b_.Low, b_.High);
    } while (!PairAllowed(b_.First, b_.Second, b_.PrevFirst, b_.PrevSecond, b_.Mode));
    log_.Ask(b_.First, b_.Second);
    if (b_.Mode == GameMode::Survival)
        b_.Clock = b_.Limit;
}

bool BattleRun::takesKeys() const {
    return b_.Phase == BattlePhase::Running;
}

KeyResult BattleRun::Key(std::int16_t code) {
    return EditAnswer(b_.Input, code);
}

Verdict BattleRun::Judge() {
    const bool right = IsRightAnswer(b_.Input, b_.First, b_.Second);
    b_.Input.clear();
    if (!right) {
        log_.Wrong();
        return Verdict::Wrong;
    }
    // Closes the question's row before NextQuestion opens another, which would overwrite it.
    log_.Right();
    b_.Score += b_.Mode == GameMode::Survival ? SurvivalPoints(b_.Clock, b_.Limit) : 1;
    if (b_.Mode == GameMode::Contest && b_.Score >= limits_.questions)
        return Verdict::Cleared;
    return Verdict::Right;
}

EndReason BattleRun::AbortReason() const {
    return b_.Mode == GameMode::Contest ? EndReason::Aborted : EndReason::TimeOver;
}

void BattleRun::End(EndReason reason) {
    b_.Phase = BattlePhase::Idle;
    // The reason TimeOver also covers an aborted Normal or Survival run, so the clock decides how
    // an open question is marked. After a cleared run no question is open and the mark goes
    // unused. An aborted run's rows stay in the log until the next Start clears them.
    if (reason != EndReason::Aborted)
        RecordRun(host_, log_.Finish(ranOut() ? QuestionEnd::TimeOver : QuestionEnd::Abandoned),
                  state_.historyFailures);
}

std::int32_t BattleRun::Rank() {
    // Replaces the count of right answers with the time, which Insert then stores, so Rank has to
    // run before Insert.
    if (b_.Mode == GameMode::Contest)
        b_.Score = b_.Clock;
    return RankOf(state_.records, b_.Score, b_.Mode, b_.Level);
}

void BattleRun::Insert(std::int32_t rank) {
    RecordEntry entry;
    entry.Score = b_.Score;
    const QString& name = state_.NewName.text();
    // Copies as many characters as the entry holds, so NewName must be at least that long; only
    // the low byte of each is kept.
    for (std::size_t i = 0; i < entry.Name.size(); ++i)
        entry.Name[i] = static_cast<std::uint8_t>(name.at(static_cast<qsizetype>(i)).unicode());
    entry.RangeIndex = state_.settings.RangeIndex;
    InsertRecord(state_.records, b_.Mode, b_.Level, rank, entry);
}

std::int32_t BattleRun::clock() const {
    // True in the phases Three, Two and One, when a Survival clock has not been set for this run
    // yet.
    const bool countingDown = b_.Phase != BattlePhase::Running && b_.Phase != BattlePhase::Idle;
    return b_.Mode == GameMode::Survival && countingDown ? b_.Limit : b_.Clock;
}

bool BattleRun::ranOut() const {
    // Contest counts up to its limit, while the other modes count down to 0.
    return b_.Mode == GameMode::Contest ? b_.Clock >= limits_.tenths : b_.Clock <= 0;
}

} // namespace sorobina
