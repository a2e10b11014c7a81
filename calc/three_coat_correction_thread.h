#pragma once
// The correction worker for three-coat colours (CoatType 4 and 5): one colorant more in
// the base coat's absorption group or in one group of the top coat, both coats optimised
// together; the top coat's additives are shared out so the top coat stays at 100
// percent, and the worker stores the corrected trial row as its history step itself.
//
// CalcStatus: 1 while running, then 0 done, -1 stopped, -2 failed (the user is told why).

#include <stop_token>

namespace calc {

// Runs one correction of core::CurrentWork to its end or to a stop. The launcher has run
// PrepareCalculation(1). `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void CorrectThreeCoatThread(std::stop_token stop, int threads = 0);

}  // namespace calc
