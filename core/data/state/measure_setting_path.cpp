/*
 * Holds the last chosen setting file's path, empty at program start.
 */
#include "core/data/state/measure_setting_path.h"

namespace core {

std::string MeasureSettingCsvPath;

}  // namespace core
