#pragma once
// The correction by the weights actually added: the Re-Input dialog has stored the current
// trial row with what the colourist weighed, a fix mark per component and the quantity in
// the can. The worker rebuilds the formula the can now holds, corrects it by the job's
// correction settings (a fresh re-optimisation, an add-only correction of the batch, a
// scale-up, or the first batch's formula made safe for adding), writes it into the same
// trial row with its additions, prediction and colour differences, and stores the row as a
// history step. It evaluates no candidates and writes no outputs.
//
// The job and the row come from core::CalcProgressBlock (workIndex, trialIndex), which the
// launcher wrote; CurrentWork and CurrentHistoryStep are set to them for the run (the
// optimisers and the additions read those) and put back at every exit.
//
// CalcStatus: 1 while running, 0 done, -2 failed (after a message box through
// platform::prompt, or after the history file routine's own box), -1 when stopped. A failed
// or stopped run leaves the trial row, the history files and FinalDeLevel as they were.

#include <stop_token>

namespace calc {

// The texts of the failure messages.
inline constexpr const char* kWeightSettingWrong = "Weight Setting is Wrong!";
// A trial row that holds no colorant: nothing was weighed (entered with Re-Input) to correct.
inline constexpr const char* kNothingWeighed =
    "There is no weighed formula in this trial. Please enter it with Re-Input.";
inline constexpr const char* kTargetVolumeLarger =
    "Weight Setting is Wrong. Target Volume is Larger than Current Volume.";

// The total of candidate `i` (0 to 9) of the dual-condition scan around layer total T:
// candidate 0 is T itself, candidate i (1 to 9) is (1 - (5 - i) / 10) x T limited to 5..100.
double DualScanTotal(double t, int i);

// The worker body. `threads` sizes the evaluation pool of the dual-condition scan (0 the
// machine, 1 one thread); the result is the same for any number.
void CorrectByWeightThread(std::stop_token stop, int threads = 0);

}  // namespace calc
