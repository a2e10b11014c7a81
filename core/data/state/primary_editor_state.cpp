/*
 * Defines the editor's words and both argument records, all starting at 0.
 */
#include "core/data/state/primary_editor_state.h"

namespace core {

PrimaryEditorWords PrimaryEditor;
BaseCheckArgsRecord BaseCheckArgs;
ReferenceArgsRecord ReferenceArgs;

}  // namespace core
