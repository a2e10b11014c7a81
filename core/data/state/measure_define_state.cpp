#include "core/data/state/measure_define_state.h"

namespace core {

MeasureDefineEditorState MeasureDefineEditor;

}  // namespace core
