#pragma once
// The measurement of a work's target or shown trial from a main window: the sample put into the
// measurement result, the window's measurement dialog run, and on OK the reading taken back
// into the work and stored. What the windows do around it (names, pictures, buttons, repaints)
// stays with them. User-interface thread only.

#include <functional>

namespace app {

// The measured target of `work`: with the work's correction type 2 (Initial Formula) the
// reading is trial 0 as well; with `recompute_steps` every stored step's differences follow
// under D65 and the 10-degree observer, up to the first empty step. The reading's name goes to
// `measured`. False, with nothing changed, when the dialog was not answered OK.
bool MeasureWorkTarget(int work, const std::function<int()>& run_dialog, bool recompute_steps, char (&measured)[64]);

enum class TrialMeasure {
  kCancelled,
  kTaken,              // into the shown step
  kTakenAsFirstBatch,  // the candidate view's reading became step 0
};
// The shown trial of `work` (or, in the candidate view, the shown candidate as trial 0; an empty
// step 0 takes the candidate's formula) measured, its differences under the current illuminant
// and observer, marked measured and stored with the target.
TrialMeasure MeasureShownTrial(int work, const std::function<int()>& run_dialog);

// The substrate of `work` measured again: put into the result without image data or name; on OK
// the reading's spectra become the work's substrate and the work is stored. False, with nothing
// changed, otherwise.
bool MeasureWorkSubstrate(int work, const std::function<int()>& run_dialog);

}  // namespace app
