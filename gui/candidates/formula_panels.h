#pragma once
// The formulation panels of the standard candidate list: a title, the colorants with their
// percents by layer and category, layer totals, the entry's header texts or comment, and a
// colour strip beside each colorant. One of four layouts by the entry's coat type; an
// unknown coat type shows the title only, and an identifier outside the name tables an
// empty line.

#include <string>
#include <vector>

#include "core/data/work_tables.h"
#include "platform/gfx/canvas.h"

namespace gui::candidates {

// The database set a row came from: 0 general (also every computed row), 1 private, 2 user share.
int CandidateDbSet(const core::OutputRecord& row);

enum class PanelLayout { kNone, kTwoCoat, kThreeCoat, kCandy, kSlots };
PanelLayout LayoutForCoatType(int coat_type);

struct PanelLine {
  int line = 0;  // y = 13 * line
  int x = 0;
  platform::gfx::Color colour = 0;
  std::string text;
  int category = -1;  // a colorant line's strip: its category and id
  int id = -1;
};

struct FormulaPanelText {
  PanelLayout layout = PanelLayout::kNone;
  bool framed = false;  // selected for the exports
  std::vector<PanelLine> lines;
};

// What panel entry `e` shows in the list's mode (core::CandidateDialogMode).
FormulaPanelText StandardFormulaPanel(int e);

// Paints it over a panel of `client` size.
void PaintStandardFormulaPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, int e);

}  // namespace gui::candidates
