#include "gui/colordiff/common/reflectance_panels.h"

#include <algorithm>
#include <cmath>

#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/graphs/view3d_state.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const gfx::Color kGrid = gfx::RGB(40, 40, 130), kFrame = gfx::RGB(110, 110, 110), kAngle = gfx::RGB(50, 200, 50),
                 kScale = gfx::RGB(200, 50, 50), kList = gfx::RGB(150, 150, 200);

// A logical height, truncated; one that is not finite lies far outside the box.
int Height(double v) {
  gfx::Point p;
  return graphs::ToPixel(0, v, p) ? p.y : -100000;
}

}  // namespace

double ReflectancePanelPeak(const ReflectancePanelInput& in, int mode) {
  const core::ColorDiffDataRecord& d = *in.data;
  const int count = std::clamp(in.geometry_count, 0, in.every_geometry ? 5 : 10);
  const int bands = std::clamp(mode == 15 && !in.every_geometry ? in.instrument_band_count : in.band_count, 0, 31);
  double m = 0;
  for (int g = 0; g < count; ++g)
    for (int b = 0; b < bands; ++b)
      m = std::max(
          m, 100.0 * (mode == 15 ? std::fabs(d.TargetSpectra[g][b] - d.TrialSpectra[g][b]) : d.TargetSpectra[g][b]));
  return m;
}

void PaintReflectancePanels(gfx::Canvas& dc, const gfx::Rect& client, int mode, const ReflectancePanelInput& in,
                            double scale) {
  const DeviceFrame frame(dc);
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!in.data || !in.data->Compared || mode < 13 || mode > 15) return;
  const core::ColorDiffDataRecord& d = *in.data;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int count = std::clamp(in.geometry_count, 0, 10);
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(12));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(w, h);
  auto label = [&](int g) { return static_cast<int>(static_cast<std::int16_t>(in.angles ? in.angles[g] : 0.0f)); };
  const int columns = in.every_geometry ? count : 5;
  auto line = [&](int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
  };

  if (mode == 13) {
    frame.SetViewportExt(dc, w, h);
    const int bands = std::clamp(in.band_count, 0, 31);
    for (int c = 0; c < columns; ++c) {
      const int g = in.every_geometry ? c : in.first_shown + c;
      if (g < 0 || g >= count) continue;
      frame.SetViewportOrg(dc, client.left + 128 * c + 10, client.top);
      dc.SetTextColor(kAngle);
      dc.TextOut(10, 15, Format(in.every_geometry ? "   %3d Degree" : "Angle %3d", label(g)));
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kFrame});
      const gfx::Point frame[5] = {{0, 30}, {122, 30}, {122, 600}, {0, 600}, {0, 30}};
      dc.Polyline(frame);
      dc.SetTextColor(kList);
      for (int e = 0; e < bands; ++e)
        dc.TextOut(4, 45 + 16 * e,
                   Format("%3dnm:%6.2f %6.2f", 400 + 10 * e, 100 * d.TargetSpectra[g][e],
                          100 * (d.TrialSpectra[g][e] - d.TargetSpectra[g][e])));
    }
    dc.RestoreDC(saved);
    return;
  }

  const bool delta = mode == 15;
  frame.SetViewportExt(dc, w, -h);
  for (int p = 0; p < columns; ++p) {
    const int g = in.every_geometry ? p : in.first_shown + p;
    if (g < 0 || g >= count) continue;
    frame.SetViewportOrg(dc, client.left + 160, client.top + 140 * (p + 1));
    dc.SetTextColor(kAngle);
    dc.TextOut(-155, 130, Format(in.every_geometry ? "%3d Degree" : "Angle %3d", label(g)));
    dc.SetTextColor(kScale);
    dc.TextOut(-35, 135, Format(delta ? "%-4.1f" : "%4.1f", scale));
    dc.TextOut(-35, 10, delta ? Format("%-4.1f", -scale) : std::string("  0.0"));
  }
  for (int p = 0; p < columns; ++p) {
    const int g = in.every_geometry ? p : in.first_shown + p;
    if (g < 0 || g >= count) continue;
    frame.SetViewportOrg(dc, client.left + 160, client.top + 140 * (p + 1));
    const int clip = dc.SaveDC();
    dc.SelectClipRect(
        frame.Device(gfx::Rect{client.left, client.top + 140 * p + 4, client.left + 641, client.top + 140 * p + 141}));
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kGrid});
    for (int j = 1; j <= 9; ++j) line(0, static_cast<int>(13.5 * j), 480, static_cast<int>(13.5 * j));
    for (int j = 1; j <= 29; ++j) line(16 * j, 0, 16 * j, 135);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kFrame});
    const gfx::Point frame[5] = {{0, 0}, {480, 0}, {480, 135}, {0, 135}, {0, 0}};
    dc.Polyline(frame);
    if (delta) {
      line(0, 67, 480, 67);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)});
      auto y = [&](int b) { return Height((d.TrialSpectra[g][b] - d.TargetSpectra[g][b]) * 6750 / scale) + 67; };
      for (int j = 0; j < 30; ++j) line(16 * j, y(j), 16 * (j + 1), y(j + 1));
    } else {
      auto y = [&](const core::Spectrum31& r, int b) { return Height(r[b] * 13500 / scale); };
      const gfx::Pen target{gfx::PS_SOLID, 1, gfx::RGB(120, 120, 0)}, trial{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)};
      for (int j = 0; j < 30; ++j) {
        dc.SelectPen(target);
        line(16 * j, y(d.TargetSpectra[g], j), 16 * (j + 1), y(d.TargetSpectra[g], j + 1));
        dc.SelectPen(trial);
        line(16 * j, y(d.TrialSpectra[g], j), 16 * (j + 1), y(d.TrialSpectra[g], j + 1));
      }
    }
    dc.RestoreDC(clip);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
