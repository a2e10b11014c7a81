#pragma once
// What the coordinate scatter painters share: the colours by background, the projection of
// graph units into the picture, the point pass that fills ScatterPlot, the geometry chains
// and the framed chip of one plotted point.

#include <functional>
#include <string>

#include "core/data/state/scatter_state.h"
#include "gui/database/scatter_points.h"
#include "platform/gfx/canvas.h"

namespace gui::database::scatter {

// By ScatterBackground (black, grey, white): the picture, the grid, the axis texts, the
// title, and the statistics lines.
inline constexpr platform::gfx::Color kFill[3] = {platform::gfx::RGB(0, 0, 0), platform::gfx::RGB(80, 80, 80),
                                                  platform::gfx::RGB(255, 255, 255)};
inline constexpr platform::gfx::Color kGrid[3] = {platform::gfx::RGB(80, 80, 80), platform::gfx::RGB(200, 200, 200),
                                                  platform::gfx::RGB(80, 80, 80)};
inline constexpr platform::gfx::Color kText[3] = {platform::gfx::RGB(250, 250, 250), platform::gfx::RGB(250, 250, 250),
                                                  platform::gfx::RGB(30, 30, 30)};
inline constexpr platform::gfx::Color kTitle[3] = {platform::gfx::RGB(250, 250, 250), platform::gfx::RGB(250, 250, 250),
                                                   platform::gfx::RGB(50, 50, 100)};
inline constexpr platform::gfx::Color kStats[3] = {platform::gfx::RGB(250, 250, 150), platform::gfx::RGB(250, 250, 150),
                                                   platform::gfx::RGB(50, 50, 100)};

// Graph units through the current view into the picture rectangle.
struct Projector {
  platform::gfx::Rect rect;
  int range_x = 4000, range_y = 4000;
  bool Map(double x, double y, double z, double& u, double& v) const;
  void Line(platform::gfx::Canvas& dc, double x1, double y1, double z1, double x2, double y2, double z2) const;
  void Text(platform::gfx::Canvas& dc, double x, double y, double z, const std::string& s) const;
};

// The colour start geometry: 1 for the instruments whose first geometry is not a colour one.
int ColourStartGeometry();

// A point's graph units (x, y, z) at geometry g of entry e.
using GraphPointOf = std::function<void(const core::ScatterPoint& p, int g, double& x, double& y, double& z)>;
// The point pass: every entry at the plotted geometry (or every geometry), projected, with
// its depth from the viewer and its glyph unit, then ordered far to near. `outside` marks
// the entries "In Range" leaves out. Returns whether every geometry is plotted.
bool PlotScatterPoints(const Projector& pr, const GraphPointOf& point_of,
                       const std::function<bool(double x, double y, double z)>& outside);
// With every geometry plotted: each entry's points joined in geometry order.
void DrawScatterChains(platform::gfx::Canvas& dc);
// The chip of drawing position n with its frames (outline, selection, target); afterwards
// the plot keeps the chip's left, top and width for the hit test.
void PaintPlottedChip(platform::gfx::Canvas& dc, int n, int colour_start);
// A point of drawing position n that the glyph pass leaves out: it keeps its place but no
// width, so a click where it would stand picks nothing.
void HidePlottedPoint(int n);

}  // namespace gui::database::scatter
