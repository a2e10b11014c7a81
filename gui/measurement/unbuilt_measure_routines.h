#pragma once
// Instrument routines and side dialogs that the measurement window reaches and that this
// build does not have yet. Each says so in a message box and answers as a failed or
// cancelled run would (-1, or IDCANCEL for a dialog), so the window stays as it was; the area
// that builds the routine replaces its line with the direct call.

namespace gui::measurement {

inline constexpr int kMeasureVarDialogId = 212;       // CMeasureVar "BRDF Measure"
inline constexpr int kSimulation3DialogId = 149;      // CZQSimulate3 "Simulation1"
inline constexpr int kSimulation4DialogId = 178;      // CZQSimulate4 "Simulation2"
inline constexpr int kColorDifferenceDialogId = 158;  // CColorDiff "Color Difference"

int RunMeasureVarDialog();       // CMeasureVar "BRDF Measure"
int RunColorDifferenceViewer();  // CColorDiff "Color Difference"
int RunSimulation3();            // CZQSimulate3 "Simulation1"
int RunSimulation4();            // CZQSimulate4 "Simulation2"
int RunMicroscopeImageViewer();  // CZQImage3 "Detail"

}  // namespace gui::measurement
