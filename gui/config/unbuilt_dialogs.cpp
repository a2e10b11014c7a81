#include "gui/config/unbuilt_dialogs.h"

#include "gui/common/not_built.h"
#include "gui/images/colour_space_dialog.h"

namespace gui::config {

int RunMeasureDefine() { return NotBuilt("Measure Define", 183); }
int RunColorManagement() { return images::RunColourSpaceViewer(); }

}  // namespace gui::config
