/*
 * Defines the dialog's one shared state, whose overall factor starts at 1.
 */
#include "core/data/state/gradation_state.h"

namespace core {

GradationModuleState GradationState;

}  // namespace core
