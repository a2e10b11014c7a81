#pragma once
// The correction worker for solid colours (CoatType 3): absorption colorants only, the
// first flop-control entry kept, no appearance terms, short optimisations, at most five
// outputs; it stores the corrected trial row as its history step itself.
//
// CalcStatus: 1 while running, then 0 done, -1 stopped, -2 failed (the user is told why).

#include <stop_token>

namespace calc {

// Runs one correction of core::CurrentWork to its end or to a stop. The launcher has run
// PrepareCalculation(1). `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void CorrectSolidThread(std::stop_token stop, int threads = 0);

}  // namespace calc
