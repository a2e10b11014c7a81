#pragma once
// The colour tools other areas and the main windows open.

#include "platform/ui/window.h"

namespace gui::colourtools {

// Opens the chart modally for `source` (0 primary data, 1 database hits, 2 measured
// records); a negative source keeps the last one.
int RunCharacteristicsDialog(int source);
// Opens the dialog modally without a parent, as the configuration dialog does.
int RunGradationManagement();
// Opens the dialog modally without a parent, as its callers do; IDOK or IDCANCEL.
int RunIlluminantDialog();
// Opens the palette modally in `mode` (0 primary colorants, 1 database hits, 2 the
// measured-data list, 3 the measure-and-formulation file); a negative mode keeps the mode of
// the last opening.
int RunColourPalette(int mode);

// The picker of a colour from the screen (core::PickupExchange) and the L*a*b* calculator
// (core::CalculatorLab) modally, on what the caller put there; the result comes back there.
int RunColourPickup(platform::ui::Window parent = {});
int RunColourCalculator(platform::ui::Window parent = {});

}  // namespace gui::colourtools
