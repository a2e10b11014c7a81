#pragma once
// InstrumentSdkLib: an instrument maker's spectrophotometer library bound at run time by its
// file name. Its entry points are looked up by name, the required ones all or nothing; the
// record keeps only their addresses (their signatures are the vendor's). Nothing in the
// program configures such a library yet.

#include <optional>
#include <string>

#include "platform/dynlib/dynlib.h"

namespace gui::conditions {

struct InstrumentSdkLib {
  std::optional<platform::dynlib::Library> module;
  void* GetInterfaceVersion = nullptr;
  void* Connect = nullptr;
  void* Disconnect = nullptr;
  void* IsConnected = nullptr;
  void* GetSpectralSetCount = nullptr;
  void* GetWavelengthCount = nullptr;
  void* GetSpectralSetName = nullptr;
  void* GetWavelengthValue = nullptr;
  void* GetCalibrationStandard = nullptr;
  void* Measure = nullptr;
  void* GetSpectralData = nullptr;
  void* IsDataReady = nullptr;
  void* GetSerialNum = nullptr;
  void* GetCalStatus = nullptr;
  void* GetCalSteps = nullptr;
  void* GetCalMode = nullptr;
  void* GetCalProgress = nullptr;
  void* AbortCalibration = nullptr;
  void* CalibrateStep = nullptr;
  void* ClearSamples = nullptr;
  void* GetSampleCount = nullptr;
  void* SetCurrentSample = nullptr;
  void* GetSampleData = nullptr;
  void* GetAvailableSettings = nullptr;
  void* GetSettingOptions = nullptr;
  void* GetOption = nullptr;
  void* SetOption = nullptr;
  void* GetLastErrorCode = nullptr;
  void* GetLastErrorString = nullptr;
  void* Execute = nullptr;
  void* ExecuteBinary = nullptr;
  void* ScanIsSupported = nullptr;
  void* ScanConfig = nullptr;
  void* ScanStart = nullptr;
  void* ScanAbort = nullptr;
  void* ScanGetStatus = nullptr;
  void* ScanGetCount = nullptr;
  void* ScanGetData = nullptr;

  // Releases what is held, loads `file` and binds the 29 required entry points (false, with
  // nothing held or bound, when the file does not load or lacks one) and the 9 optional ones
  // (left null when missing).
  bool Load(const std::string& file);
  // Unload, then every entry point null.
  void Reset();
  // Releases the library, if one is held.
  void Unload();
};

}  // namespace gui::conditions
