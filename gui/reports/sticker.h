#pragma once
// The sticker of a formula (one customer's print-out in place of the formula report): term
// lines, the tinter table of weights scaled to the target weight, and on the sheet a colour
// strip, colour values, a Code 39 barcode of the first term and the date.

#include <ctime>
#include <string>
#include <vector>

#include "gui/reports/formula_report.h"
#include "platform/gfx/canvas.h"

namespace gui::reports {

inline constexpr int kTinterRows = 18;

struct TinterRow {
  std::string name, value;  // an empty name leaves the row blank (the spacer, a nameless colorant)
};
// The rows in the coat type's order; entries and totals that find no room are left out.
std::vector<TinterRow> BuildTinterRows(const core::WorkRecord& work, const ReportSample& sample);

// Term k (1 to 5) of a work as its caption k names it: the product ID is kept in the work's
// third header text, as every panel shows it; an empty text for any other k.
std::string StickerTerm(const core::WorkRecord& work, int k);

// `printing` is the view's printing flag: printer scale 1, screen scale 2.
void DrawStickerSheet(platform::gfx::Canvas& dc, bool printing, std::time_t now);
void DrawSimpleSticker(platform::gfx::Canvas& dc, bool printing);

}  // namespace gui::reports
