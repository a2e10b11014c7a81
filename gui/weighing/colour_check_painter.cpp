/*
 * Turns two sets of spectra into colour differences per geometry, picks a scale for them and draws
 * them as a*-b* lines and lightness bars. DifferencesOf supplies the values, ChartScale the scale
 * that DrawDifferenceChart divides by, and both drawing functions place everything through the
 * same ChartMap. In chart units the zero point is 200 and full scale reaches 200 to either side.
 * The geometry count and instrument model come from shared settings at the time of the call.
 */
#include "gui/weighing/colour_check_painter.h"

#include <algorithm>
#include <cmath>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace gui::weighing {

namespace gfx = platform::gfx;

ColourDifferences DifferencesOf(const core::AngleSpectra& reference, const core::AngleSpectra& current,
                                EmptyPrediction empty_rule) {
  ColourDifferences out;
  // The arrays here and in the result hold ten geometries, so the count from the settings is held
  // to that.
  out.geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple ref[10] = {}, cur[10] = {};
  for (int g = 0; g < out.geometries; ++g) {
    ref[g] = core::SpectrumToLab(reference[g]);
    cur[g] = core::SpectrumToLab(current[g]);
  }
  out.flop = core::FlopIndex(cur, 0) - core::FlopIndex(ref, 0);
  // L* is exactly 0 only without any reflectance, which serves as the sign of an empty prediction
  // at the first geometry.
  const bool empty = out.geometries == 0 || ref[0][0] == 0.0 || cur[0][0] == 0.0;
  if (empty && empty_rule == EmptyPrediction::kNoDifferences) return out;
  for (int g = 0; g < out.geometries; ++g) {
    // The standard dialog charts no differences of an empty prediction but still gives the
    // angles' ΔE*ab against it (before anything is weighed: from black).
    if (empty && (g == 1 || g == 3)) continue;
    double e = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double dk = cur[g][k] - ref[g][k];
      // For an empty prediction the components stay 0 and only the ΔE*ab is stored, which
      // ChartScale does not look at. Otherwise components 3, 4 and 0 give a ΔE*ab of 5.
      if (!empty) out.d[g][k] = dk;
      e += dk * dk;
    }
    out.d[g][3] = std::sqrt(e);
  }
  return out;
}

double DifferenceScale(double m) {
  constexpr double kList[18] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 100, 150, 200};
  // Each step includes its upper end: 3.2 gives 4, and so does 4 itself. A 0 fits no interval and
  // falls through to 200, so the result is never 0 and can be divided by.
  for (int i = 0; i + 1 < 18; ++i)
    if (kList[i] < m && m <= kList[i + 1]) return kList[i + 1];
  return 200.0;
}

double ChartScale(const ColourDifferences& d) {
  double m = std::fabs(d.flop);
  for (int g = 0; g < d.geometries; ++g)
    if (g != 1 && g != 3)
      for (int k = 0; k < 3; ++k) m = std::max(m, std::fabs(d.d[g][k]));
  return DifferenceScale(m);
}

namespace {
// Converts chart units to pixels, with y turned upwards. The standard chart in a 375 by 675 panel
// has a unit of 0.5, which puts its zero point (200, 200) at pixel (150, 544). It refers to the
// caller's chart and must not outlive it.
struct ChartMap {
  platform::gfx::Rect client;
  const DifferenceChart& chart;
  double unit;
  int X(double x) const { return static_cast<int>(client.Width() * chart.origin_x + x * unit); }
  int Y(double y) const { return static_cast<int>(client.Height() * chart.origin_y - y * unit); }
};
ChartMap MapOf(platform::gfx::Rect client, const DifferenceChart& chart) {
  return {client, chart,
          std::min(client.Width() / static_cast<double>(chart.world_x),
                   client.Height() / static_cast<double>(chart.world_y))};
}
}  // namespace

void DrawChartAxes(gfx::Canvas& dc, gfx::Rect client, const DifferenceChart& chart) {
  const ChartMap m = MapOf(client, chart);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(90, 90, 90)});
  dc.MoveTo(m.X(0), m.Y(200));
  dc.LineTo(m.X(400), m.Y(200));
  dc.MoveTo(m.X(200), m.Y(0));
  dc.LineTo(m.X(200), m.Y(400));
  dc.MoveTo(m.X(chart.bar_x0 - 10), m.Y(200));
  dc.LineTo(m.X(chart.flop_x1 + 10), m.Y(200));
}

void DrawDifferenceChart(gfx::Canvas& dc, gfx::Rect client, const ColourDifferences& d, double s, bool predicted,
                         const DifferenceChart& chart) {
  const ChartMap m = MapOf(client, chart);
  const auto X = [&](double x) { return m.X(x); };
  const auto Y = [&](double y) { return m.Y(y); };
  const auto Clamp = [](double v) { return std::clamp(v, 0.0, 400.0); };
  const auto Bar = [&](int x0, int x1, double v, gfx::Color colour) {
    // A difference of -2 at scale 4 ends at 100, halfway down. The clamp keeps a larger value
    // within the chart.
    const double end = Clamp(200 + v * 200 / s);
    // A negative bar lies below the zero line, so the ends are sorted to give the rectangle its
    // top and bottom in order.
    dc.FillSolidRect(gfx::Rect{X(x0), std::min(Y(200), Y(end)), X(x1), std::max(Y(200), Y(end))}, colour);
  };
  const int model = std::clamp(core::CurrentInstrumentModel, 0, core::kFlopAngleModels - 1);
  // The instrument's 15, 45 and 110 degree entries, or every geometry but the second and the
  // fourth, each with its bar at its own place.
  const int last = chart.flop_angles ? 4 : d.geometries - 1;
  // The step visits 0, 2, 4, 5, 6 and so on, leaving out 1 and 3; with flop_angles it stops after
  // 4, giving three entries.
  for (int p = 0; p <= last; p += p == 0 || p == 2 ? 2 : 1) {
    const int g = chart.flop_angles ? core::FlopAngleIndexTable[model][p] : p;
    if (g < 0 || g >= d.geometries) continue;
    const double ex = 200 + d.d[g][1] * 200 / s, ey = 200 + d.d[g][2] * 200 / s;
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 0)});
    dc.MoveTo(X(200), Y(200));
    dc.LineTo(X(ex), Y(ey));
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 5, 5)});
    dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
    dc.Ellipse(X(ex) - 3, Y(ey) - 3, X(ex) + 4, Y(ey) + 4);
    // Half a pitch per position puts 0, 2 and 4 a full pitch apart: 427, 467 and 507 on the
    // standard chart.
    const int x0 = chart.bar_x0 + chart.bar_pitch * p / 2;
    Bar(x0, x0 + chart.bar_width, d.d[g][0], gfx::RGB(0, 255, 0));
  }
  if (predicted) Bar(chart.flop_x0, chart.flop_x1, d.flop, gfx::RGB(150, 150, 150));
}

}  // namespace gui::weighing
