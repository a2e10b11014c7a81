#pragma once
// Instrument routines and side dialogs that the measurement window reaches and that this
// build does not have yet. Each says so in a message box and answers as a failed or
// cancelled run would (-1, or IDCANCEL for a dialog), so the window stays as it was; the area
// that builds the routine replaces its line with the direct call.

namespace gui::measure {

int MeasureWithBykMacDialog(int slot);                                        // BYK-mac measuring dialog
int BykMacMeasure(int slot, int mode);                                        // BYK-3Angle through bykusbcom
int BykMacReadStoredRecord(int slot, int memory, int record, int flag);       // BYK-mac stored record
int MeasureWithDialogDevice(int slot, int variant);                           // models 28 to 30
int MeasureBykXml(int slot, int number);                                      // BYK micro TRI
int BykXmlDownload();                                                         // BYK micro TRI memory picker
int BykXmlConnection(int operation);                                          // BYK micro TRI link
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
