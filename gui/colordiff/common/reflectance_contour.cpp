#include "gui/colordiff/common/reflectance_contour.h"

#include <algorithm>

#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/graphs/reflectance_graphs.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

double ContourNormal(const ReflectanceContourInput& in) {
  const int count = std::clamp(in.geometry_count, 0, 10), bands = std::clamp(in.instrument_band_count, 0, 31);
  double m = 0;
  for (int g = 0; g < count; ++g)
    for (int b = 0; b < bands; ++b) m = std::max(m, 100.0 * in.data->TargetSpectra[g][b]);
  return m == 0 ? 1.0 : m;
}

void PaintReflectanceContour(gfx::Canvas& dc, const gfx::Rect& client, const ReflectanceContourInput& in, bool clear) {
  const DeviceFrame frame(dc);
  if (clear) dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!in.data || !in.data->Compared) return;
  const core::ColorDiffDataRecord& d = *in.data;
  const int w = client.right - client.left, h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return;
  const double m = ContourNormal(in);
  const int g0 = std::clamp(in.first_shown, 0, 5);
  const int count = std::clamp(in.geometry_count, 0, 10);
  const int saved = dc.SaveDC();
  const gfx::Font font = GothicFont(15);
  const gfx::Pen grey{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};

  auto begin_map = [&](int origin_y) {
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(600, 1100);
    frame.SetViewportExt(dc, w, h);
    frame.SetViewportOrg(dc, client.left + w * 150 / 600, client.top + h * origin_y / 1100);
    dc.SelectFont(font);
    dc.SetTextColor(gfx::RGB(120, 120, 150));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::OPAQUE);
    for (int k = 0; k < 5; ++k) {
      const int g = g0 + k;
      const int label = g < count && in.angles ? static_cast<std::int16_t>(in.angles[g]) : 0;
      if (g < count) dc.TextOut(-20, 125 * k + 1, Format("%3d", label));
    }
  };
  // Every sub-cell of the bilinear interpolation between the geometries' spectra.
  auto fill_map = [&](auto value, auto colour_of) {
    for (int i = 0; i < 30; ++i)
      for (int k = 0; k < 100; ++k) {
        const int q = k / 25;
        const int ga = g0 + q, gb = g0 + q + 1;
        const double f = (k - 25.0 * q) / 25.0, f2 = (k + 1 - 25.0 * q) / 25.0;
        auto at = [&](int band, double t) { return 100 * (value(ga, band) + (value(gb, band) - value(ga, band)) * t); };
        const double a = at(i, f), b = at(i + 1, f), c = at(i, f2), e = at(i + 1, f2);
        for (int j = 0; j < 5; ++j) {
          const double top = a + (b - a) / 5 * j, bottom = c + (e - c) / 5 * j;
          for (int l = 0; l < 5; ++l) {
            const double v = top + (bottom - top) / 5 * l;
            gfx::Color colour;
            if (!colour_of(v, colour)) continue;
            dc.FillSolidRect(gfx::Rect{10 * i + 2 * j, 5 * k + l, 10 * i + 2 * j + 2, 5 * k + l + 2}, colour);
          }
        }
      }
  };
  auto frames = [&] {
    dc.SelectPen(grey);
    const gfx::Point map[5] = {{0, 0}, {300, 0}, {300, 500}, {0, 500}, {0, 0}};
    const gfx::Point bar[5] = {{350, 0}, {380, 0}, {380, 500}, {350, 500}, {350, 0}};
    dc.Polyline(map);
    dc.Polyline(bar);
    for (int x = 50; x <= 250; x += 50) dc.MoveTo(x, 0), dc.LineTo(x, 500);
    for (int y = 125; y <= 375; y += 125) dc.MoveTo(0, y), dc.LineTo(300, y);
  };

  begin_map(30);
  const char* const kNm[4] = {"400nm", "500nm", "600nm", "700nm"};
  for (int k = 0; k < 4; ++k) dc.TextOut(100 * k - 10, -20, kNm[k]);
  fill_map([&](int g, int b) { return d.TrialSpectra[g][b]; },
           [&](double v, gfx::Color& c) { return graphs::RainbowColour(50 / m * v, c); });
  for (int k = 0; k < 500; ++k) {
    gfx::Color c;
    if (graphs::RainbowColour((500 - k) * 70.0 / 500, c)) dc.FillSolidRect(gfx::Rect{350, k, 380, k + 1}, c);
  }
  frames();

  begin_map(560);
  fill_map([&](int g, int b) { return d.TrialSpectra[g][b] - d.TargetSpectra[g][b]; },
           [&](double v, gfx::Color& c) {
             c = graphs::DifferenceColour(500 / m * v);
             return true;
           });
  for (int k = 0; k < 500; ++k)
    dc.FillSolidRect(gfx::Rect{350, k, 380, k + 1}, graphs::DifferenceColour((500 - k) * 100.0 / 500 - 50));
  frames();
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
