#pragma once
// The trial that a correction through the formula filled: once the controller has stored it, it
// is a step made by calculation, shown and paged to like one, although the correction set-up
// left its kind empty. Every window that launches corrections on the worker marks it so.

namespace app {

// Marks step `trial` (1..9) of `job` made (kind 1) and stores it, when `job` is the current work
// and the step's kind is still empty; anything else is left as it is.
void MarkCorrectedTrialMade(int job, int trial);

}  // namespace app
