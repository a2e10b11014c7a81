#pragma once
// The CSV setting file that the user last chose with the measurement window's "Setting"
// button; empty until one is chosen. User-interface thread.

#include <string>

namespace core {

extern std::string MeasureSettingCsvPath;

}  // namespace core
