#include "gui/measurement/unbuilt_measure_routines.h"

#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/common/not_built.h"
#include "gui/images/topography_dialog.h"

namespace gui::measurement {

int RunMeasureVarDialog() { return NotBuilt("The BRDF Measure dialog", kMeasureVarDialogId); }
int RunColorDifferenceViewer() { return colordiff::RunColourDifferenceViewer(); }
int RunSimulation3() { return NotBuilt("Simulation1", kSimulation3DialogId); }
int RunSimulation4() { return NotBuilt("Simulation2", kSimulation4DialogId); }
int RunMicroscopeImageViewer() { return images::topography::RunTopographyViewer(); }

}  // namespace gui::measurement
