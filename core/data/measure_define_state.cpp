/*
 * Gives the measure-definition editor's state its one shared instance.
 */
#include "core/data/measure_define_state.h"

namespace core {

MeasureDefineEditorState MeasureDefineEditor;

}  // namespace core
