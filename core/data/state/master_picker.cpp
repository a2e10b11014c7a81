#include "core/data/state/master_picker.h"

namespace core {

MasterPickerArgsRecord MasterPickerArgs;
MeasureMemoryListRecord MeasureMemoryList;

}  // namespace core
