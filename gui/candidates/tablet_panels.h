#pragma once
// The formulation panels of the tablet list: a heading with the entry number, the standard
// and the entry as appearance pictures, the formula as weights of a 1000 g batch with a
// colour swatch beside each colorant, block totals, the status, cost and texture lines, the
// match score and, for candidates, the header texts and comment.

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::candidates {

struct TabletLine {
  int x = 0, y = 0;  // pixels from the panel's text origin
  platform::gfx::Color colour = 0;
  std::string text;
  bool heading = false;
  int category = -1, id = -1;  // a colorant row's swatch
  int row = 0, pitch = 0;
};

struct TabletPanel {
  bool drawn = false;         // a coat type with a layout
  bool heading_only = false;  // a database step deleted from the edit list: nothing below the heading
  platform::gfx::Point origin;
  std::vector<TabletLine> lines;
};

// What panel entry `e` shows in the list's mode over a panel of `client` size.
TabletPanel TabletFormulaPanel(int e, platform::gfx::Size client);

void PaintTabletFormulaPanel(platform::ui::Window panel, int e);

// Whether entry `e`'s absorption swatches take the colorants' solid set.
bool TabletSwatchesUseSolidSet(int e);

}  // namespace gui::candidates
