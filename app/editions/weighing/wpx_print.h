#pragma once
// The weighing edition's formula print: the formula on display as a one-page weighing sheet in
// twips (heading, one gram line per colorant and additive by coat, the clear line of a single
// coat, totals, and the car maker, colour code, ID number and notes at the foot). The sheet is
// built as lines first, each at a line index in one of two fonts, so that it can be checked
// without a printer; the print runs the printer dialog and draws them.

#include <string>
#include <vector>

#include "app/mainwindow/tools/twips_print.h"

namespace app {

using WpxPrintLine = TwipsPrintLine;

// The sheet of what the window shows now (CurrentWork, CurrentHistoryStep, CurrentOutput), by
// CurrentLanguage (Japanese for 5, English otherwise), CurrentCorrectionMix, CurrentWeightDecimals
// and AmountDisplayMode; the layout follows the shown formula's coat code.
std::vector<WpxPrintLine> BuildWpxPrintSheet();

// Prints the sheet after the printer dialog; the failures say so in a "PRINT OUT" box. False
// when nothing was printed.
bool PrintWpxFormula();

}  // namespace app
