#pragma once
// The difference space of the 3D difference graphs: a cube of +-1000 graph units around the
// standard with the grids and outlines of its three mid-planes and its axes, and the box and
// line that mark a point's components.

#include <array>

#include "gui/colordiff/common/plot_pen.h"

namespace gui::colordiff {

using SpacePoint = std::array<double, 3>;

// The grids of the planes z = 0, x = 0 and y = 0 every 50 units.
void DrawSpaceGrid(PlotPen& pen);
// The outlines of the three planes and the three axes.
void DrawSpaceOutlines(PlotPen& pen);
// The arrows at the ends of the three axes: +L* white, -L* grey, +a* red, -a* green, +b* yellow,
// -b* blue.
void DrawSpaceArrows(PlotPen& pen);
// "Flame": the box between the origin and `p`; "Line": the origin to `p`, drawn between the
// box's plane edges and its edges at `p`.
void DrawPointBox(PlotPen& pen, const SpacePoint& p, bool flame, bool line);
// "Dot": a circle of radius 3 pixels; false when the point cannot be shown. `pixel` gets its pixel.
bool DrawPointDot(platform::gfx::Canvas& dc, PlotPen& pen, const SpacePoint& p, bool dot, platform::gfx::Point& pixel);

}  // namespace gui::colordiff
