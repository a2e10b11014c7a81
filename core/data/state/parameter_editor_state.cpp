/*
 * Defines the one editor state, starting at entry 0, class 0.
 */
#include "core/data/state/parameter_editor_state.h"

namespace core {

ParameterEditorStateRecord ParameterEditorState;

}  // namespace core
