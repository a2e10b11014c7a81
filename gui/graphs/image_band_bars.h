#pragma once
// The seven image-band values of two samples as bars: a panel 0..200 wide and 0..300 high
// (logical units, y upwards, the caller's mapping) with a grid of the seven bands, each band
// a green bar of the first sample and a red one of the second (5 units a percent), and a
// difference bar about the middle line.

#include "platform/gfx/canvas.h"

namespace gui::graphs {

void DrawImageBandGrid(platform::gfx::Canvas& dc);
void DrawImageBandPair(platform::gfx::Canvas& dc, const float (&first)[7], const float (&second)[7]);
// Band `band`'s difference bar of `height` units from the middle line, limited to the panel.
void DrawImageBandDifference(platform::gfx::Canvas& dc, int band, float difference);
void DrawImageBandOutline(platform::gfx::Canvas& dc);

}  // namespace gui::graphs
