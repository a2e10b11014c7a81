#pragma once
// The totals box of the weighing formula panels: a grey box of fifty strips, dark at the top
// and light at the bottom, with a white outline and a divider, the total of the shown weights
// in its upper half and the batch weight they refer to in its lower half. The tablet and the
// weighing edition draw the same box; only where the labels start differs.

#include <string_view>

#include "platform/gfx/canvas.h"

namespace gui::panels {

struct TotalsBoxText {
  int label_x = 0;  // both labels start here; the values at x 310
  std::string_view total_label, total;
  std::string_view basis_label, basis;
  bool dark_basis = true;  // the basis line in RGB(10,10,10) (the first box), else black
};

// The box from x `left` to `right` with its top at `top`. Leaves the background transparent.
void PaintTotalsBox(platform::gfx::Canvas& dc, int left, int right, int top, const TotalsBoxText& text);

}  // namespace gui::panels
