/* A library in an instrument maker's shape: every required entry point and none of the
   optional ones; built a second time without "Execute", the last one looked up. */

int Connect(void) { return 0; }
int Disconnect(void) { return 0; }
int IsConnected(void) { return 0; }
int GetSpectralSetCount(void) { return 0; }
int GetWavelengthCount(void) { return 0; }
int GetSpectralSetName(void) { return 0; }
int GetWavelengthValue(void) { return 0; }
int GetCalibrationStandard(void) { return 0; }
int Measure(void) { return 0; }
int GetSpectralData(void) { return 0; }
int IsDataReady(void) { return 0; }
int GetSerialNum(void) { return 0; }
int GetCalStatus(void) { return 0; }
int GetCalSteps(void) { return 0; }
int GetCalMode(void) { return 0; }
int CalibrateStep(void) { return 0; }
int GetCalProgress(void) { return 0; }
int AbortCalibration(void) { return 0; }
int ClearSamples(void) { return 0; }
int GetSampleCount(void) { return 0; }
int SetCurrentSample(void) { return 0; }
int GetSampleData(void) { return 0; }
int GetAvailableSettings(void) { return 0; }
int GetSettingOptions(void) { return 0; }
int GetOption(void) { return 0; }
int SetOption(void) { return 0; }
int GetLastErrorCode(void) { return 0; }
int GetLastErrorString(void) { return 0; }
#ifndef WITHOUT_EXECUTE
int Execute(void) { return 0; }
#endif
