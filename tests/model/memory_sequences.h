/*
 * Pairs the input of a memory calculation with the numbers it must give, as a table that several
 * programs can include. Days and grade are the input of a step; stability, difficulty and
 * retrievability are its expected outcome. A sequence starts from a fresh MemoryState and has to
 * be fed in order, since each step builds on the state that the one before left. The table is an
 * inline constant, so all files that include it share one copy.
 */
#pragma once

#include "model/memory_schedule.h"

#include <cstdint>
#include <vector>

namespace sorobina {

// One asking of a sequence: the days since the one before, its grade, and what ts-fsrs 5.2.3
// (generatorParameters({enable_fuzz: false, enable_short_term: true}), next_state) gave after
// it: S and D, and R, the recall the state before had on the asking's day (0 for the first).
struct MemoryStep {
    // 0 stands both for a first asking and for another one on the same day, so a reader has to
    // tell the first by its place in the sequence or by MemoryState::asked(), not by this number.
    std::int32_t days = 0;
    Grade grade = Grade::Good;
    // In days: recall stands at 0.9 once this many have passed. After 2.3065, one day leaves
    // 0.9468, still above that mark.
    double stability = 0;
    // A Good lowers it slightly, as from 2.1181 to 2.1112, and an Again raises it a lot, as from 1
    // to 7.027.
    double difficulty = 0;
    // Worked out from the stability of the step before, not from the one in this row: in "next
    // day", 0.9468 belongs to 2.3065 after 1 day. A repeat on the same day gives 1, as no time has
    // passed.
    double retrievability = 0;
};

// The steps belong to one item from its first asking on; moving or dropping one makes the values
// of all later rows wrong.
struct MemorySequence {
    // Printed as the first of tab-separated columns, so it must hold no tab or line break.
    const char* name;
    std::vector<MemoryStep> steps;
};

// The sequences that tst_memory_schedule checks against the values ts-fsrs 5.2.3 printed, and
// that fsrs_oracle.sh runs through ts-fsrs itself.
inline const std::vector<MemorySequence> MemorySequences = {
    {"same day",
     {
         {0, Grade::Good, 2.3065, 2.11810397, 0},
         {0, Grade::Good, 2.3065, 2.11121424, 1},
     }},
    {"next day",
     {
         {0, Grade::Good, 2.3065, 2.11810397, 0},
         {1, Grade::Good, 7.31530068, 2.11121424, 0.9468475},
     }},
    {"a week",
     {
         {0, Grade::Good, 2.3065, 2.11810397, 0},
         {1, Grade::Good, 7.31530068, 2.11121424, 0.9468475},
         {7, Grade::Good, 31.67922703, 2.1043314, 0.90299816},
     }},
    {"a month",
     {
         {0, Grade::Good, 2.3065, 2.11810397, 0},
         {1, Grade::Good, 7.31530068, 2.11121424, 0.9468475},
         {30, Grade::Good, 65.48141973, 2.1043314, 0.77973356},
     }},
    {"a miss after a long stability",
     {
         {0, Grade::Easy, 8.2956, 1, 0},
         {8, Grade::Good, 38.90515015, 1, 0.9024733},
         {20, Grade::Good, 107.29009805, 1, 0.93900917},
         {60, Grade::Good, 277.78562084, 1, 0.93481766},
         {150, Grade::Again, 5.58979004, 7.02698957, 0.93658688},
         {0, Grade::Good, 5.58979004, 7.01519095, 1},
         {1, Grade::Good, 7.74085666, 7.00340413, 0.97539026},
     }},
    {"Hard then Good",
     {
         {0, Grade::Hard, 1.2931, 5.11217071, 0},
         {1, Grade::Good, 4.54602939, 5.10228691, 0.91666972},
         {3, Grade::Good, 12.7710096, 5.09241299, 0.92595101},
     }},
    {"Easy first",
     {
         {0, Grade::Easy, 8.2956, 1, 0},
         {9, Grade::Easy, 70.63155138, 1, 0.89430378},
     }},
    {"a long run of Good",
     {
         {0, Grade::Good, 2.3065, 2.11810397, 0},
         {1, Grade::Good, 7.31530068, 2.11121424, 0.9468475},
         {3, Grade::Good, 19.83347414, 2.1043314, 0.94922588},
         {7, Grade::Good, 45.14546916, 2.09745544, 0.95521502},
         {16, Grade::Good, 95.60224889, 2.09058635, 0.95505729},
         {35, Grade::Good, 192.63514938, 2.08372413, 0.95381081},
         {80, Grade::Good, 386.42686783, 2.07686878, 0.94869546},
         {180, Grade::Good, 767.71676439, 2.07002028, 0.94364917},
         {400, Grade::Good, 1508.98731239, 2.06317863, 0.93835447},
         {900, Grade::Good, 2961.40459874, 2.05634382, 0.93146806},
     }},
    {"Good all on one day",
     {
         {0, Grade::Good, 2.3065, 2.11810397, 0},
         {0, Grade::Good, 2.3065, 2.11121424, 1},
         {0, Grade::Good, 2.3065, 2.1043314, 1},
         {0, Grade::Good, 2.3065, 2.09745544, 1},
         {0, Grade::Good, 2.3065, 2.09058635, 1},
     }},
    {"Again first",
     {
         {0, Grade::Again, 0.212, 6.4133, 0},
         {0, Grade::Again, 0.08335672, 8.80630447, 1},
         {0, Grade::Good, 0.10314065, 8.79272653, 1},
         {1, Grade::Good, 0.69525471, 8.77916217, 0.69582665},
     }},
    {"late after a short stability",
     {
         {0, Grade::Good, 2.3065, 2.11810397, 0},
         {1, Grade::Good, 7.31530068, 2.11121424, 0.9468475},
         {200, Grade::Good, 121.49126573, 2.1043314, 0.59885538},
     }},
    {"Hard and Again",
     {
         {0, Grade::Hard, 1.2931, 5.11217071, 0},
         {0, Grade::Hard, 0.77654945, 6.74045952, 1},
         {2, Grade::Hard, 2.81250452, 7.8213935, 0.82343699},
         {5, Grade::Again, 0.69913609, 9.26913523, 0.85591295},
         {1, Grade::Easy, 2.35504641, 9.01014265, 0.87359342},
     }},
};

} // namespace sorobina
