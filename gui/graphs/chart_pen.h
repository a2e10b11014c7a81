#pragma once
// Lines and points of a 3D chart under the shared view: each point projected with
// View3DState, mapped into the chart rectangle (one scale for both axes, y upwards) and
// truncated to whole pixels. A point at or behind the eye is not drawn.

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

class ChartPen {
 public:
  // range: the units the rectangle's width and height span; origin: the fractions of width
  // and height where the view's origin lies.
  ChartPen(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, int range_x, int range_y, float origin_x,
           float origin_y)
      : dc_(dc),
        rect_(rect),
        view_(core::View3DState),
        range_x_(range_x),
        range_y_(range_y),
        origin_x_(origin_x),
        origin_y_(origin_y) {}
  // One pixel per unit, the origin at 23 % of the width and half the height.
  ChartPen(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect)
      : ChartPen(dc, rect, rect.Width(), rect.Height(), 0.23f, 0.5f) {}

  bool Pixel(double x, double y, double z, platform::gfx::Point& p) const {
    double u = 0, v = 0, depth = 0;
    ProjectPoint(view_, x, y, z, u, v, depth);
    if (depth >= 0.95 * view_.viewerDistance) return false;
    MapToPlotRect(rect_, range_x_, range_y_, 1, -1, origin_x_, origin_y_, 1, u, v);
    return ToPixel(u + rect_.left, v + rect_.top, p);
  }
  void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    platform::gfx::Point a, b;
    if (!Pixel(x0, y0, z0, a) || !Pixel(x1, y1, z1, b)) return;
    dc_.MoveTo(a.x, a.y);
    dc_.LineTo(b.x, b.y);
  }
  void Select(platform::gfx::Color c) { dc_.SelectPen(platform::gfx::Pen{platform::gfx::PS_SOLID, 1, c}); }

  // The reference grid of a box of side `size` standing on the floor against the walls x = 0
  // and y = 0: lines every `step` from 0 to `last`, across the floor and up both walls.
  void BoxGrid(double size, double step, double last) {
    for (double u = 0; u <= last; u += step) {
      Line(u, 0, 0, u, size, 0);
      Line(0, u, 0, size, u, 0);
      Line(0, u, 0, 0, u, size);
      Line(0, 0, u, 0, size, u);
      Line(u, 0, 0, u, 0, size);
      Line(0, 0, u, size, 0, u);
    }
  }
  // The same box's edges: the floor and the two walls' outlines.
  void BoxEdges(double size) {
    Line(0, 0, 0, 0, size, 0);
    Line(0, size, 0, size, size, 0);
    Line(size, size, 0, size, 0, 0);
    Line(size, 0, 0, 0, 0, 0);
    Line(0, 0, 0, 0, 0, size);
    Line(0, 0, size, 0, size, size);
    Line(0, size, size, 0, size, 0);
    Line(0, 0, size, size, 0, size);
    Line(size, 0, size, size, 0, 0);
  }

 private:
  platform::gfx::Canvas& dc_;
  platform::gfx::Rect rect_;
  const core::View3DStateRecord& view_;
  int range_x_, range_y_;
  float origin_x_, origin_y_;
};

}  // namespace gui::graphs
