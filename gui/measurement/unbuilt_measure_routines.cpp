#include "gui/measurement/unbuilt_measure_routines.h"

#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/common/not_built.h"
#include "gui/gonio/measure_var_dialog.h"

namespace gui::measurement {

int RunMeasureVarDialog() { return gonio::RunMeasureVarDialog(); }
int RunColorDifferenceViewer() { return colordiff::RunColourDifferenceViewer(); }
int RunSimulation3() { return NotBuilt("Simulation1", kSimulation3DialogId); }
int RunSimulation4() { return NotBuilt("Simulation2", kSimulation4DialogId); }
int RunMicroscopeImageViewer() { return NotBuilt("The microscope image viewer", 286); }

}  // namespace gui::measurement
