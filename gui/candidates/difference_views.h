#pragma once
// Two of the standard list's view panels: the Delta L*a*b* view (a*-b* differences as points
// on a colour plane, L* differences and the lightness-flop difference as bars, on one stepped
// scale) and the value view (the differences as text).

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace gui::candidates {

// The stepped scale of the Delta L*a*b* view for the largest difference `m`.
double DeltaLabScale(double m);

void PaintDeltaLabView(platform::gfx::Canvas& dc, platform::gfx::Size client, int e);

// The value view's lines (empty when the target or the entry has no spectrum), top to bottom.
std::vector<std::string> ValueViewLines(int e);
void PaintValueView(platform::gfx::Canvas& dc, platform::gfx::Size client, int e);

}  // namespace gui::candidates
