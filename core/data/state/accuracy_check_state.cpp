#include "core/data/state/accuracy_check_state.h"

namespace core {

AccuracyInputRecord AccuracyInput;

void ClearAccuracyInput() {
  static const AccuracyInputRecord empty{};
  AccuracyInput = empty;
}

}  // namespace core
