// Stand-in of CMMISDK_x86: the SDK's calls, forwarded to the installed instrument.
#include "platform/vendor/standin_hooks.h"

namespace {
const CmmiSdkDevice* device = nullptr;
constexpr int kNoInstrument = 10;  // "There is no equipment of this USP port."

int Call(const char* function, int value, int* out) {
  return device && device->call ? device->call(device->context, function, value, out) : kNoInstrument;
}
}  // namespace

extern "C" {

void CMMISDKStandInInstall(const CmmiSdkDevice* d) { device = d; }

int CMMISDK_Connect(const char* port) {
  return device && device->connect ? device->connect(device->context, port) : kNoInstrument;
}
int CMMISDK_Disconnect() { return device && device->disconnect ? device->disconnect(device->context) : 0; }

#define ORBANTH_SDK_SETTER(name) \
  int CMMISDK_##name(int value) { return Call(#name, value, nullptr); }
#define ORBANTH_SDK_GETTER(name) \
  int CMMISDK_##name(int* value) { return Call(#name, 0, value); }
ORBANTH_SDK_SETTER(SetMeasurementType)
ORBANTH_SDK_SETTER(SetMeasurementMode)
ORBANTH_SDK_SETTER(SetSpecularComponent)
ORBANTH_SDK_SETTER(SetAutoAverageTimes)
ORBANTH_SDK_SETTER(SetMeasurementArea)
ORBANTH_SDK_SETTER(SetUv)
ORBANTH_SDK_SETTER(SetFinderEnable)
ORBANTH_SDK_GETTER(GetMeasurementType)
ORBANTH_SDK_GETTER(GetMeasurementMode)
ORBANTH_SDK_GETTER(GetSpecularComponent)
ORBANTH_SDK_GETTER(GetAutoAverageTimes)
ORBANTH_SDK_GETTER(GetMeasurementArea)
ORBANTH_SDK_GETTER(GetUv)
ORBANTH_SDK_GETTER(GetCalibrationStatus)
#undef ORBANTH_SDK_SETTER
#undef ORBANTH_SDK_GETTER

int CMMISDK_PerformMeasurement() { return Call("PerformMeasurement", 0, nullptr); }
int CMMISDK_LoadLatestData() { return Call("LoadLatestData", 0, nullptr); }
int CMMISDK_GetLatestDataColor(int kind, int, int, int, double*) { return Call("GetLatestDataColor", kind, nullptr); }

int CMMISDK_GetInstrumentInformation(unsigned char* record, int size) {
  return device && device->information ? device->information(device->context, record, size) : kNoInstrument;
}
int CMMISDK_PerformZeroCalibration() {
  return device && device->calibrate ? device->calibrate(device->context, 0) : kNoInstrument;
}
int CMMISDK_PerformWhiteCalibration() {
  return device && device->calibrate ? device->calibrate(device->context, 1) : kNoInstrument;
}
int CMMISDK_PerformGlossCalibration() {
  return device && device->calibrate ? device->calibrate(device->context, 2) : kNoInstrument;
}
int CMMISDK_PollingMeasurement(int* busy) {
  return device && device->poll ? device->poll(device->context, busy) : kNoInstrument;
}
int CMMISDK_GetLatestDataSpec(int kind, double* values, int capacity, int* count) {
  return device && device->spectrum ? device->spectrum(device->context, kind, values, capacity, count) : kNoInstrument;
}
int CMMISDK_ReadLatestDataSpec(int kind, double* values, int capacity, int* count) {
  return CMMISDK_GetLatestDataSpec(kind, values, capacity, count);
}
int CMMISDK_GetFinderImage(unsigned char* pixels, int capacity, int* width, int* height) {
  return device && device->image ? device->image(device->context, pixels, capacity, width, height) : kNoInstrument;
}
int CMMISDK_GetMeasurementImage(unsigned char* pixels, int capacity, int* width, int* height) {
  return CMMISDK_GetFinderImage(pixels, capacity, width, height);
}
}
