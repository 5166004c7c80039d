#include "model/memory_schedule.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sorobina {

namespace {

// FSRS-6's published default weights w0..w20.
constexpr std::array<double, 21> W = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                      0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                      1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
constexpr double LeastStability = 0.001;
constexpr double MostStability = 36500;

// ts-fsrs rounds most of its steps to eight decimals (JavaScript's toFixed(8)): to the nearest,
// halves away from 0. The values stay far within 64 bits at that scale; a cast rounds faster
// than std::round, and a product is as near as a quotient would be, within an ulp.
double Round8(double value) {
    const double scaled = value * 1e8;
    return double(std::int64_t(scaled + std::copysign(0.5, scaled))) * 1e-8;
}

// x^y for x > 0: exp and log take less time than pow, as near as eight decimals need.
double Power(double x, double y) {
    return std::exp(y * std::log(x));
}

double Clamp(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

// f = 0.9^(−1/w20) − 1, so that R is 0.9 after S days.
const double Factor = Round8(std::exp(std::log(0.9) / -W[20]) - 1);

double Recall(double stability, std::int32_t days) {
    return Round8(Power(1 + Factor * std::max(days, 0) / stability, -W[20]));
}

double InitialDifficultyOf(Grade grade) {
    return Round8(W[4] - std::exp((int(grade) - 1) * W[5]) + 1);
}

// What the steps use of the weights that no state changes, worked out once.
struct Constants {
    std::array<double, 5> initialDifficulty{}; // by grade
    std::array<double, 5> sameDayGrowth{};     // by grade: e^(w17·(G − 3 + w18))
    std::array<double, 5> recallBonus{};       // by grade: w15 for Hard, w16 for Easy, else 1
    std::array<double, 5> difficultyDelta{};   // by grade: −w6·(G − 3)
    double recallGrowth = std::exp(W[8]);
    double revertedDifficulty = 0; // w7·D0(Easy), the part of the mean reversion that is fixed

    Constants() {
        for (Grade grade : {Grade::Again, Grade::Hard, Grade::Good, Grade::Easy}) {
            const std::size_t g = std::size_t(grade);
            initialDifficulty[g] = InitialDifficultyOf(grade);
            sameDayGrowth[g] = std::exp(W[17] * (int(grade) - 3 + W[18]));
            recallBonus[g] = grade == Grade::Hard ? W[15] : grade == Grade::Easy ? W[16] : 1;
            difficultyDelta[g] = -W[6] * (int(grade) - 3);
        }
        revertedDifficulty = W[7] * initialDifficulty[std::size_t(Grade::Easy)];
    }
};
const Constants Fixed;

double RecallStability(double d, double s, double r, Grade grade) {
    // One factor of the two, w15 and w16, of which at most one is not 1: the same product.
    return Round8(
        Clamp(s * (1 + Fixed.recallGrowth * (11 - d) * Power(s, -W[9]) *
                           (std::exp((1 - r) * W[10]) - 1) * Fixed.recallBonus[std::size_t(grade)]),
              LeastStability, MostStability));
}

double ForgetStability(double d, double s, double r) {
    return Round8(
        Clamp(W[11] * Power(d, -W[12]) * (Power(s + 1, W[13]) - 1) * std::exp((1 - r) * W[14]),
              LeastStability, MostStability));
}

double SameDayStability(double s, Grade grade) {
    const double growth = Power(s, -W[19]) * Fixed.sameDayGrowth[std::size_t(grade)];
    return Round8(Clamp(s * (grade >= Grade::Good ? std::max(growth, 1.0) : growth), LeastStability,
                        MostStability));
}

double NextDifficulty(double d, Grade grade) {
    const double delta = Fixed.difficultyDelta[std::size_t(grade)];
    const double next = d + Round8(delta * (10 - d) / 9);
    return Clamp(Round8(Fixed.revertedDifficulty + (1 - W[7]) * next), 1, 10);
}

} // namespace

double Retrievability(double stability, std::int32_t days) {
    return Recall(stability, days);
}

MemoryState NextMemory(const MemoryState& state, std::int32_t days, Grade grade) {
    if (!state.asked())
        return {std::max(W[std::size_t(grade) - 1], 0.1),
                Clamp(Fixed.initialDifficulty[std::size_t(grade)], 1, 10)};
    const double s = state.stability;
    const double d = state.difficulty;
    double stability = 0;
    if (days <= 0) {
        stability = SameDayStability(s, grade);
    } else {
        const double r = Recall(s, days);
        stability = grade == Grade::Again ? Clamp(Round8(s / std::exp(W[17] * W[18])),
                                                  LeastStability, ForgetStability(d, s, r))
                                          : RecallStability(d, s, r, grade);
    }
    return {stability, NextDifficulty(d, grade)};
}

} // namespace sorobina
