/*
 * Keeps a practice run going: it draws a pair for each question, logs the answers, and folds every
 * finished question into that pair's record at once, so the next draw works from the changed
 * state. NextQuestion stores an index into pairs_, and Right, or Finish for a question given up,
 * passes the logged row to Count. asked_ and wrong_ grow together, one entry a question, and steer
 * the draws that follow. What the constructor notes of each pair is the baseline for BecameKnown
 * and Reviewed.
 */
#include "model/practice.h"

#include "host/host.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace sorobina {

namespace {

// No index can reach this value, so it stands for both no previous question and no pair found.
constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

// The weight of a pair never answered right: twice the slowest median, at least this.
constexpr double LeastUnansweredWeight = 100;

// An index below count from one draw.
std::size_t Uniform(Host& host, std::size_t count) {
    // A draw of 0.5 over 3 gives floor(1.5) = 1. The min covers a product that comes out at count
    // itself; count must not be 0, or count - 1 wraps round.
    const auto at = static_cast<std::size_t>(std::floor(double(host.randomDraw()) * double(count)));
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

PracticeRun::PracticeRun(std::vector<PracticePair> pairs, std::uint8_t range, std::int32_t today)
    : pairs_(std::move(pairs)), range_(range), today_(today) {
    for (const PracticePair& pair : pairs_) {
        before_.push_back(pair.record.Class(today_));
        askedBefore_.push_back(pair.record.asked);
        // Askings of this run must rank after all of the history's: with a highest lastAsking of
        // 120, the first one here becomes 121.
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
    // Before the first question wrong_ is empty, so back() would have nothing to return.
    if (!asking_)
        return;
    log_.Wrong();
    wrong_.back() = true;
}

void PracticeRun::Right() {
    if (!asking_)
        return;
    log_.Right();
    // Cleared so that neither a second Right nor Finish counts this question again.
    asking_ = false;
    ++answered_;
    Count(log_.rows().back());
}

std::vector<HistoryRow> PracticeRun::Finish() {
    // Read before the flag is cleared: only an open question still has a row to count, as Right
    // has counted the others.
    const bool givenUp = asking_;
    asking_ = false;
    std::vector<HistoryRow> rows = log_.Finish(QuestionEnd::Abandoned);
    if (givenUp)
        Count(rows.back());
    return rows;
}

void PracticeRun::Count(const HistoryRow& row) {
    // Runs even for a row that is no asking, since its tenths move the clock on for the rows after
    // it.
    const std::int32_t day = days_.Next(row.started, row.tenths);
    if (IsAsking(row))
        pairs_[asked_.back()].record.Count(row, ++order_, day);
}

ClassCounts PracticeRun::Counts() const {
    ClassCounts counts;
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        counts.Add(ClassOf(i));
    return counts;
}

int PracticeRun::BecameKnown() const {
    int count = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        count += before_[i] != PairClass::Known && ClassOf(i) == PairClass::Known;
    return count;
}

int PracticeRun::Reviewed() const {
    int count = 0;
    // A pair adds one however often it was asked, and whatever class it ends in.
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        count += before_[i] == PairClass::Due && pairs_[i].record.asked > askedBefore_[i];
    return count;
}

std::size_t PracticeRun::Draw(Host& host) const {
    const std::size_t question = asked_.size() + 1;
    const std::size_t previous = asked_.empty() ? None : asked_.back();
    // question counts from 1 and wrong_ from 0, so question 5 looks at index 2, the third
    // question.
    if (question >= 3 && wrong_[question - 3])
        return asked_[question - 3];
    // Review is tested first, so question 20, a multiple of both 5 and 4, is a review.
    const Place wanted = question % 5 == 0   ? Place::Review
                         : question % 4 == 0 ? Place::Fresh
                                             : Place::Learn;
    // Together these places cover all four classes, so with two or more pairs one of them finds a
    // pair other than previous.
    for (Place place : {wanted, Place::Learn, Place::Fresh, Place::Refresh}) {
        if (const std::size_t pick = Pick(place, previous, host); pick != None)
            return pick;
    }
    // The range's one pair.
    return previous;
}

std::size_t PracticeRun::Pick(Place place, std::size_t previous, Host& host) const {
    switch (place) {
    case Place::Review:
        if (const std::size_t due = LowestRecall(PairClass::Due, previous); due != None)
            return due;
        return LowestRecall(PairClass::Known, previous);
    case Place::Refresh:
        return LowestRecall(PairClass::Known, previous);
    case Place::Learn:
        return Weighted(previous, host);
    case Place::Fresh:
        break;
    }
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (i != previous && ClassOf(i) == PairClass::New)
            members.push_back(i);
    }
    return members.empty() ? None : members[Uniform(host, members.size())];
}

std::size_t PracticeRun::LowestRecall(PairClass kind, std::size_t previous) const {
    std::size_t lowest = None;
    // Means nothing until lowest is set, which is why the test below checks for None first.
    double lowestRecall = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (i == previous || ClassOf(i) != kind)
            continue;
        const double recall = pairs_[i].record.Recall(today_);
        // Ties go to the one asked longest ago, then to the first in the map's order.
        if (lowest == None || recall < lowestRecall ||
            (recall == lowestRecall &&
             pairs_[i].record.lastAsking < pairs_[lowest].record.lastAsking)) {
            lowest = i;
            lowestRecall = recall;
        }
    }
    return lowest;
}

std::size_t PracticeRun::Weighted(std::size_t previous, Host& host) const {
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const PairClass kind = ClassOf(i);
        if (i != previous && (kind == PairClass::NotYetKnown || kind == PairClass::Due))
            members.push_back(i);
    }
    // Returns before the random draw, so a failed try uses up none of the host's numbers.
    if (members.empty())
        return None;

    // Taken over the whole range, known pairs and the previous one included, not just the members.
    double slowest = 0;
    for (const PracticePair& pair : pairs_)
        slowest = std::max(slowest, pair.record.Median().value_or(0));
    std::vector<double> weights;
    double total = 0;
    for (std::size_t i : members) {
        // With a slowest median of 80 an unanswered pair weighs 160, or 240 after a wrong last
        // asking; with 40 the floor of 100 applies.
        const PairRecord& record = pairs_[i].record;
        // A median of 0 tenths still weighs something.
        double weight =
            std::max(1.0, record.Median().value_or(std::max(LeastUnansweredWeight, 2 * slowest)));
        if (record.lastWrong)
            weight *= 1.5;
        weights.push_back(weight);
        total += weight;
    }
    // Weights 100 and 50 with a draw of 0.8 give 120: past the first, 20 is left, which is below
    // 50, so the second is taken.
    double at = double(host.randomDraw()) * total;
    for (std::size_t k = 0; k < members.size(); ++k) {
        if (at < weights[k])
            return members[k];
        at -= weights[k];
    }
    // Reached when rounding leaves at no lower than the last weight.
    return members.back();
}

} // namespace sorobina
