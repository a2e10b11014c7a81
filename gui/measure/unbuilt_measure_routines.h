#pragma once
// Instrument routines and side dialogs that the measurement window reaches and that this
// build does not have yet. Each says so in a message box and answers as a failed or
// cancelled run would (-1, or IDCANCEL for a dialog), so the window stays as it was; the area
// that builds the routine replaces its line with the direct call.

namespace gui::measure {

int MeasureWithDialogDevice(int slot, int variant);                           // models 28 to 30
int BykXmlDownload();                                                         // BYK micro TRI memory picker
int CmmiSdkApplySetting(int kind, int value);                                 // CM36-dG SDK: 1, silently
int MeasureWithSpectra2Guide(const char* argument);                           // Spectra2 Guide program
int MeasureWithSpectra2Profiler(const char* argument);                        // Spectra2 Profiler program
int RunMeasureVarDialog();                                                    // CMeasureVar "BRDF Measure"
int RunBykMultiControlDialog();                                               // BYK3_Dialog "BYK Multi Control"
int RunProfilerVrFileDialog();                                                // the Profiler's VR file choice
int RunColorDifferenceViewer();                                               // CColorDiff "Color Difference"
int RunMeasureDataBrowser();    // CMeasureData "Measure File"
int RunSimulation3();           // CZQSimulate3 "Simulation1"
int RunSimulation4();           // CZQSimulate4 "Simulation2"
int ExportCgMaterial();         // "CG Output"
int LaunchBrdfShader();         // "Shader"
int RunMicroscopeImageViewer(); // CZQImage3 "Detail"
int RunSurfaceMeasureDialog();  // CZQMeasureDialogRA532H "Surface Meas."

}  // namespace gui::measure
