#pragma once
// The weighing edition's formula print: the formula on display as a one-page weighing sheet in
// twips (heading, one gram line per colorant and additive by coat, the clear line of a single
// coat, totals, and the car maker, colour code, ID number and notes at the foot). The sheet is
// built as lines first, each at a line index in one of two fonts, so that it can be checked
// without a printer; the print runs the printer dialog and draws them.

#include <string>
#include <vector>

namespace app {

struct WpxPrintLine {
  int k = 0;     // line index: y = -k x the font's line pitch
  int x = 0;     // twips
  int font = 0;  // 0 the 20-point heading font, 1 the 14-point body font
  std::string text;
  friend bool operator==(const WpxPrintLine&, const WpxPrintLine&) = default;
};

// The sheet of what the window shows now (CurrentWork, CurrentHistoryStep, CurrentOutput), by
// CurrentLanguage (Japanese for 5, English otherwise), CurrentCorrectionMix, CurrentWeightDecimals
// and AmountDisplayMode. Sets WeighingCoatType to the shown formula's coat code.
std::vector<WpxPrintLine> BuildWpxPrintSheet();

// Prints the sheet after the printer dialog; the failures say so in a "PRINT OUT" box. False
// when nothing was printed.
bool PrintWpxFormula();

}  // namespace app
