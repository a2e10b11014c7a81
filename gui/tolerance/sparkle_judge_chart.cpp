/*
 * Plots recorded texture pairs as points in two 3D charts, one per angle, and judges them by the
 * texture equation. The pairs live in one function-local set that the drawing, the scaling and the
 * judging all read through TextureVisualPairs, and that ReloadTextureVisualPairs replaces.
 * DrawSparkleJudgeChart picks a common scale, draws both charts and, in mode 4, adds a list of
 * verdicts with their totals.
 */
#include "gui/tolerance/sparkle_judge_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/texture_difference.h"
#include "gui/graphs/chart_pen.h"
#include "gui/graphs/view3d_state.h"
#include "platform/text/text.h"

namespace gui::tolerance {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The pairs as the editor last read them; the example until it first opens.
core::TexturePairSet& Pairs() {
  static core::TexturePairSet set = [] {
    core::TexturePairSet example;
    for (int c = 0; c < 2; ++c) {
      const auto pairs = core::ExampleTexturePairs(c);
      example.at[c].assign(pairs.begin(), pairs.end());
    }
    return example;
  }();
  return set;
}

constexpr float kScaleSteps[12] = {0, 0.1f, 0.25f, 0.5f, 1, 2.5f, 5, 10, 20, 25, 50, 100};

constexpr gfx::Color kRatingColours[7] = {gfx::RGB(240, 20, 20),  gfx::RGB(240, 80, 20),  gfx::RGB(240, 160, 20),
                                          gfx::RGB(240, 240, 20), gfx::RGB(160, 240, 20), gfx::RGB(80, 240, 20),
                                          gfx::RGB(20, 240, 20)};

// A fixed text's plot point, placed without the view.
gfx::Point PlotPixel(const gfx::Rect& rect, float origin_x, double x, double y) {
  // Maps x and y in place to coordinates relative to the rectangle, which is why its left and top
  // are added afterwards.
  graphs::MapToPlotRect(rect, 3600, 3600, 1, -1, origin_x, 0.5f, 1, x, y);
  gfx::Point p;
  graphs::ToPixel(x + rect.left, y + rect.top, p);
  return p;
}

void DrawOneChart(gfx::Canvas& dc, const gfx::Rect& rect, int angle_class, double scale, double limit, int mode) {
  // The two charts share one rectangle, with their origins at a quarter and three quarters of its
  // width.
  const float origin_x = angle_class == 0 ? 0.25f : 0.75f;
  graphs::ChartPen pen(dc, rect, 3600, 3600, origin_x, 0.5f);

  dc.SelectFont(
      gfx::Font::Create(16, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  gfx::Point p = PlotPixel(rect, origin_x, -1600, 1700);
  dc.TextOut(p.x, p.y, angle_class == 0 ? "Sparkle 15 deg." : "Sparkle 45 deg.");
  p = PlotPixel(rect, origin_x, -1600, 1600);
  dc.TextOut(p.x, p.y, Format("Scale:%5.1f", scale));

  pen.Select(gfx::RGB(40, 40, 130));
  // Lines every 50 from -950 to 950 in the three coordinate planes; the edges at 1000 belong to
  // the brighter frame drawn next.
  for (int k = 1; k <= 39; ++k) {
    const double v = 50.0 * k - 1000;
    pen.Line(v, -1000, 0, v, 1000, 0);
    pen.Line(-1000, v, 0, 1000, v, 0);
    pen.Line(0, v, -1000, 0, v, 1000);
    pen.Line(0, -1000, v, 0, 1000, v);
    pen.Line(v, 0, -1000, v, 0, 1000);
    pen.Line(-1000, 0, v, 1000, 0, v);
  }
  pen.Select(gfx::RGB(50, 200, 200));
  const double sq[4][2] = {{-1000, -1000}, {-1000, 1000}, {1000, 1000}, {1000, -1000}};
  for (int i = 0; i < 4; ++i) {
    const auto& a = sq[i];
    const auto& b = sq[(i + 1) % 4];
    pen.Line(a[0], a[1], 0, b[0], b[1], 0);
    pen.Line(0, a[0], a[1], 0, b[0], b[1]);
    pen.Line(a[0], 0, a[1], b[0], 0, b[1]);
  }
  // The axes come after the grid, whose line at k = 20 also runs through 0, so that they stay
  // visible on top.
  pen.Line(-1000, 0, 0, 1000, 0, 0);
  pen.Line(0, -1000, 0, 0, 1000, 0);
  pen.Line(0, 0, -1000, 0, 0, 1000);

  // Stubs past each half-axis with an arrowhead.
  struct Stub {
    int axis, sign;
    gfx::Color colour;
  } const stubs[6] = {{2, 1, gfx::RGB(255, 255, 255)}, {2, -1, gfx::RGB(110, 110, 110)},
                      {1, 1, gfx::RGB(255, 0, 0)},     {1, -1, gfx::RGB(0, 255, 0)},
                      {0, 1, gfx::RGB(255, 255, 0)},   {0, -1, gfx::RGB(0, 100, 255)}};
  for (const Stub& s : stubs) {
    // Builds a point at a signed distance along the stub's axis with a sideways offset; the second
    // offset counts only for axis 2, whose arrowhead spreads diagonally.
    auto at = [&](double along, double side1, double side2, double out[3]) {
      out[0] = out[1] = out[2] = 0;
      out[s.axis] = s.sign * along;
      if (s.axis == 2) {
        out[0] = side1, out[1] = side2;
      } else if (s.axis == 1) {
        out[0] = side1;
      } else {
        out[1] = side1;
      }
    };
    double a[3], b[3];
    pen.Select(s.colour);
    at(1150, 0, 0, a);
    at(1300, 0, 0, b);
    pen.Line(a[0], a[1], a[2], b[0], b[1], b[2]);
    // An offset of 22 in both directions is about 31 long, which matches the 30 used on the other
    // axes.
    const double sides[2][2] = {{s.axis == 2 ? 22.0 : 30.0, s.axis == 2 ? -22.0 : 0},
                                {s.axis == 2 ? -22.0 : -30.0, s.axis == 2 ? 22.0 : 0}};
    for (const auto& side : sides) {
      at(1250, side[0], side[1], a);
      pen.Line(b[0], b[1], b[2], a[0], a[1], a[2]);
    }
  }

  dc.SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SelectStockObject(gfx::WHITE_BRUSH);
  for (const TexturePairRecord& r : TextureVisualPairs(angle_class)) {
    // A difference equal to the scale reaches the cube's edge at 1000, while graininess is
    // enlarged five times: at scale 5, an Si difference of 2.5 and a graininess difference of 0.5
    // both plot at 500. The scale is at least 0.1, so the division holds. Points the pen cannot
    // place are skipped.
    if (!pen.Pixel(1000 * (r.si2 - r.si1) / scale, 1000 * (r.sa2 - r.sa1) / scale, 5000 * (r.g2 - r.g1) / scale, p))
      continue;
    // Mode 4 replaces the recorded rating with the equation's verdict, using the two ends of the
    // colour table; the range test below protects the index into it.
    const int code = mode == 4 ? (EquationPasses(r, angle_class) ? 6 : 0) : r.rating;
    if (code >= 0 && code <= 6) dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kRatingColours[code]});
    dc.Ellipse(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    dc.Ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
    dc.SetTextColor(gfx::RGB(200, 200, 200));
    dc.TextOut(p.x + 5, p.y - 5, Format("%d", r.pair));
  }

  if (limit != 0) {
    // The limit is drawn on the same scale as the points: limit 2 at scale 5 gives radius 400. A
    // limit of 0 draws no circles.
    const double radius = 1000 * limit / scale;
    pen.Select(gfx::RGB(255, 0, 0));
    for (int k = 0; k < 90; ++k) {
      // Ninety chords of 4 degrees close each circle, as the last one ends at 360.
      const double t0 = 2 * graphs::kGraphPi / 360 * 4 * k, t1 = 2 * graphs::kGraphPi / 360 * 4 * (k + 1);
      const double s0 = radius * std::sin(t0), c0 = radius * std::cos(t0);
      const double s1 = radius * std::sin(t1), c1 = radius * std::cos(t1);
      pen.Line(s0, c0, 0, s1, c1, 0);
      pen.Line(s0, 0, c0, s1, 0, c1);
      pen.Line(0, s0, c0, 0, s1, c1);
    }
  }
}

}  // namespace

// The span looks into the shared set, so do not hold it across ReloadTextureVisualPairs. Any class
// other than 0 means the 45 degree set.
std::span<const TexturePairRecord> TextureVisualPairs(int angle_class) { return Pairs().at[angle_class == 0 ? 0 : 1]; }

std::vector<std::string> ReloadTextureVisualPairs() {
  Pairs() = core::ReadTexturePairFile();
  return Pairs().problems;
}

double SparkleFullScale(std::span<const TexturePairRecord> at15, std::span<const TexturePairRecord> at45) {
  double m = 0;
  for (const auto* set : {&at15, &at45})
    for (const TexturePairRecord& r : *set)
      m = std::max({m, std::fabs(static_cast<double>(r.sa2) - r.sa1), std::fabs(static_cast<double>(r.si2) - r.si1)});
  for (const TexturePairRecord& r : at15) m = std::max(m, std::fabs(static_cast<double>(r.g2) - r.g1));
  // Picks the first step strictly above the largest difference: 3.2 gives 5, exactly 5 gives 10,
  // and 0 gives 0.1. Stopping at 10 keeps i + 1 inside the twelve steps; 100 or more falls through
  // to 100.
  for (int i = 0; i <= 10; ++i)
    if (kScaleSteps[i] <= m && m < kScaleSteps[i + 1]) return kScaleSteps[i + 1];
  return 100;
}

bool EquationPasses(const TexturePairRecord& r, int angle_class) {
  // A difference of exactly 1.0 still passes.
  return core::TextureDifference({r.si1, r.sa1, r.g1}, {r.si2, r.sa2, r.g2}, angle_class) <= 1.0;
}

SparkleVerdicts JudgeTexturePairs() {
  SparkleVerdicts v;
  // -1 means no record, which keeps a missing pair apart from a failed one (0). If a pair number
  // occurs twice at one angle, the later record decides.
  for (auto& row : v.flag) std::fill(std::begin(row), std::end(row), -1);
  for (int c = 0; c < 2; ++c)
    for (const TexturePairRecord& r : TextureVisualPairs(c))
      if (r.pair >= 1 && r.pair <= kListedPairs) v.flag[c][r.pair] = EquationPasses(r, c) ? 1 : 0;
  for (int pair = 1; pair <= kListedPairs; ++pair) {
    // The first letter of each counter is the 15 degree verdict and the second the 45 degree one:
    // a fail at 15 with a pass at 45 adds to fp.
    const int a = v.flag[0][pair], b = v.flag[1][pair];
    if (a < 0 || b < 0) continue;
    (a == 0 ? (b == 0 ? v.ff : v.fp) : (b == 0 ? v.pf : v.pp)) += 1;
  }
  return v;
}

const char* SparkleJudgeTitle(int mode) {
  switch (mode) {
    case 0:
      return "Sa, Si Pass Fail Result";
    case 1:
      return "Graininess Pass Fail Result";
    case 2:
      return "Sa, Si Scaling Pass Fail Result";
    case 3:
      return "Graininess Scaling Pass Fail Result";
    case 4:
      return "Automatic Judge by Equation";
    default:
      return "";
  }
}

void DrawSparkleJudgeChart(gfx::Canvas& dc, const gfx::Rect& rect, double delta_e_limit, int mode) {
  if (rect.IsEmpty()) return;
  // Saved before anything is changed and restored at the end, so the clipping, fonts and colours
  // set here do not reach the caller.
  const int saved = dc.SaveDC();
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  dc.IntersectClipRect(rect);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  // One scale from both sets, so that distances in the two charts can be compared.
  const double scale = SparkleFullScale(TextureVisualPairs(0), TextureVisualPairs(1));
  for (int c = 0; c < 2; ++c) DrawOneChart(dc, rect, c, scale, delta_e_limit, mode);

  if (mode == 4) {
    // No font is selected from here on, so the list and the title depend on what DrawOneChart
    // leaves in the canvas and have to follow it.
    const SparkleVerdicts v = JudgeTexturePairs();
    for (int pair = 1; pair <= kListedPairs; ++pair) {
      const int a = v.flag[0][pair], b = v.flag[1][pair];
      if (a < 0 || b < 0) continue;  // not on record at both angles
      // The sum counts passes: grey for none, yellow for one, green for both.
      dc.SetTextColor(a + b == 0   ? gfx::RGB(100, 100, 100)
                      : a + b == 1 ? gfx::RGB(250, 250, 100)
                                   : gfx::RGB(100, 250, 100));
      // Each pair number has its own row, 85 units below the one before, so a skipped pair leaves
      // a gap and the others keep their places.
      const gfx::Point p = PlotPixel(rect, 0.75f, 1760, 1750 - 85.0 * (pair - 1));
      dc.TextOut(p.x, p.y, Format("%02d:%d-%d", pair, a, b));
    }
    dc.SetTextColor(gfx::RGB(250, 250, 250));
    const gfx::Point p = PlotPixel(rect, 0.75f, 1700, -1700);
    dc.TextOut(p.x, p.y, Format("%d-%d-%d-%d", v.ff, v.fp, v.pf, v.pp));
  }
  dc.SetTextColor(gfx::RGB(250, 250, 250));
  dc.TextOut(rect.left + 50, rect.top + 525, SparkleJudgeTitle(mode));
  dc.RestoreDC(saved);
}

}  // namespace gui::tolerance
