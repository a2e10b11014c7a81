#pragma once
// The totals box of the weighing formula panels: a grey box of fifty strips, dark at the top
// and light at the bottom, with a white outline and a divider, the total of the shown weights
// in its upper half and the batch weight they refer to in its lower half. The tablet, the
// weighing edition and the command-file window draw the same box.

#include <string_view>

#include "platform/gfx/canvas.h"

namespace gui::panels {

struct TotalsBoxText {
  int label_x = 0;  // both labels start here; the values at x 310
  std::string_view total_label, total;
  std::string_view basis_label, basis;
  bool dark_basis = true;  // the basis line in RGB(10,10,10) (the first box), else black
};

// The box alone, 50 pixels high, from x `left` to `right` with its top at `top`: the strips,
// outline and divider. Leaves the background transparent.
void PaintTotalsBoxFrame(platform::gfx::Canvas& dc, int left, int right, int top);
// The box with its texts. Leaves the background transparent.
void PaintTotalsBox(platform::gfx::Canvas& dc, int left, int right, int top, const TotalsBoxText& text);

}  // namespace gui::panels
