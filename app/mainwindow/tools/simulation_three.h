#pragma once
// "Simulation 3" of the edition windows: the appearance simulation (CZQSimulate4) on the shown
// candidate or trial of a work. The reference formulas are evaluated for it first, the window
// is moved out of sight while the dialog is open and put back after it, and on OK the shown
// formula is predicted again with its colour block and stored (a measured trial becomes a
// formula-set one). User-interface thread only.

#include "platform/ui/window.h"

namespace app {

// Runs it for `work` with its candidate or trial as CurrentHistoryStep and CurrentOutput show
// them; the dialog's answer.
int RunSimulationThree(platform::ui::Window window, int work);

}  // namespace app
