/*
 * Turns plot coordinates into pixels and draws the shared parts of the graphs on top of that.
 * Lines, arrows, box frames and density squares all go through the one mapping, so they stay
 * aligned when the view turns or the rectangle changes. A point that cannot be mapped drops the
 * primitive it belongs to. The dot cloud works on pixels that are already mapped: it gathers dots
 * first and fills them in a single call.
 */
#include "gui/images/view_plot.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "gui/graphs/view3d_state.h"

namespace gui::images {

namespace gfx = platform::gfx;

bool ViewPlot::Map(double x, double y, double z, gfx::Point& p) const {
  // A flat plot keeps x and y as they are and ignores z; a 3D plot replaces both with the
  // projected pair.
  double u = x, v = y;
  if (three_d) graphs::ProjectViewPoint(x, y, z, u, v);
  // The factors 1 and -1 flip the vertical axis, so larger y values lie higher on the screen. The
  // two origins are fractions of the rectangle.
  graphs::MapToPlotRect(rect, range_x, range_y, 1, -1, origin_x, origin_y, 1, u, v);
  return graphs::ToPixel(u, v, p);
}

// Both ends must map before anything is drawn, so one bad end drops the whole line. The pen is
// whatever the caller selected.
void ViewPlot::Line(gfx::Canvas& dc, double x0, double y0, double z0, double x1, double y1, double z1) const {
  gfx::Point a, b;
  if (!Map(x0, y0, z0, a) || !Map(x1, y1, z1, b)) return;
  dc.MoveTo(a);
  dc.LineTo(b);
}

namespace {

struct Arrow {
  gfx::Color colour;
  int tip[3], end[3], h1[3], h2[3];
};

// Each a shaft from the tip and two head strokes from the tip.
template <std::size_t N>
void PaintArrows(gfx::Canvas& dc, const ViewPlot& plot, const Arrow (&arrows)[N]) {
  for (const Arrow& a : arrows) {
    // The last arrow's pen stays selected, so callers need to choose a pen before drawing further
    // lines.
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, a.colour});
    plot.Line(dc, a.tip[0], a.tip[1], a.tip[2], a.end[0], a.end[1], a.end[2]);
    plot.Line(dc, a.tip[0], a.tip[1], a.tip[2], a.h1[0], a.h1[1], a.h1[2]);
    plot.Line(dc, a.tip[0], a.tip[1], a.tip[2], a.h2[0], a.h2[1], a.h2[2]);
  }
}

}  // namespace

void PaintLabArrows(gfx::Canvas& dc, const ViewPlot& plot) {
  static constexpr Arrow kArrows[5] = {
      {gfx::RGB(255, 255, 255), {0, 0, 2300}, {0, 0, 2150}, {22, -22, 2250}, {-22, 22, 2250}},
      {gfx::RGB(255, 0, 0), {0, 1300, 0}, {0, 1150, 0}, {30, 1250, 0}, {-30, 1250, 0}},
      {gfx::RGB(0, 255, 0), {0, -1300, 0}, {0, -1150, 0}, {30, -1250, 0}, {-30, -1250, 0}},
      {gfx::RGB(255, 255, 0), {1300, 0, 0}, {1150, 0, 0}, {1250, 30, 0}, {1250, -30, 0}},
      {gfx::RGB(0, 100, 255), {-1300, 0, 0}, {-1150, 0, 0}, {-1250, 30, 0}, {-1250, -30, 0}},
  };
  PaintArrows(dc, plot, kArrows);
}

void PaintBoxFrame(gfx::Canvas& dc, const ViewPlot& p, const BoxFrame& f) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, f.grid});
  for (int i = 1; i <= f.lines; ++i) {
    // `d` runs over the centred axes and `e` over the height: with step 100 the first line is at
    // -900 and 100, the last of 19 at 900 and 1900.
    const int d = f.step * i - 1000, e = f.step * i;
    p.Line(dc, d, -1000, 0, d, 1000, 0);
    p.Line(dc, -1000, d, 0, 1000, d, 0);
    p.Line(dc, -1000, d, 0, -1000, d, 2000);
    p.Line(dc, d, -1000, 0, d, -1000, 2000);
    p.Line(dc, -1000, -1000, e, -1000, 1000, e);
    p.Line(dc, -1000, -1000, e, 1000, -1000, e);
  }
  // Drawn after the grid, so the brighter outline covers the grid lines it meets.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
  static constexpr int kFloor[5][3] = {
      {-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}, {-1000, -1000, 0}};
  static constexpr int kWallX[5][3] = {
      {-1000, -1000, 0}, {-1000, -1000, 2000}, {-1000, 1000, 2000}, {-1000, 1000, 0}, {-1000, -1000, 0}};
  static constexpr int kWallY[5][3] = {
      {-1000, -1000, 0}, {-1000, -1000, 2000}, {1000, -1000, 2000}, {1000, -1000, 0}, {-1000, -1000, 0}};
  // The arrays decay to pointers to rows here, which loses their length; the loop relies on each
  // path having five points.
  for (const auto* path : {kFloor, kWallX, kWallY})
    for (int k = 0; k < 4; ++k)
      p.Line(dc, path[k][0], path[k][1], path[k][2], path[k + 1][0], path[k + 1][1], path[k + 1][2]);
  p.Line(dc, -1000, 0, 0, 1000, 0, 0);
  p.Line(dc, 0, -1000, 0, 0, 1000, 0);
  p.Line(dc, -1000, 0, 0, -1000, 0, 2000);
  // The Lab box ends here, with its arrows on the centre axes. The RGB box goes on with lines at
  // half height on the walls and arrows at the corner edges.
  if (!f.rgb) {
    p.Line(dc, 0, -1000, 0, 0, -1000, 2000);
    PaintLabArrows(dc, p);
    return;
  }
  p.Line(dc, -1000, 1000, 1000, -1000, -1000, 1000);
  p.Line(dc, 0, -1000, 0, 0, -1000, 2000);
  p.Line(dc, 1000, -1000, 1000, -1000, -1000, 1000);
  static constexpr Arrow kArrows[3] = {
      {gfx::RGB(255, 0, 0), {-1000, -1000, 2300}, {-1000, -1000, 2150}, {-1022, -978, 2250}, {-978, -1022, 2250}},
      {gfx::RGB(0, 255, 0), {-1000, 1300, 0}, {-1000, 1150, 0}, {-970, 1250, 0}, {-1030, 1250, 0}},
      {gfx::RGB(0, 100, 255), {1300, -1000, 0}, {1150, -1000, 0}, {1250, -970, 0}, {1250, -1030, 0}},
  };
  PaintArrows(dc, p, kArrows);
}

void FillProjectedSquare(gfx::Canvas& dc, const ViewPlot& plot, const double (&a)[3], const double (&b)[3],
                         gfx::Color colour) {
  gfx::Point pa, pb;
  if (!plot.Map(a[0], a[1], a[2], pa) || !plot.Map(b[0], b[1], b[2], pb)) return;
  const int cx = (pa.x + pb.x) / 2, cy = (pa.y + pb.y) / 2;
  // The half side takes the full distance, so neighbouring squares overlap and leave no gaps:
  // points (10, 10) and (13, 11) give half = 3, a square 6 pixels wide.
  const int half = std::max({std::abs(pa.x - pb.x), std::abs(pa.y - pb.y), 1});
  dc.FillSolidRect(gfx::Rect{cx - half, cy - half, cx + half, cy + half}, colour);
}

// Holds one flag per pixel. Negative sizes count as 0, since they would turn into a huge unsigned
// length.
DotCloud::DotCloud(const gfx::Rect& r)
    : rect_(r), drawn_(static_cast<std::size_t>(std::max(r.Width(), 0)) * std::max(r.Height(), 0)) {}

void DotCloud::Add(gfx::Point q) {
  const int w = rect_.Width(), h = rect_.Height();
  const int u = q.x - rect_.left, v = q.y - rect_.top;
  // Points one pixel outside are kept, because their dot can still reach into the rectangle.
  if (u < -1 || v < -1 || u > w || v > h) return;
  // Only pixels inside have a flag. Dots on the margin are added without a check for duplicates.
  if (u >= 0 && v >= 0 && u < w && v < h) {
    const std::size_t cell = static_cast<std::size_t>(v) * w + u;
    if (drawn_[cell]) return;
    drawn_[cell] = true;
  }
  corners_.insert(corners_.end(), {{q.x - 1, q.y - 1}, {q.x + 1, q.y - 1}, {q.x + 1, q.y + 1}, {q.x - 1, q.y + 1}});
}

void DotCloud::Paint(gfx::Canvas& dc, gfx::Color colour) const {
  // With no dots there is no polygon to hand over.
  if (corners_.empty()) return;
  dc.SelectPen(gfx::Pen{gfx::PS_NULL, 1, 0});
  dc.SelectBrush(gfx::Brush::Solid(colour));
  // Depends on Add storing exactly four corners for each dot.
  dc.PolyPolygon(corners_, std::vector<int>(corners_.size() / 4, 4));
}

}  // namespace gui::images
