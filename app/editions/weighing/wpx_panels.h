#pragma once
// What the weighing edition's panels show, read from the work tables: the formula on display
// with the batch weights its blocks refer to, the colour and texture summaries and the
// correction history chart. The painters are in gui/panels; these build their views.

#include <array>

#include "gui/panels/weighing_formula_panel.h"
#include "gui/panels/weighing_summary_panels.h"

namespace app {

// The coat code of the formula on display: the shown candidate's own (-1 counts as 0) while a
// candidate is shown, the work's CoatType at a history step.
int WpxShownCoatCode(int work);
// Whether the formula on display has two coats: coat codes 4 to 7 and 109, and 108 unless its
// slots lie in the first layer only.
bool WpxShownFormulaLayered(int work, int coat_code);
// The CURRENT WEIGHT of block 1 and block 2: the work's quantities (REMAKE) or the default batch
// quantities (APPEND) for a candidate, the step's quantities at a history step; 1000 in the
// per-1000 g mode. A single coat takes the work's or step's one quantity for block 1.
std::array<double, 2> WpxBlockBases(int work, bool layered);
// 2 "SOLID CCM" and "HG WHITE CCM", 0 "SOLID CCM" only, -1 none: solid works in the candidate view.
int WpxCcmLabelSelector(int work);

gui::panels::WeighingFormulaView WpxFormulaView(int work, int coat_code);
gui::panels::WeighingColourSummaryView WpxColourSummaryView(int work);
gui::panels::WeighingTextureSummaryView WpxTextureSummaryView(int work);
gui::panels::WeighingHistoryView WpxHistoryView(int work);

}  // namespace app
