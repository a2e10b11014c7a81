/*
 * Opens the dialogs of other subsystems for the standard window, each behind a plain function that
 * blocks until the dialog ends and returns its result. Openers that go through gui::NotBuilt pass
 * a display name and a dialog id instead of constructing a dialog.
 */
#include "app/standard/standard_dialogs.h"

#include "engine/recipe/job_fields.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/common/not_built.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/simulate_dialog.h"

namespace app {

// The five re-input openers share one display name, so only the dialog id tells them apart.
int RunReinput() { return gui::NotBuilt("The Re-Input dialog", kReinputDialogId); }
int RunReinputConvert() { return gui::NotBuilt("The Re-Input dialog", kReinputConvertDialogId); }
int RunReinputThree() { return gui::NotBuilt("The Re-Input dialog", kReinputThreeDialogId); }
int RunReinputCandy() { return gui::NotBuilt("The Re-Input dialog", kReinputCandyDialogId); }
int RunReinputSlots() { return gui::NotBuilt("The Re-Input dialog", kReinputSlotsDialogId); }
int RunWeighing() { return gui::NotBuilt("The weighing dialog", kWeighingDialogId); }
// The work holds the coat code simulated while the dialog runs (the launcher sees to it); a
// save inside the dialog writes the work's own.
int RunSimulateGraph(int own_coat_type) {
  return gui::simulation::RunSimulateGraph(engine::CurrentJob().CoatType, own_coat_type);
}
int RunSimulateManual() { return gui::simulation::RunSimulateManual(); }
int RunSimulateMrt() { return gui::NotBuilt("The simulation", kSimulateMrtDialogId); }
// The dialog object exists only during this call; the caller receives nothing from it but the
// DoModal result.
int RunCandidate() {
  gui::candidates::CZQCandidate dialog;
  return dialog.DoModal();
}
int RunDataConvert() { return gui::NotBuilt("The data conversion", kDataConvertDialogId); }
int RunTabletWindow() { return gui::NotBuilt("The tablet main window", kTabletWindowDialogId); }

}  // namespace app
