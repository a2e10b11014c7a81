#include "gui/simulation/graph/reference_graphs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/colour/geometry_angles.h"
#include "core/data/settings_block.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/reflectance_graphs.h"
#include "platform/text/text.h"

namespace gui::simulation {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

int Channel(double x) { return std::min(255, 16 * static_cast<int>(1.6 * x)); }

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.InstrumentBandCount2, 0, 31); }

// The value at band b + fraction along the band, between geometry row `s` and s + 1 at
// fraction `t`, of `value(g, b)`.
template <typename Value>
double Interpolated(const Value& value, int g0, int s, int band, double along, double t) {
  const int g = std::clamp(g0 + s, 0, 9), h = std::clamp(g0 + s + 1, 0, 9), b1 = std::min(band + 1, 30);
  const double a = value(g, band) + (value(g, b1) - value(g, band)) * along;
  const double c = value(h, band) + (value(h, b1) - value(h, band)) * along;
  return a + (c - a) * t;
}

template <typename Value, typename Colour>
void PaintMap(gfx::Canvas& dc, gfx::Size size, int origin_y, int first, const Value& value, double scale,
              const Colour& colour, int cell_height, const char* const* captions, bool wavelengths, double bar_top,
              double bar_span) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(600, 1100);
  dc.SetViewportExt(size.cx, size.cy);
  dc.SetViewportOrg(size.cx * 150 / 600, size.cy * origin_y / 1100);
  if (wavelengths)
    for (int k = 0; k < 4; ++k) dc.TextOut(100 * k - 10, -20, Format("%dnm", 400 + 100 * k));
  for (int h = 0; h < 5; ++h) dc.TextOut(-20, 125 * h + 1, Format("%2d", first + h + 1));
  for (int k = 0; captions[k]; ++k) dc.TextOut(-100, 20 + 17 * k, captions[k]);
  for (int i = 0; i < 30; ++i)
    for (int k = 0; k < 100; ++k) {
      const int s = k / 25;
      for (int d = 0; d < 5; ++d) {
        const double t = ((k - 25 * s) + d / 5.0) / 25.0;
        for (int c = 0; c < 5; ++c) {
          const double v = scale * Interpolated(value, first, s, i, c / 5.0, t);
          const gfx::Rect cell{10 * i + 2 * c, 5 * k + d, 10 * i + 2 * c + 2, 5 * k + d + cell_height};
          dc.FillSolidRect(cell, colour(v));
        }
      }
    }
  for (int k = 0; k < 500; ++k) dc.FillSolidRect({350, k, 380, k + 1}, colour(bar_top - k * bar_span / 500.0));
  auto box = [&](int l, int t, int r, int b) {
    dc.MoveTo(l, t);
    dc.LineTo(r, t);
    dc.LineTo(r, b);
    dc.LineTo(l, b);
    dc.LineTo(l, t);
  };
  box(0, 0, 300, 500);
  box(350, 0, 380, 500);
  for (int x = 50; x <= 250; x += 50) dc.MoveTo(x, 0), dc.LineTo(x, 500);
  for (int y = 125; y <= 375; y += 125) dc.MoveTo(0, y), dc.LineTo(300, y);
}

}  // namespace

gfx::Color SpectralMapColour(double v) {
  if (!(v >= 0)) return gfx::RGB(0, 0, 0);
  if (v < 10) return gfx::RGB(0, 0, Channel(v));
  if (v < 20) return gfx::RGB(0, Channel(v - 10), 255);
  if (v < 30) return gfx::RGB(0, 255, Channel(30 - v));
  if (v < 40) return gfx::RGB(Channel(v - 30), 255, 0);
  if (v < 50) return gfx::RGB(255, Channel(50 - v), 0);
  if (v < 60) return gfx::RGB(255, 0, Channel(v - 50));
  if (v < 70) return gfx::RGB(255, Channel(v - 60), 255);
  return gfx::RGB(255, 255, 255);
}

gfx::Color DifferenceMapColour(double v) {
  if (!std::isfinite(v)) return gfx::RGB(0, 0, 0);
  if (v < 0) return gfx::RGB(0, 0, std::clamp(16 * static_cast<int>(16 * (v + 50) / 50), 0, 255));
  const int rg = std::clamp(16 * static_cast<int>(16 * v / 50), 0, 255);
  return gfx::RGB(rg, rg, 255);
}

void PaintAngleGraph(platform::ui::Window frame, const core::AngleSpectra& target, const core::AngleSpectra& trial) {
  // The measured geometries by their signed aspecular angle; equal angles keep their order.
  std::pair<float, int> rows[10];
  int n = 0;
  const core::WorkingGeometryArrays& w = core::SettingsBlock.WorkingGeometry;
  for (int g = 0; g < 10; ++g) {
    const int use = core::SettingsBlock.GeometryKinds[g];
    if (use != 3 && use != 4 && use != 7 && use != 8) continue;
    const float in[4] = {w.IncidenceTheta[g], w.IncidencePhi[g], w.DetectionTheta[g], w.DetectionPhi[g]};
    float out[4] = {};
    core::NormaliseGeometry(in, out);
    rows[n++] = {out[2], g};
  }
  std::stable_sort(rows, rows + n, [](const auto& a, const auto& b) { return a.first < b.first; });
  core::AngleSpectra pair[2]{};
  float angles[10] = {};
  for (int r = 0; r < n; ++r) {
    angles[r] = rows[r].first;
    for (int b = 0; b < Bands(); ++b) {
      pair[0][r][b] = target[rows[r].second][b];
      pair[1][r][b] = trial[rows[r].second][b];
    }
  }
  graphs::DrawReflectanceGraph(frame, frame.GetClientRect(), pair, angles, n, 1);
}

void PaintSpectralMaps(gfx::Canvas& dc, gfx::Size size, const core::AngleSpectra& target,
                       const core::AngleSpectra& trial, int first_geometry, bool clear) {
  const int saved = dc.SaveDC();
  if (clear) dc.FillSolidRect({0, 0, size.cx, size.cy}, gfx::RGB(0, 0, 0));
  dc.SelectFont(
      gfx::Font::Create(15, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  dc.SetTextColor(gfx::RGB(120, 120, 150));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  const int geometries = Geometries(), bands = Bands();
  double largest = 0;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) largest = std::max(largest, target[g][b] * 100.0);
  if (largest == 0) largest = 1;
  // Geometries and bands the instrument has not are 0 in both maps.
  auto inside = [&](int g, int b) { return g < geometries && b < bands; };
  auto trial_percent = [&](int g, int b) { return inside(g, b) ? trial[g][b] * 100.0 : 0.0; };
  auto difference = [&](int g, int b) { return inside(g, b) ? (trial[g][b] - target[g][b]) * 100.0 : 0.0; };
  static const char* const kUpper[] = {"ISOMETRIC GRAPH", "TRIAL, ABSOLUTE", nullptr};
  static const char* const kLower[] = {"ISOMETRIC GRAPH", "DIFFERENCIAL", "TRIAL - TARGET", nullptr};
  PaintMap(dc, size, 30, first_geometry, trial_percent, 50.0 / largest, SpectralMapColour, 2, kUpper, true, 70.0, 70.0);
  PaintMap(dc, size, 560, first_geometry, difference, 500.0 / largest, DifferenceMapColour, 1, kLower, false, 50.0,
           100.0);
  dc.RestoreDC(saved);
}

void PaintShadingPair(platform::ui::Window frame, const core::AngleSpectra& target, const core::AngleSpectra& trial,
                      const core::TextureValues& target_texture, const core::TextureValues& trial_texture, bool clear) {
  const gfx::Rect r = frame.GetClientRect();
  if (clear)
    if (auto dc = frame.GetDC()) dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
  const int x0 = std::max(0, (r.Width() - 768) / 2), y0 = std::max(0, (r.Height() - 768) / 2);
  const int horizontal[2] = {x0, x0 + 768}, vertical[2] = {y0, y0 + 768};
  core::AngleSpectra pair[2]{};
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b) pair[0][g][b] = target[g][b], pair[1][g][b] = trial[g][b];
  core::ColourTriple triples[2][10]{};
  const core::TextureValues textures[2] = {target_texture, trial_texture};
  graphs::PaintAppearancePair(frame, r, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500, pair, triples, 0, textures, 1,
                              0);
}

}  // namespace gui::simulation
