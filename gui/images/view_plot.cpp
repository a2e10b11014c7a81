#include "gui/images/view_plot.h"

#include <algorithm>
#include <cstdlib>

#include "gui/graphs/view3d_state.h"

namespace gui::images {

namespace gfx = platform::gfx;

bool ViewPlot::Map(double x, double y, double z, gfx::Point& p) const {
  double u = x, v = y;
  if (three_d) graphs::ProjectViewPoint(x, y, z, u, v);
  graphs::MapToPlotRect(rect, range_x, range_y, 1, -1, origin_x, origin_y, 1, u, v);
  return graphs::ToPixel(u, v, p);
}

void ViewPlot::Line(gfx::Canvas& dc, double x0, double y0, double z0, double x1, double y1, double z1) const {
  gfx::Point a, b;
  if (!Map(x0, y0, z0, a) || !Map(x1, y1, z1, b)) return;
  dc.MoveTo(a);
  dc.LineTo(b);
}

void PaintLabArrows(gfx::Canvas& dc, const ViewPlot& plot) {
  struct Arrow {
    gfx::Color colour;
    int tip[3], end[3], h1[3], h2[3];
  };
  static constexpr Arrow kArrows[5] = {
      {gfx::RGB(255, 255, 255), {0, 0, 2300}, {0, 0, 2150}, {22, -22, 2250}, {-22, 22, 2250}},
      {gfx::RGB(255, 0, 0), {0, 1300, 0}, {0, 1150, 0}, {30, 1250, 0}, {-30, 1250, 0}},
      {gfx::RGB(0, 255, 0), {0, -1300, 0}, {0, -1150, 0}, {30, -1250, 0}, {-30, -1250, 0}},
      {gfx::RGB(255, 255, 0), {1300, 0, 0}, {1150, 0, 0}, {1250, 30, 0}, {1250, -30, 0}},
      {gfx::RGB(0, 100, 255), {-1300, 0, 0}, {-1150, 0, 0}, {-1250, 30, 0}, {-1250, -30, 0}},
  };
  for (const Arrow& a : kArrows) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, a.colour});
    plot.Line(dc, a.tip[0], a.tip[1], a.tip[2], a.end[0], a.end[1], a.end[2]);
    plot.Line(dc, a.tip[0], a.tip[1], a.tip[2], a.h1[0], a.h1[1], a.h1[2]);
    plot.Line(dc, a.tip[0], a.tip[1], a.tip[2], a.h2[0], a.h2[1], a.h2[2]);
  }
}

void PaintLabBoxFrame(gfx::Canvas& dc, const ViewPlot& p) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(90, 90, 90)});
  for (int i = 1; i <= 19; ++i) {
    const int d = 100 * i - 1000, e = 100 * i;
    p.Line(dc, d, -1000, 0, d, 1000, 0);
    p.Line(dc, -1000, d, 0, 1000, d, 0);
    p.Line(dc, -1000, d, 0, -1000, d, 2000);
    p.Line(dc, d, -1000, 0, d, -1000, 2000);
    p.Line(dc, -1000, -1000, e, -1000, 1000, e);
    p.Line(dc, -1000, -1000, e, 1000, -1000, e);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
  static constexpr int kFloor[5][3] = {
      {-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}, {-1000, -1000, 0}};
  static constexpr int kWallX[5][3] = {
      {-1000, -1000, 0}, {-1000, -1000, 2000}, {-1000, 1000, 2000}, {-1000, 1000, 0}, {-1000, -1000, 0}};
  static constexpr int kWallY[5][3] = {
      {-1000, -1000, 0}, {-1000, -1000, 2000}, {1000, -1000, 2000}, {1000, -1000, 0}, {-1000, -1000, 0}};
  for (const auto* path : {kFloor, kWallX, kWallY})
    for (int k = 0; k < 4; ++k)
      p.Line(dc, path[k][0], path[k][1], path[k][2], path[k + 1][0], path[k + 1][1], path[k + 1][2]);
  p.Line(dc, -1000, 0, 0, 1000, 0, 0);
  p.Line(dc, 0, -1000, 0, 0, 1000, 0);
  p.Line(dc, -1000, 0, 0, -1000, 0, 2000);
  p.Line(dc, 0, -1000, 0, 0, -1000, 2000);
  PaintLabArrows(dc, p);
}

void FillProjectedSquare(gfx::Canvas& dc, const ViewPlot& plot, const double (&a)[3], const double (&b)[3],
                         gfx::Color colour) {
  gfx::Point pa, pb;
  if (!plot.Map(a[0], a[1], a[2], pa) || !plot.Map(b[0], b[1], b[2], pb)) return;
  const int cx = (pa.x + pb.x) / 2, cy = (pa.y + pb.y) / 2;
  const int half = std::max({std::abs(pa.x - pb.x), std::abs(pa.y - pb.y), 1});
  dc.FillSolidRect(gfx::Rect{cx - half, cy - half, cx + half, cy + half}, colour);
}

}  // namespace gui::images
