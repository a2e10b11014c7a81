/*
 * Draws the wireframes of the 3D graphs as lines in graph units, with x for b*, y for a* and z for
 * L*, and leaves the projection to the caller's PlotPen. Each drawing function selects its own
 * colours, so callers need not set one first, and what is drawn later covers what came before. A
 * picture is therefore built from the grid through the outlines and arrows to the points.
 */
#include "gui/colordiff/common/difference_space.h"

#include <algorithm>
#include <cmath>

namespace gui::colordiff {

namespace gfx = platform::gfx;

void DrawSpaceGrid(PlotPen& pen) {
  pen.Select(gfx::RGB(40, 40, 130));
  // n = 1 gives -950 and n = 39 gives 950. The rim at 1000 is left to DrawSpaceOutlines, which
  // also draws over the grid lines through 0 (n = 20) when called afterwards.
  for (int n = 1; n <= 39; ++n) {
    const double v = 50.0 * n - 1000.0;
    pen.Line(v, -1000, 0, v, 1000, 0);
    pen.Line(-1000, v, 0, 1000, v, 0);
    pen.Line(0, v, -1000, 0, v, 1000);
    pen.Line(0, -1000, v, 0, 1000, v);
    pen.Line(v, 0, -1000, v, 0, 1000);
    pen.Line(-1000, 0, v, 1000, 0, v);
  }
}

void DrawHuePlane(PlotPen& pen, double a, double b) {
  // This also keeps (0, 0) away from the division by m below.
  if (a == 0 || b == 0) return;
  // The larger component is stretched to 1000 so that the plane ends at the cube's side. For a =
  // 3, b = -4, m is 4, hb is -1000 and ha is 750.
  const double m = std::max(std::fabs(a), std::fabs(b));
  const double hb = 1000.0 * b / m, ha = 1000.0 * a / m;
  pen.Select(gfx::RGB(30, 80, 30));
  for (int n = 1; n <= 19; ++n) {
    // One loop serves both directions: z runs from -900 to 900 for the level lines, f from -0.9 to
    // 0.9 for the upright ones.
    const double z = 100.0 * n - 1000.0, f = (n - 10) / 10.0;
    pen.Line(hb, ha, z, -hb, -ha, z);
    pen.Line(f * hb, f * ha, 1000, f * hb, f * ha, -1000);
  }
  pen.Select(gfx::RGB(150, 150, 0));
  const double edge[5][3] = {{hb, ha, -1000}, {-hb, -ha, -1000}, {-hb, -ha, 1000}, {hb, ha, 1000}, {hb, ha, -1000}};
  pen.Chain(edge, 5);
}

void DrawSpectraBoxGrid(PlotPen& pen, double size, double step) {
  pen.Select(gfx::RGB(40, 40, 130));
  // `step` must be above zero, as the loop ends only when v grows to `size`. With size 1000 and
  // step 250 the lines lie at 0, 250, 500 and 750; the far edge belongs to the outline.
  for (double v = 0; v < size; v += step) {
    pen.Line(v, 0, 0, v, size, 0);
    pen.Line(0, v, 0, size, v, 0);
    pen.Line(0, v, 0, 0, v, size);
    pen.Line(0, 0, v, 0, size, v);
    pen.Line(v, 0, 0, v, 0, size);
    pen.Line(0, 0, v, size, 0, v);
  }
}

void DrawSpectraBoxOutline(PlotPen& pen, double size) {
  pen.Select(gfx::RGB(170, 170, 170));
  const double floor[5][3] = {{0, 0, 0}, {0, size, 0}, {size, size, 0}, {size, 0, 0}, {0, 0, 0}};
  // The walls have four points and stay open at the foot, because the floor's outline already
  // draws that edge.
  const double wall_x[4][3] = {{0, 0, 0}, {0, 0, size}, {0, size, size}, {0, size, 0}};
  const double wall_y[4][3] = {{0, 0, 0}, {0, 0, size}, {size, 0, size}, {size, 0, 0}};
  pen.Chain(floor, 5), pen.Chain(wall_x, 4), pen.Chain(wall_y, 4);
}

void DrawColourSpaceBox(PlotPen& pen, double half, double height) {
  pen.Select(gfx::RGB(40, 40, 130));
  // The lines are counted from the edge, not from the axis. A half of 300 gives -200 to 200 and
  // meets 0, while 250 would give -150, -50, 50 and 150, so `half` should be a multiple of 100.
  for (double v = 100 - half; v < half; v += 100) {
    pen.Line(v, -half, 0, v, half, 0);
    pen.Line(-half, v, 0, half, v, 0);
    pen.Line(0, v, 0, 0, v, height);
    pen.Line(v, 0, 0, v, 0, height);
  }
  for (double v = 100; v < height; v += 100) {
    pen.Line(0, -half, v, 0, half, v);
    pen.Line(-half, 0, v, half, 0, v);
  }
  pen.Select(gfx::RGB(170, 170, 170));
  const double floor[5][3] = {
      {-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}, {-half, -half, 0}};
  // These walls stand across the middle of the floor, so their open feet are closed by the axis
  // lines below and not by the floor's outline.
  const double wall_x[4][3] = {{0, -half, 0}, {0, -half, height}, {0, half, height}, {0, half, 0}};
  const double wall_y[4][3] = {{-half, 0, 0}, {-half, 0, height}, {half, 0, height}, {half, 0, 0}};
  pen.Chain(floor, 5), pen.Chain(wall_x, 4), pen.Chain(wall_y, 4);
  pen.Line(-half, 0, 0, half, 0, 0);
  pen.Line(0, -half, 0, 0, half, 0);
  pen.Line(0, 0, 0, 0, 0, height);
}

void DrawSpaceOutlines(PlotPen& pen) {
  pen.Select(gfx::RGB(170, 170, 170));
  const double ab[5][3] = {{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}, {-1000, -1000, 0}};
  const double al[5][3] = {{0, -1000, -1000}, {0, -1000, 1000}, {0, 1000, 1000}, {0, 1000, -1000}, {0, -1000, -1000}};
  const double bl[5][3] = {{-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, -1000}, {-1000, 0, -1000}};
  pen.Chain(ab, 5);
  pen.Chain(al, 5);
  pen.Chain(bl, 5);
  pen.Line(-1000, 0, 0, 1000, 0, 0);
  pen.Line(0, -1000, 0, 0, 1000, 0);
  pen.Line(0, 0, -1000, 0, 0, 1000);
}

std::vector<SpaceArrow> SpaceArrows(double l, double ab, bool minus_l) {
  std::vector<SpaceArrow> arrows;
  // The first end is the shaft, 150 back from the tip, and the other two are barbs, 50 back. The
  // L* barbs go 22 sideways in both x and y, about 31 in all, to match the 30 of the other arrows.
  arrows.push_back({gfx::RGB(255, 255, 255), {0, 0, l}, {{0, 0, l - 150}, {22, -22, l - 50}, {-22, 22, l - 50}}});
  if (minus_l)
    arrows.push_back({gfx::RGB(110, 110, 110), {0, 0, -l}, {{0, 0, 150 - l}, {22, -22, 50 - l}, {-22, 22, 50 - l}}});
  arrows.push_back({gfx::RGB(255, 0, 0), {0, ab, 0}, {{0, ab - 150, 0}, {30, ab - 50, 0}, {-30, ab - 50, 0}}});
  arrows.push_back({gfx::RGB(0, 255, 0), {0, -ab, 0}, {{0, 150 - ab, 0}, {30, 50 - ab, 0}, {-30, 50 - ab, 0}}});
  arrows.push_back({gfx::RGB(255, 255, 0), {ab, 0, 0}, {{ab - 150, 0, 0}, {ab - 50, 30, 0}, {ab - 50, -30, 0}}});
  arrows.push_back({gfx::RGB(0, 100, 255), {-ab, 0, 0}, {{150 - ab, 0, 0}, {50 - ab, 30, 0}, {50 - ab, -30, 0}}});
  return arrows;
}

void DrawSpaceArrows(PlotPen& pen) {
  // Built once on the first call; the list holds plain graph coordinates and colours, so it serves
  // any canvas.
  static const std::vector<SpaceArrow> arrows = SpaceArrows(1300, 1300, true);
  DrawArrows(pen, arrows);
}

void DrawPointBox(PlotPen& pen, const SpacePoint& p, bool flame, bool line) {
  const gfx::Color frame = gfx::RGB(170, 170, 170);
  // The nine edges that lie in the coordinate planes come first, and the three that meet at p are
  // added after the line.
  if (flame) {
    pen.Select(frame);
    pen.Line(0, 0, 0, p[0], 0, 0);
    pen.Line(0, 0, 0, 0, p[1], 0);
    pen.Line(0, 0, 0, 0, 0, p[2]);
    const double c1[3][3] = {{p[0], 0, 0}, {p[0], p[1], 0}, {0, p[1], 0}};
    const double c2[3][3] = {{0, p[1], 0}, {0, p[1], p[2]}, {0, 0, p[2]}};
    const double c3[3][3] = {{p[0], 0, 0}, {p[0], 0, p[2]}, {0, 0, p[2]}};
    pen.Chain(c1, 3), pen.Chain(c2, 3), pen.Chain(c3, 3);
  }
  if (line) {
    pen.Select(gfx::RGB(220, 220, 0));
    pen.Line(0, 0, 0, p[0], p[1], p[2]);
  }
  if (flame) {
    pen.Select(frame);
    pen.Line(p[0], p[1], p[2], p[0], p[1], 0);
    pen.Line(p[0], p[1], p[2], 0, p[1], p[2]);
    pen.Line(p[0], p[1], p[2], p[0], 0, p[2]);
  }
}

bool DrawPointDot(gfx::Canvas& dc, PlotPen& pen, const SpacePoint& p, bool dot, gfx::Point& pixel, int radius) {
  // The pixel is worked out even with `dot` off, so the caller can still place a label there; true
  // means that the point has a pixel, not that a circle was drawn.
  if (!pen.Pixel(p[0], p[1], p[2], pixel)) return false;
  if (dot) {
    pen.Select(gfx::RGB(255, 100, 100));
    dc.Ellipse(pixel.x - radius, pixel.y - radius, pixel.x + radius, pixel.y + radius);
  }
  return true;
}

}  // namespace gui::colordiff
