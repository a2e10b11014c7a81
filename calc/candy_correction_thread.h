#pragma once
// The correction worker for candy colours (CoatType 6 and 7): one colorant more in one
// group of the base layer or of the tinted top layer, both layers optimised together, an
// optional sweep of the base layer's total by the job's "Minimum DE* Optimize" and
// "Hiding Power Optimize" switches, the top layer shared out to 100 percent; the worker
// stores the corrected trial row as its history step itself.
//
// CalcStatus: 1 while running, then 0 done, -1 stopped, -2 failed (the user is told why).

#include <stop_token>

namespace calc {

// Runs one correction of core::CurrentWork to its end or to a stop. The launcher has run
// PrepareCalculation(1). `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void CorrectCandyThread(std::stop_token stop, int threads = 0);

}  // namespace calc
