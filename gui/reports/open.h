#pragma once
// The print frame as the viewers and the main windows show it.

#include "platform/ui/window.h"

namespace gui::reports {

// What the viewers' "Print Out" buttons do: choose colour-data report `type` (1..20), show the
// print frame, and disable `viewer`, which the frame enables again when it closes.
void ShowColourDataPrint(int type, platform::ui::Window viewer);
// What the main windows' print buttons do: choose the formula report and its variant, then
// show the print frame. The sticker button ("!", variant 1) does nothing for other customers.
void ShowFormulaPrint(int variant);

}  // namespace gui::reports
