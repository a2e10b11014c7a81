/*
 * Each function forwards to another area's dialog and hands that dialog's result back unchanged.
 */
#include "gui/config/unbuilt_dialogs.h"

#include "gui/gonio/measure_define_dialog.h"
#include "gui/images/colour_space_dialog.h"

namespace gui::config {

int RunMeasureDefine() { return gonio::RunMeasureDefine(); }
int RunColorManagement() { return images::RunColourSpaceViewer(); }

}  // namespace gui::config
