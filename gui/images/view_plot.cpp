#include "gui/images/view_plot.h"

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

}  // namespace gui::images
