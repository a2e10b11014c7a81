/*
 * Paints two sets of L*a*b* points in a fixed 3D frame whose floor reaches 1500 units from the
 * centre and whose walls are 2000 high. The frame is drawn first, then the standard and then the
 * sample, so the sample covers the standard where they meet. LabExtent measures the same
 * geometries without drawing.
 */
#include "gui/colordiff/common/lab_3d_graph.h"

#include <algorithm>
#include <cmath>

#include "core/colour/geometry_angles.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

struct SampleColours {
  gfx::Color line, connect, dot, number;
};

}  // namespace

double LabExtent(const Lab3DInput& in) {
  double m = 0;
  // A count of 0 or less gives 0 without reading the arrays; above that both pointers must be set.
  const int count = std::clamp(in.geometry_count, 0, 10);
  for (int g = 0; g < count; ++g)
    for (int c = 0; c < 3; ++c) m = std::max({m, std::fabs(in.target[g][c]), std::fabs(in.trial[g][c])});
  return m;
}

void PaintLab3DGraph(gfx::Canvas& dc, const gfx::Rect& client, const Lab3DInput& in) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  // Written as a negation so that a NaN scale is turned away along with zero and negative ones,
  // before the divisions by s.
  if (!in.target || !in.trial || !(in.scale > 0)) return;
  const double s = in.scale;
  const int saved = dc.SaveDC();
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(18));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  // The factor 0.75 is the floor's 1500 over the walls' 2000: with s = 100, L* 100 reaches the top
  // and a* or b* 75 the floor's edge.
  dc.TextOut(client.left + 10, client.top + 5, Format("L* SCALE = %3.0f, a*,b* SCALE = %3.0f", s, 0.75 * s));
  dc.IntersectClipRect(client);
  PlotPen pen(dc, {client, 3600, 3600, 0.5f, 0.5f});
  pen.Select(gfx::RGB(40, 40, 130));
  // The lines stop at 1400, as the edges at 1500 are drawn by the outlines below.
  for (int v = -1400; v <= 1400; v += 100) {
    pen.Line(v, -1500, 0, v, 1500, 0);
    pen.Line(-1500, v, 0, 1500, v, 0);
    pen.Line(0, v, 0, 0, v, 2000);
    pen.Line(v, 0, 0, v, 0, 2000);
  }
  for (int z = 100; z <= 1900; z += 100) {
    pen.Line(0, -1500, z, 0, 1500, z);
    pen.Line(-1500, 0, z, 1500, 0, z);
  }
  pen.Select(gfx::RGB(170, 170, 170));
  const double floor[5][3] = {
      {-1500, -1500, 0}, {-1500, 1500, 0}, {1500, 1500, 0}, {1500, -1500, 0}, {-1500, -1500, 0}};
  const double al[5][3] = {{0, -1500, 0}, {0, -1500, 2000}, {0, 1500, 2000}, {0, 1500, 0}, {0, -1500, 0}};
  const double bl[5][3] = {{-1500, 0, 0}, {-1500, 0, 2000}, {1500, 0, 2000}, {1500, 0, 0}, {-1500, 0, 0}};
  pen.Chain(floor, 5), pen.Chain(al, 5), pen.Chain(bl, 5);
  pen.Line(-1500, 0, 0, 1500, 0, 0);
  pen.Line(0, -1500, 0, 0, 1500, 0);
  pen.Line(0, 0, 0, 0, 0, 2000);
  DrawArrows(pen, SpaceArrows(2300, 1800, false));

  dc.SelectFont(GothicFont(14));
  const int count = std::clamp(in.geometry_count, 0, 10);
  // Without a toggle array every option is off.
  auto on = [&](int slot) { return in.toggles && in.toggles[slot] == 1; };
  auto samples = [&](const double(*lab)[5], const SampleColours& colours) {
    auto point = [&](int g) {
      // With s = 100, L* 50, a* 10 and b* -20 become x = -400, y = 200, z = 1000.
      return std::array<double, 3>{lab[g][2] * 2000 / s, lab[g][1] * 2000 / s, lab[g][0] * 2000 / s};
    };
    for (int g = 0; g < count; ++g) {
      const auto p = point(g);
      if (on(4)) {
        pen.Select(colours.line);
        pen.Line(0, 0, 0, p[0], p[1], p[2]);
      }
      // The last geometry has no successor, so n points get n - 1 joins.
      if (on(5) && g + 1 < count) {
        const auto q = point(g + 1);
        pen.Select(colours.connect);
        pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
      }
      gfx::Point px;
      // Only the dot and the number need a pixel; the lines are already drawn, so a point without
      // one still keeps its joins.
      if (!pen.Pixel(p[0], p[1], p[2], px)) continue;
      if (on(2)) {
        pen.Select(colours.dot);
        dc.Ellipse(px.x - 3, px.y - 3, px.x + 3, px.y + 3);
      }
      if (on(1)) {
        dc.SetTextColor(colours.number);
        dc.TextOut(px.x + 15, px.y + 12, Format("%3.0f", core::SignedAspecularAngle(g)));
      }
    }
  };
  // The standard gets the darker shades of the sample's colours.
  samples(in.target, {gfx::RGB(120, 120, 0), gfx::RGB(10, 120, 10), gfx::RGB(120, 0, 0), gfx::RGB(100, 100, 100)});
  samples(in.trial, {gfx::RGB(255, 255, 0), gfx::RGB(0, 255, 0), gfx::RGB(255, 100, 100), gfx::RGB(150, 150, 150)});
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
