/*
 * Forwards five entry points of the measurement window to the areas that implement them and
 * returns each result unchanged. RunSimulation4 goes to RunSimulateAppearance, and
 * RunMicroscopeImageViewer to the topography viewer.
 */
#include "gui/measurement/unbuilt_measure_routines.h"

#include "gui/appearance/simulation_dialog.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/gonio/measure_var_dialog.h"
#include "gui/images/topography_dialog.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"

namespace gui::measurement {

int RunMeasureVarDialog() { return gonio::RunMeasureVarDialog(); }
int RunColorDifferenceViewer() { return colordiff::RunColourDifferenceViewer(); }
int RunSimulation3() { return appear::RunSimulation3(); }
int RunSimulation4() { return simulation::RunSimulateAppearance(); }
int RunMicroscopeImageViewer() { return images::topography::RunTopographyViewer(); }

}  // namespace gui::measurement
