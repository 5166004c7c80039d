// Prints the game's memory state after each asking of the sequences in memory_sequences.h, a
// line each: sequence, days, grade, R (- for the first asking), S and D, tab-separated, for
// fsrs_oracle.js to hold against ts-fsrs.
#include "memory_sequences.h"
#include "model/memory_schedule.h"

#include <cstdio>

using namespace sorobina;

int main() {
    for (const MemorySequence& sequence : MemorySequences) {
        MemoryState state;
        for (const MemoryStep& step : sequence.steps) {
            std::printf("%s\t%d\t%d\t", sequence.name, step.days, int(step.grade));
            if (state.asked())
                std::printf("%.17g", Retrievability(state.stability, step.days));
            else
                std::printf("-");
            state = NextMemory(state, step.days, step.grade);
            std::printf("\t%.17g\t%.17g\n", state.stability, state.difficulty);
        }
    }
    return 0;
}
