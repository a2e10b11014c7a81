#include "gui/config/unbuilt_dialogs.h"

#include "gui/common/not_built.h"

namespace gui::config {

int RunMeasureDefine() { return NotBuilt("Measure Define", 183); }
int RunColorManagement() { return NotBuilt("Color Management", 293); }

}  // namespace gui::config
