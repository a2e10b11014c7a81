#pragma once
// The difference space of the 3D difference graphs: a cube of +-1000 graph units around the
// standard with the grids and outlines of its three mid-planes and its axes, and the box and
// line that mark a point's components.

#include <array>
#include <vector>

#include "gui/colordiff/common/plot_pen.h"

namespace gui::colordiff {

using SpacePoint = std::array<double, 3>;

// The grids of the planes z = 0, x = 0 and y = 0 every 50 units.
void DrawSpaceGrid(PlotPen& pen);
// The standard's hue plane through the L* axis in the direction (a, b) of the standard: a
// grid every 100 units and its outline. Nothing for a standard on the a* or b* axis.
void DrawHuePlane(PlotPen& pen, double a, double b);
// The box of the spectra graphs, 0..size on every axis: a grid every `step` units on the
// floor (z = 0) and on the walls x = 0 and y = 0, then the outlines of the three.
void DrawSpectraBoxGrid(PlotPen& pen, double size, double step);
void DrawSpectraBoxOutline(PlotPen& pen, double size);
// The colour-space box of the L*a*b* graphs: a floor of +-`half` and walls `height` high,
// a grid every 100 units, the outlines and the three axes.
void DrawColourSpaceBox(PlotPen& pen, double half, double height);
// The outlines of the three planes and the three axes.
void DrawSpaceOutlines(PlotPen& pen);
// An axis arrow: a shaft and two barbs drawn from the tip.
struct SpaceArrow {
  platform::gfx::Color colour;
  double tip[3];
  double ends[3][3];
};
// The arrows at the ends of the axes: +L* white at height `l_tip` (and -L* grey below with
// `minus_l`), +a* red, -a* green, +b* yellow and -b* blue at +-`ab_tip`.
std::vector<SpaceArrow> SpaceArrows(double l_tip, double ab_tip, bool minus_l);
template <class Pen>
void DrawArrows(Pen& pen, const std::vector<SpaceArrow>& arrows) {
  for (const SpaceArrow& a : arrows) {
    pen.Select(a.colour);
    for (const auto& e : a.ends) pen.Line(a.tip[0], a.tip[1], a.tip[2], e[0], e[1], e[2]);
  }
}
// The difference space's arrows, 1300 units out on every axis.
void DrawSpaceArrows(PlotPen& pen);
// "Flame": the box between the origin and `p`; "Line": the origin to `p`, drawn between the
// box's plane edges and its edges at `p`.
void DrawPointBox(PlotPen& pen, const SpacePoint& p, bool flame, bool line);
// "Dot": a circle of `radius` pixels; false when the point cannot be shown. `pixel` gets its pixel.
bool DrawPointDot(platform::gfx::Canvas& dc, PlotPen& pen, const SpacePoint& p, bool dot, platform::gfx::Point& pixel,
                  int radius = 3);

}  // namespace gui::colordiff
