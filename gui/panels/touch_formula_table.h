#pragma once
// The formula table of the touch job screens: the job-mode, edit-mode and toner texts above
// it, the title of the amount view, the column heads, the TOTAL and remains lines, and per
// row its number, colour swatch and name. Screen three has one can of 20 rows, the work
// screen a base and a top can of 14 rows each, numbered from 1 in each can, and the caption
// of its over-coat slider.

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace gui::panels {

struct FormulaTableRow {
  int colorant = -1;  // -1 an empty row: nothing drawn
  int category = 99;  // 4 a material drawn with a flat swatch
  std::string name;
  platform::gfx::Color swatch = 0;
};

struct FormulaTableState {
  int cans = 1;  // 1 screen three, 2 the work screen
  bool append_mode = false;
  bool form_edit = true;
  bool toner_offered = true;
  bool automatic_add_on = true;
  int view = 0;  // 0 actual, 1 per 1000, 2 addition, 3 remain
  std::vector<FormulaTableRow> rows;
  // Per can: whether its remains were weighed in this step, and what they weigh.
  bool remain_shown[2] = {false, false};
  double remain[2] = {0, 0};
};

// The top of a row's line: screen three's rows every 21.73 pixels from 79, the work screen's
// every 19.4 pixels from 79 (base) and 355 (top).
int FormulaRowY(int cans, int row);

// Draws the texts and swatches (not the sliders or the edits) in a language (0 English,
// 5 Japanese, 12 Vietnamese, others English).
void PaintFormulaTable(platform::gfx::Canvas& dc, const FormulaTableState& state, int language);

// The caption of the work screen's over-coat thickness slider.
void PaintThicknessCaption(platform::gfx::Canvas& dc, int language);

}  // namespace gui::panels
