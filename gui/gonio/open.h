#pragma once
// The goniometer windows other areas and the main windows open.

namespace gui::gonio {

// Opens the editor modally without a parent, as the configuration dialogs do.
int RunMeasureDefine();
// Opens the window modally without a parent, as its callers do.
int RunMeasureVarDialog();

}  // namespace gui::gonio
