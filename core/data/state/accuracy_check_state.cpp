#include "core/data/state/accuracy_check_state.h"

namespace core {

AccuracyInputRecord AccuracyInput;

}  // namespace core
