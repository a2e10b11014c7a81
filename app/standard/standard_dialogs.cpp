#include "app/standard/standard_dialogs.h"

#include "gui/candidates/candidate_dialog.h"
#include "gui/common/not_built.h"
#include "gui/database/data_convert_dialog.h"
#include "gui/reinput/reinput_dialog.h"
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
