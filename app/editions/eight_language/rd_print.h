#pragma once
// The eight-language window's formulation print: the shown formula (the current candidate or
// history step of the current work) on one page in twips: the title of the edition, the work
// and what is shown; the colorant lines in grams by coat with the binder, totals and, in the
// plant edition (13), the block of correction weights; the time of printing; a colour bar
// beside each of the first fifteen lines. The page is a fixed grid of rows.

#include <ctime>
#include <vector>

#include "app/mainwindow/tools/twips_sheet.h"

namespace app::rd {

inline constexpr int kTitleFont = 0, kBodyFont = 1;
inline constexpr int kPrintBars = 15;

struct RdPrintBar {
  int row;
  int category;  // 0 absorption, 1 metallic, 2 pearl, 3 flop control (additives too)
  int id;
  friend bool operator==(const RdPrintBar&, const RdPrintBar&) = default;
};

struct RdPrintSheet {
  std::vector<TwipsSheetLine> lines;
  std::vector<RdPrintBar> bars;
};

// The sheet of what the window shows now, printed at `now` (local time).
RdPrintSheet BuildRdPrintSheet(const std::tm& now);

// Draws the sheet on a twips canvas: the title font "Dotum" 400 twips, the body "MS Gothic"
// 280, and the bars over the upper three quarters of their rows from x 1200 to 1600.
void DrawRdPrintSheet(platform::gfx::Canvas& dc, const RdPrintSheet& sheet);

// The printer dialog and the page; a failed print passes silently, as it always has.
SheetPrint PrintRdFormulation(const std::tm& now);

}  // namespace app::rd
