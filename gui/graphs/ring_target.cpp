/*
 * Draws the black ring field of a difference plot and places differences on it. DrawRingTarget
 * sets the mapping that the other drawing functions rely on and leaves it set, so it comes first.
 * Points and bars share one conversion from difference to field unit, and RingTargetScale supplies
 * a full scale for it.
 */
#include "gui/graphs/ring_target.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The cast truncates towards zero and nothing is clamped: -2.5 on scale 5 gives 100, and a
// difference beyond the scale lands outside 0..400. `scale` must not be 0.
int Scaled(double d, double scale) { return static_cast<int>(d * 200 / scale) + 200; }

}  // namespace

// `steps` must not be empty. A NaN fails both comparisons and gets the last step.
double RingTargetScale(double m, std::span<const double> steps) {
  for (std::size_t i = 0; i + 1 < steps.size(); ++i)
    if (steps[i] < m && m <= steps[i + 1]) return steps[i + 1];
  return steps.back();
}

void DrawRingTarget(gfx::Canvas& dc, gfx::Size client, const RingTargetLayout& layout) {
  dc.FillSolidRect({0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(layout.window_width, layout.window_height);
  // The negative height turns y upwards.
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * layout.origin_x), static_cast<int>(client.cy * layout.origin_y));
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(50, 50, 200)});
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
  // Largest first, because a filled ring covers what lies inside it.
  for (int r = 200; r >= 20; r -= 20) dc.Ellipse(200 - r, 200 - r, 200 + r, 200 + r);
  for (int j = 1; j <= 19; ++j) {
    // DrawRingTargetFrames draws the centre lines.
    if (j == 10) continue;
    Line(dc, 20 * j, 0, 20 * j, 400);
    Line(dc, 0, 20 * j, 400, 20 * j);
    Line(dc, layout.bar_left, 20 * j, layout.bar_right, 20 * j);
  }
}

void PlotDifferencePoint(gfx::Canvas& dc, double dx, double dy, double scale, const gfx::Brush* fill) {
  const int x = Scaled(dx, scale), y = Scaled(dy, scale);
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(150, 150, 150)});
  Line(dc, x, 200, x, y);
  Line(dc, 200, y, x, y);
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(0, 255, 0)});
  Line(dc, 200, 200, x, y);
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(255, 5, 5)});
  if (fill) dc.SelectBrush(*fill);
  // Drawn last, so the circle covers the line ends.
  dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
}

void DrawDifferenceBar(gfx::Canvas& dc, int xc, double d, double scale) {
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(0, 255, 0)});
  const int y = Scaled(d, scale);
  for (int x = xc - 3; x <= xc + 3; ++x) Line(dc, x, 200, x, y);
}

void DrawRingTargetFrames(gfx::Canvas& dc, const RingTargetLayout& layout) {
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(0, 255, 255)});
  const gfx::Point square[] = {{0, 0}, {0, 400}, {400, 400}, {400, 0}, {0, 0}};
  const gfx::Point bar[] = {{layout.bar_left, 0},
                            {layout.bar_left, 400},
                            {layout.bar_right, 400},
                            {layout.bar_right, 0},
                            {layout.bar_left, 0}};
  dc.Polyline(square);
  dc.Polyline(bar);
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(150, 150, 150)});
  Line(dc, 0, 200, 400, 200);
  Line(dc, 200, 0, 200, 400);
  Line(dc, layout.bar_left, 200, layout.bar_right, 200);
}

}  // namespace gui::graphs
