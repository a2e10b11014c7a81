#pragma once
// The correction worker for two-coat colours and every coat type without a worker of its
// own (not solid 3, three-coat 4 and 5, candy 6 and 7; slot formulas are refused): the
// base formula re-optimised as it is and with one more colorant of each class, the best
// twenty re-optimised again and left in the OutputTable, the best in the trial row. The
// main window stores the outputs and the history step afterwards.
//
// CalcStatus: 1 while running, then 0 done, -1 stopped, -2 failed (the user is told why).

#include <stop_token>

namespace calc {

// Runs one correction of core::CurrentWork to its end or to a stop. The launcher has run
// PrepareCalculation(1). `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void CorrectTwoCoatThread(std::stop_token stop, int threads = 0);

}  // namespace calc
