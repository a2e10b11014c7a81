#pragma once
// The 3-D boxes of the primary-data check's mesh graphs: a point of a 300-unit box projected
// with the shared view (taken once per paint) and placed by the box's origin in the graph
// area, and the box's ruled back faces and near edges.

#include <vector>

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

class CheckBoxPlot {
 public:
  // `range_x` x `range_y` virtual units over `area`, y upwards, one common scale; the box's
  // origin at the fractions (fx, fy) of the area.
  CheckBoxPlot(const platform::gfx::Rect& area, int range_x, int range_y, float fx, float fy)
      : area_(area), range_x_(range_x), range_y_(range_y), fx_(fx), fy_(fy), projection_(core::View3DState) {}

  // A plane point, not projected (the labels beside a box).
  platform::gfx::Point Place(double u, double v) const {
    graphs::MapToPlotRect(area_, range_x_, range_y_, 1, -1, fx_, fy_, 1, u, v);
    platform::gfx::Point p;
    graphs::ToPixel(u, v, p);
    return p;
  }
  platform::gfx::Point At(double x, double y, double z) const {
    double u = 0, v = 0;
    projection_.Project(x, y, z, u, v);
    return Place(u, v);
  }
  void Segment(std::vector<platform::gfx::Point>& out, double x0, double y0, double z0, double x1, double y1,
               double z1) const {
    out.push_back(At(x0, y0, z0));
    out.push_back(At(x1, y1, z1));
  }

 private:
  platform::gfx::Rect area_;
  int range_x_, range_y_;
  float fx_, fy_;
  graphs::ViewProjection projection_;
};

// The floor and the two back walls ruled at every 300 / `divisions` units (pen 50, 50, 200),
// then the box's edges that meet at the origin's faces (pen 0, 255, 255).
void DrawCheckBox(platform::gfx::Canvas& dc, const CheckBoxPlot& plot, int divisions);

}  // namespace gui::primarydata
