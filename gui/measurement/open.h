#pragma once
// The measurement windows other areas and the main windows open.

#include "platform/ui/window.h"

namespace gui::measurement {

// The measurement window of the installation, run modally for a caller that has put its sample
// in: the Vexa window when DeltaEVariant (the installation variant) is 20, else CZQMeasureDlg.
// Its DoModal result; on IDOK the caller takes the result back.
int RunMeasurementWindow(platform::ui::Window parent = {});

// The measuring dialog alone, and the Vexa installation's, each without the other being built.
int RunMeasureDialog(platform::ui::Window parent = {});
int RunMeasureDialogVexa();

}  // namespace gui::measurement
