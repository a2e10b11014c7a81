#include "gui/config/unbuilt_dialogs.h"

#include "gui/common/not_built.h"
#include "gui/gonio/measure_define_dialog.h"

namespace gui::config {

int RunMeasureDefine() { return gonio::RunMeasureDefine(); }
int RunColorManagement() { return NotBuilt("Color Management", 293); }

}  // namespace gui::config
