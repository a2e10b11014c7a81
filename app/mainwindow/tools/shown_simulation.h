#pragma once
// The simulation buttons of the edition windows on the shown candidate or trial of a work:
// the reference formulas are evaluated first, the dialog runs (Simulation 3, the appearance
// simulation CZQSimulate4, with the window moved out of sight and put back after it), and on OK
// the shown formula is predicted again with its colour block and stored (a measured trial
// becomes a formula-set one). User-interface thread only.

#include <functional>

#include "platform/ui/window.h"

namespace app {

// Runs it for `work` with its candidate or trial as CurrentHistoryStep and CurrentOutput show
// them; the dialog's answer.
int RunSimulationThree(platform::ui::Window window, int work);

// The same with another simulation dialog, `run` (its answer), the window left in place
// unless `hide_window`: the graph simulation (CZQSimulate2) and the manual one (CZQSimulate).
int RunShownSimulation(platform::ui::Window window, int work, const std::function<int()>& run, bool hide_window);

// What an edition's simulation or formula-edit button does around its dialog.
struct ShownSimulationPolicy {
  bool hide_window = false;
  // A shown candidate is simulated in its own coat type while the dialog is open.
  bool candidate_coat_type = false;
  bool evaluate = true;  // the reference formulas first
  // The references' image bands and texture are evaluated too, the re-prediction predicts the
  // record's image bands and texture, a measured trial only becomes a formula-set one (a
  // prepared one stays as it is), and the outputs are written with their first image only.
  bool appearance = false;
  bool repredict = true;  // false: the edited formula is stored as the dialog left it
  // A trial's batch amount becomes the work's amount and the work is stored with the step.
  bool step_amount_to_work = false;
  // The reference evaluation's kind while no trial is measured (database references; 5 adds
  // the shown candidate's own entry).
  int untried_evaluation_kind = 1;
  // The texture weighing follows the target's sparkle grade at 15 degrees, and with it the
  // re-prediction gives the record its texture values too.
  bool texture_from_target = false;
  // The outputs are written with their first image only.
  bool outputs_first_image = false;
  // While the job weighs image values (TextureKind 1 or 2) the re-prediction gives the record
  // its image bands too.
  bool image_bands = false;
  // Only a measured trial becomes a formula-set one; an opened one keeps its kind.
  bool measured_trial_only = false;
  // The re-prediction replaces only the instrument's geometries and bands of the shown spectra.
  bool measured_part_only = false;
};
int RunShownSimulation(platform::ui::Window window, int work, const std::function<int()>& run,
                       const ShownSimulationPolicy& policy);

// What the dialog's OK leaves for `work`: the shown trial or candidate predicted again as the
// policy says (`texture` and `image_bands` as the policy gave them for the TextureKind the
// dialog opened with) and its file written.
void StoreShownSimulation(int work, const ShownSimulationPolicy& policy, bool texture = false,
                          bool image_bands = false);

}  // namespace app
