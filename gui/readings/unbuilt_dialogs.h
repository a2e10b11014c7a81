#pragma once
// Dialogs of other areas that the measured-data lists open and that this build does not
// have yet. Each says so in a message box and returns IDCANCEL, as a dialog closed without
// a change would; the area that builds the dialog replaces its line with the direct call.

namespace gui::readings {

int RunColourCoordinate3d();  // DBDisp2, dialog 192
int RunColourDifference3d();  // DBDisp3, dialog 373

}  // namespace gui::readings
