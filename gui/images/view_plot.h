#pragma once
// The plot mapping of the viewers' graphs: a point projected through the shared 3D view (or
// taken as it is for flat panels), mapped into a rectangle with one scale for both axes and
// truncated to pixels; and the axis arrows of the CIELAB box (x b*, y a*, z L*).

#include <vector>

#include "platform/gfx/canvas.h"

namespace gui::images {

struct ViewPlot {
  const platform::gfx::Rect& rect;
  int range_x = 3600, range_y = 3600;
  float origin_x = 0.5f, origin_y = 0.5f;
  bool three_d = true;

  // False for a point that does not project to a finite pixel.
  bool Map(double x, double y, double z, platform::gfx::Point& p) const;
  void Line(platform::gfx::Canvas& dc, double x0, double y0, double z0, double x1, double y1, double z1) const;
  void Line(platform::gfx::Canvas& dc, double x0, double y0, double x1, double y1) const {
    Line(dc, x0, y0, 0, x1, y1, 0);
  }
};

// L* up in white, +a* red, -a* green, +b* yellow, -b* blue: a shaft and two head strokes each.
void PaintLabArrows(platform::gfx::Canvas& dc, const ViewPlot& plot);

// The box of the distribution views (x -1000..1000, y -1000..1000, z 0..2000): a grid of
// `lines` lines `step` apart on the floor and the back walls x = -1000 and y = -1000, their
// outlines, then the centre lines and arrows of CIELAB (x b*, y a*, z L*) or of RGB (x B,
// y G, z R, the arrows along the corner edges).
struct BoxFrame {
  int step = 100, lines = 19;
  platform::gfx::Color grid = platform::gfx::RGB(90, 90, 90);
  bool rgb = false;
};
void PaintBoxFrame(platform::gfx::Canvas& dc, const ViewPlot& plot, const BoxFrame& frame);
inline void PaintLabBoxFrame(platform::gfx::Canvas& dc, const ViewPlot& plot) { PaintBoxFrame(dc, plot, {}); }

// A square about the midpoint of two projected points, its half side the larger of their
// pixel distances (at least 1): one density sub-cell on a plane of the box.
void FillProjectedSquare(platform::gfx::Canvas& dc, const ViewPlot& plot, const double (&a)[3], const double (&b)[3],
                         platform::gfx::Color colour);

// The point clouds of the 3D views: a small square dot per projected point. Clouds of
// hundreds of thousands of points land mostly on dots already there; each pixel's dot is
// kept once and all are filled in one call.
class DotCloud {
 public:
  explicit DotCloud(const platform::gfx::Rect& r);
  void Add(platform::gfx::Point q);
  void Paint(platform::gfx::Canvas& dc, platform::gfx::Color colour) const;

 private:
  platform::gfx::Rect rect_;
  std::vector<bool> drawn_;
  std::vector<platform::gfx::Point> corners_;
};

}  // namespace gui::images
