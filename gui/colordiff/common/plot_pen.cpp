#include "gui/colordiff/common/plot_pen.h"

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/view3d_state.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;

void PlotPen::Select(gfx::Color colour) { dc_.SelectPen(graphs::SwappedPen(mapping_.pens, colour)); }

bool PlotPen::PlanePixel(double u, double v, gfx::Point& p) const {
  if (mapping_.page) return graphs::PlacePagePoint(*mapping_.page, u, v, p);
  graphs::MapToPlotRect(mapping_.rect, mapping_.range_x, mapping_.range_y, 1, -1, mapping_.origin_x, mapping_.origin_y,
                        mapping_.aspect_mode, u, v);
  return graphs::ToPixel(u + mapping_.rect.left, v + mapping_.rect.top, p);
}

bool PlotPen::Pixel(double x, double y, double z, gfx::Point& p) const {
  double u = 0, v = 0, depth = 0;
  projection_.Project(x, y, z, u, v, depth);
  if (depth >= limit_) return false;
  return PlanePixel(u, v, p);
}

void PlotPen::MoveTo(double x, double y, double z) {
  gfx::Point p;
  shown_ = Pixel(x, y, z, p);
  if (shown_) dc_.MoveTo(p.x, p.y);
}

void PlotPen::LineTo(double x, double y, double z) {
  gfx::Point p;
  const bool shown = Pixel(x, y, z, p);
  if (shown && shown_)
    dc_.LineTo(p.x, p.y);
  else if (shown)
    dc_.MoveTo(p.x, p.y);
  shown_ = shown;
}

void PlotPen::Chain(const double (*points)[3], int n) {
  if (n <= 0) return;
  MoveTo(points[0][0], points[0][1], points[0][2]);
  for (int i = 1; i < n; ++i) LineTo(points[i][0], points[i][1], points[i][2]);
}

void PlotText(gfx::Canvas& dc, const PlotPen& pen, double u, double v, gfx::Color colour, const std::string& text) {
  gfx::Point p;
  if (!pen.PlanePixel(u, v, p)) return;
  dc.SetTextColor(colour);
  dc.TextOut(p.x, p.y, text);
}

}  // namespace gui::colordiff
