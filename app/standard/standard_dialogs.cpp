#include "app/standard/standard_dialogs.h"

#include "gui/candidates/candidate_dialog.h"
#include "gui/common/not_built.h"
#include "gui/database/data_convert_dialog.h"
#include "gui/simulation/simulate_dialog.h"
#include "gui/simulation/thickness/thickness_dialog.h"

namespace app {

int RunReinput() { return gui::NotBuilt("The Re-Input dialog", kReinputDialogId); }
int RunReinputConvert() { return gui::NotBuilt("The Re-Input dialog", kReinputConvertDialogId); }
int RunReinputThree() { return gui::NotBuilt("The Re-Input dialog", kReinputThreeDialogId); }
int RunReinputCandy() { return gui::NotBuilt("The Re-Input dialog", kReinputCandyDialogId); }
int RunReinputSlots() { return gui::NotBuilt("The Re-Input dialog", kReinputSlotsDialogId); }
int RunWeighing() { return gui::NotBuilt("The weighing dialog", kWeighingDialogId); }
int RunSimulateGraph() { return gui::NotBuilt("The simulation", kSimulateGraphDialogId); }
int RunSimulateManual() { return gui::simulation::RunSimulateManual(); }
int RunSimulateMrt() { return gui::simulation::thickness::RunSimulateMrt(); }
int RunCandidate() {
  gui::candidates::CZQCandidate dialog;
  return dialog.DoModal();
}
int RunDataConvert() { return gui::db::RunDataConvert(); }
int RunTabletWindow() { return gui::NotBuilt("The tablet main window", kTabletWindowDialogId); }

}  // namespace app
