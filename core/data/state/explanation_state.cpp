/*
 * Starts with no picture named; a name can have 127 characters plus the NUL.
 */
#include "core/data/state/explanation_state.h"

namespace core {

char ExplanationFileName[128] = {};
int ExplanationImageLoaded = 0;

}  // namespace core
