#pragma once
// Dialogs of other areas that the configuration dialog opens and that this build does not
// have yet. Each says so in a message box and returns IDCANCEL, as a dialog closed without
// a change would; the area that builds the dialog replaces its line with the direct call.

namespace gui::config {

int RunMeasureDefine();    // CZQMesdef, dialog 183 "Measure Define"
int RunColorManagement();  // CZQCms, dialog 293

}  // namespace gui::config
