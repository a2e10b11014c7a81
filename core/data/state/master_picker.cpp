/*
 * Defines the pickers' exchange words, lists and marks. They outlive each picker, so a kind or
 * flag left from one run still stands at the next unless it is written again.
 */
#include "core/data/state/master_picker.h"

namespace core {

MasterPickerArgsRecord MasterPickerArgs;
PickerListStateRecord PickerListState;
PickerListStateRecord ColorantPickerListState;
AllMaterialListRecord AllMaterialList;
AllBaseTableRecord AllBaseTable;
std::int16_t MultiPickWorking[200] = {};
std::int32_t MultiPickAllToggle = 0;
// Starts at -1 because colorant numbers count from 0, which makes 0 a real colorant.
std::int32_t MarkedColorant = -1;
std::int32_t PrimaryEditorView = 0;
std::int16_t WorkFrameMark[200] = {};
std::int32_t TabletWorkListLength = 0;
std::int32_t EditionSubVariant = 0;
std::int32_t MasterEditMode = 0;
std::int32_t KvrsBrushPending = 0;
MeasureMemoryListRecord MeasureMemoryList;

}  // namespace core
