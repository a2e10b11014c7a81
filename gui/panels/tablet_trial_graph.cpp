/*
 * Turns up to four trial steps into one picture, either as score bars or as difference lines over
 * the same 400 x 200 grid. The painter first works out all differences against the target, so both
 * drawings read the same two arrays, and then one branch draws bands, data, frame and caption in
 * that order, since later fills cover earlier ones. The small drawing helpers leave their pen,
 * text colour and background mode selected, and the painter relies on that within a branch. The
 * step labels and marks are drawn for every indicator, and the saved canvas state is put back at
 * the end.
 */
#include "gui/panels/tablet_trial_graph.h"

#include <algorithm>

#include "core/colour/audi2000.h"
#include "core/colour/flop_match_score.h"
#include "gui/common/script_font.h"
#include "gui/graphs/stepped_scale.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

struct AngleStyle {
  int geometry;
  const char* legend;
  gfx::Color colour;
  int width;
};
// The geometry indexes a step's six differences and also places the legend line, so a changed
// number moves both.
constexpr AngleStyle kAngles[] = {
    {1, " 15 deg.", RGB(80, 250, 80), 2}, {3, " 45 deg.", RGB(25, 150, 25), 2}, {5, "105 deg.", RGB(20, 120, 20), 1}};

// Leaves its pen selected: the circles drawn after a difference line take their colour and width
// from it.
void Line(gfx::Canvas& dc, gfx::Color c, int x0, int y0, int x1, int y1, int width = 1) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, width, c});
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The edges must rise within 0..200. The fills come first because they would cover the grid, which
// has a line every 20 units across and every 10 up.
void Bands(gfx::Canvas& dc, const int (&edges)[2], const gfx::Color (&colours)[3]) {
  dc.FillSolidRect(gfx::Rect{0, 0, 400, edges[0]}, colours[0]);
  dc.FillSolidRect(gfx::Rect{0, edges[0], 400, edges[1]}, colours[1]);
  dc.FillSolidRect(gfx::Rect{0, edges[1], 400, 200}, colours[2]);
  for (int n = 1; n <= 19; ++n) {
    Line(dc, RGB(50, 50, 200), 20 * n, 0, 20 * n, 200);
    Line(dc, RGB(50, 50, 200), 0, 10 * n, 400, 10 * n);
  }
}

void Frame(gfx::Canvas& dc) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(0, 255, 255)});
  const gfx::Point frame[] = {{0, 0}, {0, 200}, {400, 200}, {400, 0}, {0, 0}};
  dc.Polyline(frame);
}

void Caption(gfx::Canvas& dc, const std::string& text) {
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(220, 220, 220));
  dc.TextOut(0, 223, text);
}

}  // namespace

// Zero is answered before the lookup because the table starts with 0 and the painter divides by
// the result. A largest difference of 4.5 gives 5.
double TabletTrialScale(double m) {
  if (m == 0.0) return 4.0;
  const int i = graphs::SteppedScaleIndex(kTabletTrialScales, m, static_cast<int>(std::size(kTabletTrialScales)) - 1);
  return kTabletTrialScales[i];
}

void PaintTabletTrialGraph(gfx::Canvas& dc, gfx::Size client, const TabletTrialView& v) {
  // Filled in client pixels, so it comes before the 450 x 400 mapping is set.
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  const int saved = dc.SaveDC();
  dc.SelectClipRect(gfx::Rect{0, 0, client.cx, client.cy});
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(450, 400);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.05), static_cast<int>(client.cy * 0.97));
  dc.SelectFont(GothicFont(16));

  // A step without data keeps zeros here; result[0] is the mean that the bars turn into a score.
  double values[4][6] = {};
  double mean[4] = {};
  for (int k = 0; k < 4; ++k) {
    if (!v.steps[k].has_data) continue;
    double result[2] = {};
    core::DeltaEAudi2000ThreeAngle(values[k], result, v.steps[k].lab.data(), v.target.data());
    mean[k] = result[0];
  }
  if (v.indicator == 0) {
    // Edges 120 and 160 are the bar tops of qualities 69 and 92, as 69 * 200 / 115 = 120.
    Bands(dc, {120, 160}, {RGB(50, 0, 0), RGB(50, 50, 0), RGB(0, 50, 0)});
    Line(dc, RGB(220, 220, 0), 0, 120, 400, 120);
    Line(dc, RGB(30, 240, 20), 0, 160, 400, 160);
    for (int k = 0; k < 4; ++k) {
      if (!v.steps[k].has_data) continue;
      int colour[3] = {};
      const int q = core::DifferenceToScore(static_cast<float>(mean[k]), colour);
      const int top = TabletHitBarTop(q);
      dc.FillSolidRect(gfx::Rect{100 * k + 30, 0, 100 * k + 70, top}, RGB(colour[0], colour[1], colour[2]));
      dc.SetBkMode(gfx::TRANSPARENT);
      dc.SetTextColor(RGB(220, 220, 220));
      dc.TextOut(100 * k + 37, top + 22, Format("%3d", q));
    }
    Frame(dc);
    Caption(dc, Format("HIT QUALITY [%%]"));
  } else if (v.indicator == 1) {
    // The edges are fixed heights, so their value follows the scale: 0.8 and 1.6 at scale 4, 2 and
    // 4 at scale 10.
    Bands(dc, {40, 80}, {RGB(0, 50, 0), RGB(50, 50, 0), RGB(50, 0, 0)});
    Line(dc, RGB(30, 240, 20), 0, 40, 400, 40);
    Line(dc, RGB(220, 220, 0), 0, 80, 400, 80);
    double m = 0.0;
    for (int k = 0; k < 4; ++k)
      if (v.steps[k].has_data)
        for (int g : {1, 3, 5}) m = std::max(m, values[k][g]);
    const double s = TabletTrialScale(m);
    auto y = [s](double value) { return static_cast<int>(value * 200.0 / s); };
    // Without the null brush the circles would be filled and hide the line ends under them.
    dc.SelectBrush(gfx::Brush::Null());
    for (const AngleStyle& a : kAngles) {
      if (v.solid && a.geometry != 3) continue;
      for (int k = 0; k < 3; ++k) {
        if (!v.steps[k + 1].has_data) continue;
        const int x0 = 100 * k + 40, y0 = y(values[k][a.geometry]);
        const int x1 = 100 * (k + 1) + 40, y1 = y(values[k + 1][a.geometry]);
        Line(dc, a.colour, x0, y0, x1, y1, a.width);
        dc.Ellipse(x0 - 4, y0 - 4, x0 + 4, y0 + 4);
        dc.Ellipse(x1 - 4, y1 - 4, x1 + 4, y1 + 4);
      }
    }
    Frame(dc);
    Caption(dc, Format("DE SCALE:%4.1f", s));
    dc.SelectFont(GothicFont(14));
    for (const AngleStyle& a : kAngles) {
      if (v.solid && a.geometry != 3) continue;
      Line(dc, a.colour, 290, 198 - 8 * a.geometry, 322, 198 - 8 * a.geometry, a.width);
      dc.SetTextColor(RGB(180, 100, 100));
      dc.TextOut(328, 206 - 8 * a.geometry, a.legend);
    }
    dc.SelectFont(GothicFont(16));
  }
  // Set again here because an indicator other than 0 and 1 draws no caption, which otherwise sets
  // them.
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  for (int k = 0; k < 4; ++k) {
    dc.SetTextColor(k == v.current_trial ? RGB(255, 0, 0) : RGB(150, 150, 150));
    dc.TextOut(100 * k + 35, 382, k == 0 ? std::string("F") : Format("C%d", k));
    if (v.steps[k].kind == 2)
      dc.FillSolidRect(gfx::Rect{100 * k, 230, 100 * k + 94, 234},
                       v.steps[k].selected ? RGB(50, 200, 50) : RGB(25, 25, 25));
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::panels
