#pragma once

#include "model/history_file.h"

#include <cstdint>

namespace sorobina {

// How well an asking went, as FSRS grades a review.
enum class Grade : std::uint8_t { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// Answered right at the first try within these tenths: Good, and Easy within EasyTenths.
inline constexpr std::int32_t GoodTenths = 30;
inline constexpr std::int32_t EasyTenths = 15;

// The grade of an asking row (IsAsking): Again for a wrong answer or a Survival question whose
// time ran out, otherwise by its tenths.
inline Grade GradeOf(const HistoryRow& row) {
    if (row.wrong > 0 || row.end != QuestionEnd::Right)
        return Grade::Again;
    if (row.tenths > GoodTenths)
        return Grade::Hard;
    return row.tenths > EasyTenths ? Grade::Good : Grade::Easy;
}

// What FSRS-6 holds of a pair's memory: its stability in days (the days until recall falls to
// 90%) and its difficulty, 1 to 10. Both 0 before the first asking.
struct MemoryState {
    double stability = 0;
    double difficulty = 0;

    bool asked() const { return stability != 0 || difficulty != 0; }

    friend bool operator==(const MemoryState&, const MemoryState&) = default;
};

// The state after an asking graded grade, days whole calendar days after the asking before
// (0: on the same day; fewer, a clock set back, count as 0). FSRS-6 with its default weights and
// its same-day rule, as ts-fsrs 5.2.3 steps it (next_state, without fuzz), down to its rounding to
// eight decimals.
MemoryState NextMemory(const MemoryState& state, std::int32_t days, Grade grade);

// The probability of recall days after an asking that left stability (> 0): (1 + f·days/S)^(−w20),
// fewer than 0 days counting as 0.
double Retrievability(double stability, std::int32_t days);

} // namespace sorobina
