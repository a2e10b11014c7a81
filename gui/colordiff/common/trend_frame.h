#pragma once
// The frame of one stacked trend graph, shared by the trend graphs of both viewers: in the
// logical units of the caller's mapping, a box of 2000 x 1000 from the viewport origin, the
// grid at every tenth of the height and at every column centre, the ticks and the zero line.

#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// The centre of column k of `columns` across the 2000 units.
int TrendColumnX(int k, int columns);

void DrawTrendFrame(platform::gfx::Canvas& dc, int columns);

// A line of a series from the previous column's point to this one's.
void TrendSegment(platform::gfx::Canvas& dc, platform::gfx::Color colour, int x0, int y0, int x1, int y1);

}  // namespace gui::colordiff
