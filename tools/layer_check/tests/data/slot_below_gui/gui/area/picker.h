#pragma once
// A dialog that opens its picker directly.

#include "core/data/progress.h"

namespace gui {

int RunPicker();

}  // namespace gui
