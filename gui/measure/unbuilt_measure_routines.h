#pragma once
// Instrument routines and side dialogs that the measurement window reaches and that this
// build does not have yet. Each says so in a message box and answers as a failed or
// cancelled run would (-1, or IDCANCEL for a dialog), so the window stays as it was; the area
// that builds the routine replaces its line with the direct call.

#include <functional>

namespace gui::measure {

int RunMeasureVarDialog();                                                    // CMeasureVar "BRDF Measure"
int RunColorDifferenceViewer();                                               // CColorDiff "Color Difference"
int RunSimulation3();           // CZQSimulate3 "Simulation1"
int RunSimulation4();           // CZQSimulate4 "Simulation2"
int LaunchBrdfShader();         // "Shader"
int RunMicroscopeImageViewer(); // CZQImage3 "Detail"

// How the measurement windows run the dialogs above whose OK they act on: the stub above
// until the dialog is built; the area that builds one (or a test) installs its own runner.
struct SideDialogRunners {
  std::function<int()> simulation3 = RunSimulation3;
  std::function<int()> simulation4 = RunSimulation4;
  std::function<int()> color_difference = RunColorDifferenceViewer;
};
SideDialogRunners& MeasureSideDialogs();

}  // namespace gui::measure
