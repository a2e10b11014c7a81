#pragma once
// Drawing in the graph space of a 3D difference graph: each point is projected with the
// shared View3DState, mapped into the plot rectangle (one scale for both axes unless the
// mapping says otherwise, y upwards)
// and truncated to a pixel. A point at or behind 0.95 of the viewer distance, or one that
// maps to no finite pixel, breaks the line instead of being drawn.

#include <string>

#include "core/data/state/graph_view_state.h"
#include "gui/common/script_font.h"
#include "gui/graphs/page_placement.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

struct PlotMapping {
  platform::gfx::Rect rect;  // the picture's client rectangle
  int range_x = 3600, range_y = 3600;
  float origin_x = 0.5f, origin_y = 0.5f;
  // 1 keeps one scale for both axes; 0 stretches each axis to its own extent.
  int aspect_mode = 1;
  // A printed page's placement in place of the rectangle, and pens that stand in for the plain
  // ones; both unset on screen.
  const graphs::PagePlacement* page = nullptr;
  std::span<const graphs::PenSwap> pens{};
};

class PlotPen {
 public:
  // The view is taken as View3DState stands now, once for all the points of a paint.
  PlotPen(platform::gfx::Canvas& dc, const PlotMapping& mapping)
      : dc_(dc), mapping_(mapping), projection_(core::View3DState), limit_(0.95 * core::View3DState.viewerDistance) {}

  void Select(platform::gfx::Color colour);
  void MoveTo(double x, double y, double z);
  void LineTo(double x, double y, double z);
  void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    MoveTo(x0, y0, z0);
    LineTo(x1, y1, z1);
  }
  // A chain through `n` points given as x, y, z triples.
  void Chain(const double (*points)[3], int n);
  // The pixel of a graph point; false when it cannot be shown.
  bool Pixel(double x, double y, double z, platform::gfx::Point& p) const;
  // The pixel of a plane point (u, v) in plot units from the origin, without projection.
  bool PlanePixel(double u, double v, platform::gfx::Point& p) const;
  const PlotMapping& Mapping() const { return mapping_; }

 private:
  platform::gfx::Canvas& dc_;
  PlotMapping mapping_;
  graphs::ViewProjection projection_;
  double limit_;
  bool shown_ = false;
};

// Text with its top-left corner at the plane point (u, v) of `pen`'s mapping; nothing where
// that point has no pixel.
void PlotText(platform::gfx::Canvas& dc, const PlotPen& pen, double u, double v, platform::gfx::Color colour,
              const std::string& text);

}  // namespace gui::colordiff
