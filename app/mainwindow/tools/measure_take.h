#pragma once
// The measurement of a work's target or shown trial from a main window: the sample put into the
// measurement result, the window's measurement dialog run, and on OK the reading taken back
// into the work and stored. What the windows do around it (names, pictures, buttons, repaints)
// stays with them. User-interface thread only.

#include <functional>
#include <string>
#include <string_view>

namespace app {

// The measurement window the installation uses (the Marrett window for DeltaEVariant 20);
// its result, IDOK or IDCANCEL.
int RunMeasurementDialog();

// The measured target of `work`: with the work's correction type 2 (Initial Formula) and
// `initial_formula_trial` the reading is trial 0 as well; with `recompute_steps` every stored step's differences follow
// under D65 and the 10-degree observer, up to the first empty step (with `past_empty_steps`
// every step that holds a reading). The reading's name goes to `measured`. False, with nothing
// changed, when the dialog was not answered OK.
bool MeasureWorkTarget(int work, const std::function<int()>& run_dialog, bool recompute_steps, char (&measured)[64],
                       bool past_empty_steps = false, bool initial_formula_trial = true);

// The substrate of `work` measured: put into the measurement result without image data, and
// on OK the reading's spectra taken as the work's substrate and stored with the target. False,
// with nothing changed, when the dialog was not answered OK.
bool MeasureWorkSubstrate(int work, const std::function<int()>& run_dialog);

enum class TrialMeasure {
  kCancelled,
  kTaken,              // into the shown step
  kTakenAsFirstBatch,  // the candidate view's reading became step 0
};
// Where the editions differ when a trial is made from the shown candidate.
struct TrialMeasurePolicy {
  // The candidate's coat type is taken only by a work whose own is -1 (any step 0), rather
  // than by any work whose empty step 0 takes the candidate's formula.
  bool coat_type_only_when_unset = false;
  // Step 0's batch amount becomes the work's amount.
  bool first_batch_amount_from_work = false;
  // Only a step 0 that takes the candidate's formula takes the work's amount as well, as the
  // weight the batch starts from and ends with.
  bool copied_first_batch_amount_from_work = false;
  // The name put into the measurement result with the sample (its sample-image base path).
  std::string_view sample_name;
};

// The shown trial of `work` (or, in the candidate view, the shown candidate as trial 0; an empty
// step 0 takes the candidate's formula) measured, its differences under the current illuminant
// and observer, marked measured and stored with the target.
TrialMeasure MeasureShownTrial(int work, const std::function<int()>& run_dialog, const TrialMeasurePolicy& policy = {});

// The sample-image base path of what MeasureShownTrial measures: the shown step's, or in the
// candidate view the shown candidate's.
std::string ShownSamplePicturePath(int work);

}  // namespace app
