#include "core/data/state/reinput_state.h"

namespace core {

int LaboSizeDisplay = 0;

}  // namespace core
