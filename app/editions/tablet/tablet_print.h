#pragma once
// The tablet window's formulation print ("Out put"): the shown candidate or history step of
// the current work as one page in twips: title, work and what is shown, the colorant lines in
// grams by coat, totals and the batch weight, the five terms and a three-line comment. The
// rows are a fixed grid; nothing is measured against the paper.

#include <vector>

#include "app/mainwindow/tools/twips_print.h"

namespace app {

// The sheet of CurrentWork's shown formula (CurrentHistoryStep -1 the candidate CurrentOutput,
// else that step), by CurrentLanguage (Japanese for 5, English otherwise) and
// CurrentWeightDecimals (0 one decimal, 1 two, 2 three, others one). A candidate is laid out
// by its own coat type, a step by the work's; the work's coat type is left as it is.
std::vector<TwipsPrintLine> BuildTabletPrintSheet();

// The printer dialog, then the sheet; false when nothing was printed.
bool PrintTabletFormulation();

}  // namespace app
