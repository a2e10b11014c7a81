#pragma once
// The five-language painted window's formulation sheet: the formula on display on one page in
// twips, in the user's language (title, work number, candidate or trial, the rows of each coat
// in grams with the balance line, totals, and the car maker, colour code, CB code and notes).
// Built as lines on the shared twips sheet, so it is checked without a printer.

#include <vector>

#include "app/mainwindow/tools/twips_sheet.h"
#include "gui/graphs/qf_formula_panel.h"

namespace app {

inline constexpr int kQfTitleFont = 0, kQfBodyFont = 1;

// The sheet of `view` (the shown formula, QfFormulaViewOfShown) for work `work`; the notes are
// the first 90 characters of `notes` in pieces of 30.
std::vector<TwipsSheetLine> BuildQfPrintSheet(const gui::graphs::QfFormulaView& view, int work, std::string_view notes);

// The printer dialog and the page; failures pass silently, as the printer calls always have.
SheetPrint PrintQfFormulation(const std::vector<TwipsSheetLine>& sheet);

}  // namespace app
