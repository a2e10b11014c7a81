#include "gui/colordiff/common/reflectance_3d_graph.h"

#include <algorithm>
#include <cmath>

#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/verdict_table.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const gfx::Color kGrid = gfx::RGB(40, 40, 130), kBox = gfx::RGB(170, 170, 170), kDivider = gfx::RGB(110, 110, 110);

void Text(gfx::Canvas& dc, const PlotPen& pen, double u, double v, gfx::Color colour, const std::string& s) {
  gfx::Point p;
  if (!pen.PlanePixel(u, v, p)) return;
  dc.SetTextColor(colour);
  dc.TextOut(p.x, p.y, s);
}

void TextBelow(gfx::Canvas& dc, const PlotPen& pen, double x, double y, double z, int dy, gfx::Color colour,
               const std::string& s) {
  gfx::Point p;
  if (!pen.Pixel(x, y, z, p)) return;
  dc.SetTextColor(colour);
  dc.TextOut(p.x, p.y + dy, s);
}

}  // namespace

double ReflectancePeak(const Reflectance3DInput& in, int mode) {
  if (!in.data || !in.data->Compared) return 0;
  const core::ColorDiffDataRecord& d = *in.data;
  const int count = std::clamp(in.geometry_count, 0, 10), bands = std::clamp(in.instrument_band_count, 0, 31);
  double peak = 0;
  for (int g = 0; g < count; ++g)
    for (int b = 0; b < bands; ++b) {
      const double v = mode == 16 ? std::fabs(d.TrialSpectra[g][b] - d.TargetSpectra[g][b]) : d.TargetSpectra[g][b];
      peak = std::max(peak, 100.0 * v);
    }
  return peak;
}

void PaintReflectance3DGraph(gfx::Canvas& dc, const gfx::Rect& client, int mode, const Reflectance3DInput& in,
                             double scale) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!in.data || (mode != 3 && mode != 16) || !(scale > 0)) return;
  if (!in.data->Compared && !in.empty_as_zero) return;
  const bool compared = in.data->Compared;
  const core::ColorDiffDataRecord& d = *in.data;
  auto target = [&](int g, int b) { return compared ? d.TargetSpectra[g][b] : 0.0; };
  auto trial = [&](int g, int b) { return compared ? d.TrialSpectra[g][b] : 0.0; };
  const bool delta = mode == 16;
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(client);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(12));
  PlotPen pen(dc, {client, 561, 532, 0.5f, 0.5f});
  const int count = std::clamp(in.geometry_count, 0, 10);
  const int m = std::clamp(in.instrument_band_count, 1, 31);
  const int bands = delta ? m : std::clamp(in.band_count, 1, 31);
  // Geometries past the instrument's count are left out: their slots may still hold another
  // instrument's values.
  auto shown = [&](int k) {
    const int g = in.first_shown + k;
    return g >= 0 && g < count;
  };
  auto label = [&](int g) {
    if (in.numbered) return g + 1;
    return static_cast<int>(static_cast<std::int16_t>(in.angles ? in.angles[g] : 0.0f));
  };
  const char* const label_format = in.numbered ? "%02d" : "%3d";
  const char* const list_format = in.numbered ? "%2d:%6.2f" : "%3d:%6.2f";

  for (int k = 0; k < 4; ++k) {
    const char* const kNames[4] = {"700nm", "600nm", "500nm", "400nm"};
    TextBelow(dc, pen, 300, 100.0 * k, 0, 10, gfx::RGB(180, 220, 150), kNames[k]);
  }
  for (int k = 0; k < 5; ++k)
    if (shown(k))
      TextBelow(dc, pen, 75.0 * k, 300, 0, 20, gfx::RGB(150, 200, 200),
                Format(label_format, label(in.first_shown + k)));

  const double floor = delta ? 150 : 0;
  pen.Select(kGrid);
  for (int v = 0; v < 300; v += 10) {
    pen.Line(v, 0, floor, v, 300, floor);
    pen.Line(0, v, floor, 300, v, floor);
    pen.Line(0, v, 0, 0, v, 300);
    pen.Line(0, 0, v, 0, 300, v);
    pen.Line(v, 0, 0, v, 0, 300);
    pen.Line(0, 0, v, 300, 0, v);
  }
  pen.Select(kBox);
  const double c1[5][3] = {{0, 0, floor}, {0, 300, floor}, {300, 300, floor}, {300, 0, floor}, {0, 0, floor}};
  pen.Chain(c1, 5);
  const double c2[5][3] = {{0, 0, 0}, {0, 0, 300}, {0, 300, 300}, {0, 300, 0}, {0, 0, 0}};
  pen.Chain(c2, delta ? 5 : 4);
  const double c3[5][3] = {{0, 0, 0}, {0, 0, 300}, {300, 0, 300}, {300, 0, 0}, {0, 0, 0}};
  pen.Chain(c3, delta ? 5 : 4);
  pen.Select(kDivider);
  for (const double v : {75.0, 150.0, 225.0}) {
    pen.Line(v, 0, 0, v, 300, 0);
    if (delta) pen.Line(v, 0, 150, v, 300, 150);
    pen.Line(v, 0, 0, v, 0, 300);
  }
  if (delta) {
    const double d1[3][3] = {{300, 0, 0}, {300, 300, 0}, {0, 300, 0}};
    const double d2[3][3] = {{0, 100, 300}, {0, 100, 0}, {300, 100, 0}};
    const double d3[3][3] = {{0, 200, 300}, {0, 200, 0}, {300, 200, 0}};
    pen.Chain(d1, 3), pen.Chain(d2, 3), pen.Chain(d3, 3);
  }

  // One surface: cross lines across the geometries per band, curve lines along each spectrum.
  auto surface = [&](auto height, gfx::Color colour, bool drops) {
    auto y_of = [&](int b) { return delta ? 10.0 * (m - 1 - b) : 10.0 * (30 - b); };
    pen.Select(colour);
    for (int b = 0; b < bands; ++b)
      for (int k = 0; k < 4; ++k) {
        if (!shown(k) || !shown(k + 1)) continue;
        const int g = in.first_shown + k;
        pen.Line(75.0 * k, y_of(b), height(g, b), 75.0 * (k + 1), y_of(b), height(g + 1, b));
        if (drops && b == 0) {
          pen.Select(kDivider);
          pen.Line(75.0 * (k + 1), y_of(0), floor, 75.0 * (k + 1), y_of(0), height(g + 1, 0));
          pen.Select(colour);
        }
      }
    const int last = delta ? m - 2 : 29;
    for (int b = 0; b <= last; ++b)
      for (int k = 0; k < 5; ++k) {
        if (!shown(k)) continue;
        const int g = in.first_shown + k;
        pen.Line(75.0 * k, y_of(b), height(g, b), 75.0 * k, y_of(b + 1), height(g, b + 1));
      }
  };
  if (delta) {
    surface([&](int g, int b) { return 150 + (trial(g, b) - target(g, b)) * 15000 / scale; }, gfx::RGB(255, 255, 0),
            true);
  } else {
    surface([&](int g, int b) { return target(g, b) * 30000 / scale; }, gfx::RGB(150, 150, 0), true);
    surface([&](int g, int b) { return trial(g, b) * 30000 / scale; }, gfx::RGB(255, 255, 0), false);
  }

  Text(dc, pen, -270, 260, gfx::RGB(255, 0, 0), Format("SCALE:%4.1f", scale));
  Text(dc, pen, 120, 260, gfx::RGB(200, 200, 200), "ODR");
  Text(dc, pen, 200, 260, gfx::RGB(50, 200, 50), "DOD");
  for (int j = 0; j < 5; ++j) {
    if (!shown(j)) continue;
    const int g = in.first_shown + j;
    const double y = 250 - 10.0 * j;
    Text(dc, pen, 120, y, gfx::RGB(200, 200, 200), Format(list_format, label(g), compared ? d.OdrValues[g] : 0.0));
    Text(dc, pen, 200, y, gfx::RGB(50, 200, 50), Format(list_format, label(g), compared ? d.DodValues[g] : 0.0));
    if (!in.tolerance || target(g, 0) == 0 || trial(g, 0) == 0) continue;
    auto verdict = [&](double x, double value, float limit, RowTest test) {
      const RowVerdict v = JudgeRow(value, limit, test);
      if (v == RowVerdict::kPass) Text(dc, pen, x, y, gfx::RGB(50, 200, 200), "PASS");
      if (v == RowVerdict::kFail) Text(dc, pen, x, y, gfx::RGB(200, 50, 50), "FAIL");
    };
    verdict(170, d.OdrValues[g], in.tolerance->Odr[g], RowTest::kOdr);
    verdict(250, d.DodValues[g], in.tolerance->Dod[g], RowTest::kAtMost);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
