/*
 * Runs a practice session over one range, choosing each question from the pairs' records, which
 * its own answers keep changing. Start comes first; then NextQuestion and Right take turns, with
 * Tick and Wrong between them, and Finish ends the run. Each question adds an index into pairs_ to
 * asked_ and a flag to wrong_, so the two stay equally long. Count updates the record of the last
 * index, and the next Draw already sees the change.
 */
#include "model/practice.h"

#include "host/host.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace sorobina {

namespace {

constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

// The weight of a pair never answered right: twice the slowest median, at least this.
constexpr double LeastUnansweredWeight = 100;

// An index below count from one draw.
std::size_t Uniform(Host& host, std::size_t count) {
    const auto at = static_cast<std::size_t>(std::floor(double(host.randomDraw()) * double(count)));
    // Keeps a draw that reaches count inside the list; count must not be 0, or count - 1 would
    // wrap around.
    return std::min(at, count - 1);
}

} // namespace

std::vector<PracticePair> PracticePairs(const PairTable& table, std::uint8_t range) {
    std::vector<PracticePair> pairs;
    ForEachRangePair(range, [&](std::int16_t first, std::int16_t second) {
        pairs.push_back({first, second, table.pair(first, second)});
    });
    return pairs;
}

PracticeRun::PracticeRun(std::vector<PracticePair> pairs, std::uint8_t range)
    : pairs_(std::move(pairs)), range_(range) {
    for (const PracticePair& pair : pairs_) {
        knownBefore_.push_back(pair.record.Class() == PairClass::Known);
        // Starting from the largest lastAsking makes each asking of this run later than those
        // before it, which the choice of a known pair relies on.
        order_ = std::max(order_, pair.record.lastAsking);
    }
}

void PracticeRun::Start(QByteArray started) {
    log_.StartPractice(std::move(started), range_);
}

const PracticePair& PracticeRun::NextQuestion(Host& host) {
    const std::size_t pick = Draw(host);
    asked_.push_back(pick);
    wrong_.push_back(false);
    log_.Ask(pairs_[pick].first, pairs_[pick].second);
    asking_ = true;
    return pairs_[pick];
}

void PracticeRun::Tick() {
    log_.Tick();
}

void PracticeRun::Wrong() {
    if (!asking_)
        return;
    log_.Wrong();
    wrong_.back() = true;
}

void PracticeRun::Right() {
    if (!asking_)
        return;
    log_.Right();
    asking_ = false;
    ++answered_;
    Count(log_.rows().back());
}

std::vector<HistoryRow> PracticeRun::Finish() {
    const bool givenUp = asking_;
    asking_ = false;
    std::vector<HistoryRow> rows = log_.Finish(QuestionEnd::Abandoned);
    // An answered question was already counted by Right; counting the last row again would enter
    // it twice.
    if (givenUp)
        Count(rows.back());
    return rows;
}

void PracticeRun::Count(const HistoryRow& row) {
    if (IsAsking(row))
        pairs_[asked_.back()].record.Count(row, ++order_);
}

ClassCounts PracticeRun::Counts() const {
    ClassCounts counts;
    for (const PracticePair& pair : pairs_)
        counts.Add(pair.record.Class());
    return counts;
}

int PracticeRun::BecameKnown() const {
    int count = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        count += !knownBefore_[i] && pairs_[i].record.Class() == PairClass::Known;
    return count;
}

std::size_t PracticeRun::Draw(Host& host) const {
    const std::size_t question = asked_.size() + 1;
    const std::size_t previous = asked_.empty() ? None : asked_.back();
    // The index question - 3 is the question two places back: before question 5 it reads entry 2,
    // which is question 3.
    if (question >= 3 && wrong_[question - 3])
        return asked_[question - 3];
    // The test for 5 comes first, so question 20, divisible by both, takes a known pair.
    const PairClass wanted = question % 5 == 0   ? PairClass::Known
                             : question % 4 == 0 ? PairClass::New
                                                 : PairClass::NotYetKnown;
    for (PairClass kind : {wanted, PairClass::NotYetKnown, PairClass::New, PairClass::Known}) {
        if (const std::size_t pick = Pick(kind, previous, host); pick != None)
            return pick;
    }
    // The range's one pair.
    return previous;
}

std::size_t PracticeRun::Pick(PairClass kind, std::size_t previous, Host& host) const {
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (i != previous && pairs_[i].record.Class() == kind)
            members.push_back(i);
    }
    if (members.empty())
        return None;

    switch (kind) {
    case PairClass::Known:
        return *std::min_element(members.begin(), members.end(), [this](auto a, auto b) {
            return pairs_[a].record.lastAsking < pairs_[b].record.lastAsking;
        });
    case PairClass::New:
        return members[Uniform(host, members.size())];
    case PairClass::NotYetKnown:
        break;
    }

    // The slowest median is taken over the whole range, not only the members, so known pairs count
    // too.
    double slowest = 0;
    for (const PracticePair& pair : pairs_)
        slowest = std::max(slowest, pair.record.Median().value_or(0));
    // With a slowest median of 60 tenths, a pair never answered right weighs 120, or 180 if its
    // last asking was wrong; with 40 the floor makes these 100 and 150.
    std::vector<double> weights;
    double total = 0;
    for (std::size_t i : members) {
        const PairRecord& record = pairs_[i].record;
        // A median of 0 tenths still weighs something.
        double weight =
            std::max(1.0, record.Median().value_or(std::max(LeastUnansweredWeight, 2 * slowest)));
        if (record.lastWrong)
            weight *= 1.5;
        weights.push_back(weight);
        total += weight;
    }
    // Each member owns a stretch of total as long as its weight. With weights 100 and 50, a draw
    // of 0.8 gives 120: past the first, leaving 20, which falls in the second.
    double at = double(host.randomDraw()) * total;
    for (std::size_t k = 0; k < members.size(); ++k) {
        if (at < weights[k])
            return members[k];
        at -= weights[k];
    }
    // Reached only when rounding or a draw of 1 carries at past the last stretch.
    return members.back();
}

} // namespace sorobina
