/*
 * Binds an instrument library at run time by walking two tables that pair an exported name with
 * the record field for its address. Load starts from an empty record, opens the library and fills
 * the fields; Reset, which it also uses to back out, releases the library and nulls the same
 * fields. The addresses are valid only while module holds the library.
 */
#include "gui/conditions/instrument_sdk_lib.h"

namespace gui::conditions {

namespace {

// Pairs an export name with a pointer to the member that receives its address, so one loop can
// bind or clear the fields. A new entry point needs a field and a table row.
struct EntryPoint {
  const char* name;
  void* InstrumentSdkLib::*field;
};

// In the order they are looked up.
constexpr EntryPoint kRequired[] = {
    {"Connect", &InstrumentSdkLib::Connect},
    {"Disconnect", &InstrumentSdkLib::Disconnect},
    {"IsConnected", &InstrumentSdkLib::IsConnected},
    {"GetSpectralSetCount", &InstrumentSdkLib::GetSpectralSetCount},
    {"GetWavelengthCount", &InstrumentSdkLib::GetWavelengthCount},
    {"GetSpectralSetName", &InstrumentSdkLib::GetSpectralSetName},
    {"GetWavelengthValue", &InstrumentSdkLib::GetWavelengthValue},
    {"GetCalibrationStandard", &InstrumentSdkLib::GetCalibrationStandard},
    {"Measure", &InstrumentSdkLib::Measure},
    {"GetSpectralData", &InstrumentSdkLib::GetSpectralData},
    {"IsDataReady", &InstrumentSdkLib::IsDataReady},
    {"GetSerialNum", &InstrumentSdkLib::GetSerialNum},
    {"GetCalStatus", &InstrumentSdkLib::GetCalStatus},
    {"GetCalSteps", &InstrumentSdkLib::GetCalSteps},
    {"GetCalMode", &InstrumentSdkLib::GetCalMode},
    {"CalibrateStep", &InstrumentSdkLib::CalibrateStep},
    {"GetCalProgress", &InstrumentSdkLib::GetCalProgress},
    {"AbortCalibration", &InstrumentSdkLib::AbortCalibration},
    {"ClearSamples", &InstrumentSdkLib::ClearSamples},
    {"GetSampleCount", &InstrumentSdkLib::GetSampleCount},
    {"SetCurrentSample", &InstrumentSdkLib::SetCurrentSample},
    {"GetSampleData", &InstrumentSdkLib::GetSampleData},
    {"GetAvailableSettings", &InstrumentSdkLib::GetAvailableSettings},
    {"GetSettingOptions", &InstrumentSdkLib::GetSettingOptions},
    {"GetOption", &InstrumentSdkLib::GetOption},
    {"SetOption", &InstrumentSdkLib::SetOption},
    {"GetLastErrorCode", &InstrumentSdkLib::GetLastErrorCode},
    {"GetLastErrorString", &InstrumentSdkLib::GetLastErrorString},
    {"Execute", &InstrumentSdkLib::Execute},
};
// A missing name here does not fail the load, so test these fields for null before calling through
// them.
constexpr EntryPoint kOptional[] = {
    {"GetInterfaceVersion", &InstrumentSdkLib::GetInterfaceVersion},
    {"ScanIsSupported", &InstrumentSdkLib::ScanIsSupported},
    {"ScanConfig", &InstrumentSdkLib::ScanConfig},
    {"ScanStart", &InstrumentSdkLib::ScanStart},
    {"ScanAbort", &InstrumentSdkLib::ScanAbort},
    {"ScanGetStatus", &InstrumentSdkLib::ScanGetStatus},
    {"ScanGetCount", &InstrumentSdkLib::ScanGetCount},
    {"ScanGetData", &InstrumentSdkLib::ScanGetData},
    {"ExecuteBinary", &InstrumentSdkLib::ExecuteBinary},
};

}  // namespace

bool InstrumentSdkLib::Load(const std::string& file) {
  Reset();
  module = platform::dynlib::Library::Open(file);
  if (!module) return false;
  // Stops at the first missing name and resets, so that no half-bound record is left.
  for (const EntryPoint& e : kRequired) {
    this->*e.field = module->Symbol(e.name);
    if (!(this->*e.field)) {
      Reset();
      return false;
    }
  }
  for (const EntryPoint& e : kOptional) this->*e.field = module->Symbol(e.name);
  return true;
}

// Nulls the fields as well as releasing the library, since their addresses would otherwise point
// into unloaded code.
void InstrumentSdkLib::Reset() {
  Unload();
  for (const EntryPoint& e : kRequired) this->*e.field = nullptr;
  for (const EntryPoint& e : kOptional) this->*e.field = nullptr;
}

// Leaves the entry-point fields as they are; use Reset when they must not outlive the library.
void InstrumentSdkLib::Unload() { module.reset(); }

}  // namespace gui::conditions
