#pragma once
// The correction worker for slot formulas (coat types 108, 109 and 200 to 205): the
// trial's formula tried with one more colorant of each of the eight groups (four classes
// in each of the base and top layers), every try re-optimised with the slot optimisers,
// the best twenty re-optimised again and left in the OutputTable, the best one's
// prediction (not its formula) in the trial row. The main window or the compact
// simulation dialog stores the outputs and the history step afterwards.
//
// CalcStatus: 1 while running, then 0 done, -1 stopped, -2 failed (the user is told why:
// nothing to try, no add-only correction for any try, not prepared). A stopped or failed
// run leaves the OutputTable and the trial row as they were. CalcStage is 6 from the final
// stage on.

#include <cstdint>
#include <stop_token>

namespace calc {

// The top-layer additive rule of the final stage. `base_ids`/`base_amounts` are the base
// formula's additives 5 to 9, `working` the working formula's (rewritten); the kind-5
// additives (FfLayerRole 5) keep their base amounts and the others share what the working
// additives hold beyond them, in proportion to their base amounts. When the working
// additives hold less than the kind-5 ones, the others get 0 and every top-layer colorant
// (`top_amounts`, `top_count` of them) is scaled by (100 - kind-5 sum) / (100 - working
// sum). A divisor of 0 leaves what it would divide as it is (the others' share is then 0).
void ShareSlotTopAdditives(const std::int16_t base_ids[5], const float base_amounts[5], float working[5],
                           double* const top_amounts[], int top_count);

// Runs one correction of core::CurrentWork to its end or to a stop. The launcher has run
// PrepareCalculation(1). `threads` sizes the evaluation pool (0 the machine, 1 one thread);
// the outputs are the same for any number.
void CorrectMultiLayerThread(std::stop_token stop, int threads = 0);

}  // namespace calc
