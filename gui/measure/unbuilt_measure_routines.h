#pragma once
// Instrument routines and side dialogs that the measurement window reaches and that this
// build does not have yet. Each says so in a message box and answers as a failed or
// cancelled run would (-1, or IDCANCEL for a dialog), so the window stays as it was; the area
// that builds the routine replaces its line with the direct call.

namespace gui::measure {

int RunMeasureVarDialog();                                                    // CMeasureVar "BRDF Measure"
int RunProfilerVrFileDialog();                                                // the Profiler's VR file choice
int RunColorDifferenceViewer();                                               // CColorDiff "Color Difference"
int RunSimulation3();           // CZQSimulate3 "Simulation1"
int RunSimulation4();           // CZQSimulate4 "Simulation2"
int ExportCgMaterial();         // "CG Output"
int LaunchBrdfShader();         // "Shader"
int RunMicroscopeImageViewer(); // CZQImage3 "Detail"

}  // namespace gui::measure
