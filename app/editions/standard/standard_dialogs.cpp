/*
 * Forwards the requests for modal dialogs to the subsystems that implement them and hands each int
 * result back unchanged, so a caller sees the dialog's own answer. Most functions are plain calls
 * without arguments. The graph simulation also passes on the coat code of the current job, and the
 * candidate dialog is constructed here.
 */
#include "app/editions/standard/standard_dialogs.h"

#include "app/editions/tablet/tablet_window.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/common/not_built.h"
#include "gui/database/data_convert_dialog.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/simulate_dialog.h"
#include "gui/simulation/thickness/thickness_dialog.h"
#include "gui/weighing/weighing_dialog.h"

namespace app {

int RunReinput() { return gui::reinput::RunReinput(); }
int RunReinputConvert() { return gui::reinput::RunReinputConvert(); }
int RunReinputThree() { return gui::reinput::RunReinputThree(); }
int RunReinputCandy() { return gui::reinput::RunReinputCandy(); }
int RunReinputSlots() { return gui::reinput::RunReinputSlots(); }
int RunWeighing() { return gui::weighing::RunWeighing(); }
// The work holds the coat code simulated while the dialog runs (the launcher sees to it); a
// save inside the dialog writes the work's own.
int RunSimulateGraph(int own_coat_type) {
  // The coat code is read from the current job at the moment of the call, so the job must already
  // hold the code to simulate.
  return gui::simulation::RunSimulateGraph(engine::CurrentJob().CoatType, own_coat_type);
}
int RunSimulateManual() { return gui::simulation::RunSimulateManual(); }
int RunSimulateMrt() { return gui::simulation::thickness::RunSimulateMrt(); }
int RunCandidate() {
  gui::candidates::CZQCandidate dialog;
  return dialog.DoModal();
}
int RunDataConvert() { return gui::db::RunDataConvert(); }
int RunTabletWindow() { return RunTabletMainWindow(); }

}  // namespace app
