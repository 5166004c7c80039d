#pragma once

#include "model/battle_log.h"
#include "model/history_summary.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace sorobina {

class Host;

inline constexpr int PracticeQuestions = 20;
// After a wrong answer the right one shows this long, in tenths, before the question returns.
inline constexpr int PracticeShowTenths = 15;

// A pair of a practice run's range, with what the history and the run so far say of it.
struct PracticePair {
    std::int16_t first = 0;
    std::int16_t second = 0;
    PairRecord record;
};

// The pairs of a range that a battle can ask, as the history's table tells them.
std::vector<PracticePair> PracticePairs(const PairTable& table, std::uint8_t range);

// A practice run of the history screen: 20 questions on one range, mostly on pairs not yet
// known or due, with a review at questions 5, 10, 15 and 20 (the due pair with the lowest
// recall today, else the known one with the lowest; ties: the one asked longest ago, then the
// map's order) and a new pair at questions 4, 8, 12 and 16. A pair not yet known or due is drawn
// with the weight of its median tenths; one never answered right weighs twice the range's
// slowest median, at least 100 tenths; a wrong last asking adds half again. A pair answered
// wrong comes back two questions later, before the rule of that place; no pair comes twice in
// a row. A place whose kind of pair is missing takes one not yet known or due, then a new one,
// then a known one. Each answer counts at once, so a pair can become known within the run.
class PracticeRun {
public:
    // pairs: at least one, those of range; today: the local day, as DayNumber gives it.
    PracticeRun(std::vector<PracticePair> pairs, std::uint8_t range, std::int32_t today);

    // The run starts as HistoryTimeStamp gives it.
    void Start(QByteArray started);
    // Draws the next question through the host's random source and puts it on screen.
    const PracticePair& NextQuestion(Host& host);
    // One tenth of the clock, spent on the question on screen.
    void Tick();
    void Wrong();
    void Right();
    // The rows of the run, the question still on screen given up; the run is over after.
    std::vector<HistoryRow> Finish();

    // The number of the question on screen, from 1; 0 before the first.
    int question() const { return static_cast<int>(asked_.size()); }
    const PracticePair& current() const { return pairs_[asked_.back()]; }
    std::int32_t tenths() const { return log_.tenths(); }
    // Questions answered right.
    int answered() const { return answered_; }
    bool complete() const { return answered_ >= PracticeQuestions; }

    const std::vector<PracticePair>& pairs() const { return pairs_; }
    std::int32_t today() const { return today_; }
    ClassCounts Counts() const;
    // Pairs known now that were not known when the run began.
    int BecameKnown() const;
    // Pairs due when the run began that it asked.
    int Reviewed() const;

private:
    // What a place of the run asks for.
    enum class Place : std::uint8_t {
        Review,  // due, else known: the lowest recall
        Learn,   // not yet known or due, weighted
        Fresh,   // new
        Refresh, // known: the lowest recall
    };
    std::size_t Draw(Host& host) const;
    std::size_t Pick(Place place, std::size_t previous, Host& host) const;
    std::size_t LowestRecall(PairClass kind, std::size_t previous) const;
    std::size_t Weighted(std::size_t previous, Host& host) const;
    PairClass ClassOf(std::size_t pair) const { return pairs_[pair].record.Class(today_); }
    void Count(const HistoryRow& row);

    std::vector<PracticePair> pairs_;
    std::vector<PairClass> before_;
    std::vector<std::int32_t> askedBefore_;
    std::uint8_t range_;
    std::int32_t today_;
    AskingDays days_;
    BattleLog log_;
    // The order of the last asking: the history's askings, then this run's.
    std::int64_t order_ = 0;
    // The pair of each question so far, and whether it had a wrong answer.
    std::vector<std::size_t> asked_;
    std::vector<bool> wrong_;
    bool asking_ = false;
    int answered_ = 0;
};

} // namespace sorobina
