#include "gui/graphs/thickness_painters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/simulation_painters.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

constexpr int kImageRows = 500;

gfx::Color DisplayColour(const core::AngleSpectra& a) {
  int rgb[3] = {};
  core::SpectrumToDisplayRGB(a[2].data(), rgb);
  return gfx::RGB(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255));
}

// A logical rectangle of the current mapping filled in device pixels, whichever way the
// mapping turns y.
void FillLogical(gfx::Canvas& dc, int left, int top, int right, int bottom, gfx::Color c) {
  gfx::Rect d = dc.LPtoDP(gfx::Rect{left, top, right, bottom});
  if (d.left > d.right) std::swap(d.left, d.right);
  if (d.top > d.bottom) std::swap(d.top, d.bottom);
  const int saved = dc.SaveDC();
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(d, c);
  dc.RestoreDC(saved);
}

FlakeImageLayout Layout(platform::ui::Window window, int extent_x, int extent_y, float ox, float oy, int x0, int x1,
                        int y0, int y1) {
  FlakeImageLayout layout;
  layout.target = window.GetClientRect();
  layout.logical_width = extent_x;
  layout.logical_height = extent_y;
  layout.placement = 0;
  layout.origin_x = ox;
  layout.origin_y = oy;
  layout.x_left = x0;
  layout.x_right = x1;
  layout.y0 = y0;
  layout.y1 = y1;
  layout.band_count = kImageRows;
  return layout;
}

struct FlakeXyz {
  core::ColourTriple xyz[10] = {};
  FlakeXyz(const core::AngleSpectra& spectra, int geometries) {
    for (int g = 0; g < geometries; ++g)
      core::SpectrumToXYZ(spectra[g], xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
  }
};

void Flake(platform::ui::Window window, int extent_x, int extent_y, float ox, float oy, int x0, int x1, int y0, int y1,
           const core::AngleSpectra& spectra, int geometries) {
  const FlakeXyz colours(spectra, geometries);
  PaintFlakeImage(window, Layout(window, extent_x, extent_y, ox, oy, x0, x1, y0, y1),
                  std::span<const core::Spectrum31>(spectra.data(), geometries),
                  std::span<const core::ColourTriple>(colours.xyz, geometries), 1, 0);
}

// The bare substrates' strips change only with a substrate or the panel's size, not with
// the formula: each is rendered once and copied on every later paint.
struct StripCache {
  core::AngleSpectra spectra{};
  int geometries = -1;
  FlakeImageLayout layout;
  gfx::Image image;
  gfx::Rect box;
};

bool SameLayout(const FlakeImageLayout& a, const FlakeImageLayout& b) {
  return a.target == b.target && a.logical_width == b.logical_width && a.logical_height == b.logical_height &&
         a.origin_x == b.origin_x && a.origin_y == b.origin_y && a.x_left == b.x_left && a.x_right == b.x_right &&
         a.y0 == b.y0 && a.y1 == b.y1 && a.band_count == b.band_count;
}

void SubstrateStrip(StripCache& cache, platform::ui::Window window, float ox, int x0, int x1,
                    const core::AngleSpectra& spectra, int geometries) {
  const FlakeImageLayout layout = Layout(window, 6000, 4000, ox, 1.0f, x0, x1, 300, 1700);
  if (cache.geometries != geometries || cache.spectra != spectra || !SameLayout(cache.layout, layout)) {
    const FlakeXyz colours(spectra, geometries);
    cache.image = RenderFlakeImage(layout, std::span<const core::Spectrum31>(spectra.data(), geometries),
                                   std::span<const core::ColourTriple>(colours.xyz, geometries), 1, 0, cache.box);
    cache.spectra = spectra;
    cache.geometries = geometries;
    cache.layout = layout;
  }
  if (cache.image.IsNull()) return;
  if (auto dc = window.GetDC())
    dc->BitBlt(cache.box.left, cache.box.top, cache.box.Width(), cache.box.Height(), cache.image, 0, 0, gfx::SRCCOPY);
}

}  // namespace

void PaintThicknessImages(platform::ui::Window window, const ThicknessImagesInput& in) {
  if (!in.variants || !in.substrate || !in.white || !in.black) return;
  const int geometries = std::clamp(in.geometries, 0, 10);
  const gfx::Rect client = window.GetClientRect();
  const int w = client.right, h = client.bottom;
  {
    auto dc = window.GetDC();
    if (!dc) return;
    if (in.clear) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
    dc->SetBkColor(gfx::RGB(0, 0, 0));
    dc->SetMapMode(gfx::MM_ANISOTROPIC);
    dc->SetWindowExt(5000, 2000);
    dc->SetViewportExt(w, -h);
    dc->SetViewportOrg(0, static_cast<int>(h * 0.5));
    FillLogical(*dc, 500, 100, 4500, 900, DisplayColour(*in.substrate));
  }
  // The three films over the measured substrate, on a frame of the substrate's colour.
  static constexpr int kSpan[4] = {700, 1900, 3100, 4300};
  for (int k = 0; k < 3; ++k)
    Flake(window, 5000, 2000, 0.0f, 0.5f, kSpan[k], kSpan[k + 1], 200, 800, in.variants[k][0], geometries);
  {
    auto dc = window.GetDC();
    if (!dc) return;
    gfx::Font font;
    font.face = "MS Gothic";
    font.height = 64;
    font.weight = gfx::FW_NORMAL;
    font.charset = gfx::SHIFTJIS_CHARSET;
    dc->SelectFont(font);
    dc->SetMapMode(gfx::MM_ANISOTROPIC);
    dc->SetWindowExt(5000, 2000);
    dc->SetViewportExt(w, -h);
    dc->SetViewportOrg(0, static_cast<int>(h * 0.5));
    dc->SetBkColor(gfx::RGB(0, 0, 0));
    dc->SetTextColor(gfx::RGB(200, 200, 200));
    const int length = static_cast<int>(in.substrate_name.size());
    dc->TextOut(2500 - 16 * length, 60, in.substrate_name);
    // Each film between bars of the bare white and black substrate.
    for (int m = 0; m < 3; ++m) {
      dc->SetWindowExt(6000, 4000);
      dc->SetViewportExt(w, -h);
      dc->SetViewportOrg(w * m / 3, h);
      const gfx::Color white = DisplayColour(*in.white), black = DisplayColour(*in.black);
      FillLogical(*dc, 100, 100, 1000, 300, white);
      FillLogical(*dc, 100, 1700, 1000, 1900, white);
      FillLogical(*dc, 1000, 100, 1900, 300, black);
      FillLogical(*dc, 1000, 1700, 1900, 1900, black);
    }
  }
  static StripCache white_strips[3], black_strips[3];
  for (int m = 0; m < 3; ++m) {
    const float ox = static_cast<float>(m) / 3.0f;
    SubstrateStrip(white_strips[m], window, ox, 100, 300, *in.white, geometries);
    Flake(window, 6000, 4000, ox, 1.0f, 300, 1000, 300, 1700, in.variants[m][1], geometries);
    Flake(window, 6000, 4000, ox, 1.0f, 1000, 1700, 300, 1700, in.variants[m][2], geometries);
    SubstrateStrip(black_strips[m], window, ox, 1700, 1900, *in.black, geometries);
  }
}

void PaintTrialStandardTable(gfx::Canvas& dc, gfx::Size client,
                             const std::array<std::array<core::ColourTriple, 3>, 3>& lab) {
  gfx::Font font;
  font.face = "MS Gothic";
  font.height = 24;
  font.weight = gfx::FW_BOLD;
  font.charset = gfx::SHIFTJIS_CHARSET;
  dc.SelectFont(font);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(1000, 400);
  dc.SetViewportExt(client.cx, client.cy);
  dc.SetViewportOrg(0, 0);

  const gfx::Color grid = gfx::RGB(150, 150, 200);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 5, grid});
  const gfx::Point frame[] = {{50, 20}, {950, 20}, {950, 380}, {50, 380}, {50, 20}};
  dc.Polyline(frame);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, grid});
  for (int y : {56, 164, 272}) {
    dc.MoveTo(50, y);
    dc.LineTo(950, y);
  }
  dc.MoveTo(150, 20);
  dc.LineTo(150, 380);

  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  dc.TextOut(70, 30, "Angle");
  dc.TextOut(65, 102, "25 Deg.");
  dc.TextOut(65, 210, "45 Deg.");
  dc.TextOut(65, 318, "75 Deg.");
  dc.TextOut(155, 30, "    TRIAL        DELTA         STD         TRIAL        DELTA");

  static constexpr const char* kFormat[3] = {"  %7.2f      %7.2f   L*;%7.2f      %7.2f      %7.2f",
                                             "  %7.2f      %7.2f   a*:%7.2f      %7.2f      %7.2f",
                                             "  %7.2f      %7.2f   b*:%7.2f      %7.2f      %7.2f"};
  static constexpr gfx::Color kBlock[3] = {gfx::RGB(180, 230, 230), gfx::RGB(180, 180, 230), gfx::RGB(180, 230, 230)};
  for (int n = 1; n <= 9; ++n) {
    const int a = (n - 1) / 3, c = (n - 1) % 3;
    char line[128];
    std::snprintf(line, sizeof line, kFormat[c], lab[0][a][c], lab[0][a][c] - lab[1][a][c], lab[1][a][c], lab[2][a][c],
                  lab[2][a][c] - lab[1][a][c]);
    dc.SetTextColor(kBlock[a]);
    dc.TextOut(155, 36 * n + 30, line);
  }
}

}  // namespace gui::graphs

namespace gui::graphs {

namespace {

void SelectPanelFont(gfx::Canvas& dc, int height) {
  gfx::Font font;
  font.face = "MS Gothic";
  font.height = height;
  font.charset = gfx::SHIFTJIS_CHARSET;
  dc.SelectFont(font);
}

}  // namespace

void PaintDifferenceTable(gfx::Canvas& dc, gfx::Size client, const DifferencePanelInput& in) {
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  SelectPanelFont(dc, 14);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  dc.TextOut(6, 6, "Angle   dL*    da*    db*    dE*");
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 200)});
  dc.MoveTo(4, 24);
  dc.LineTo(client.cx - 4, 24);
  for (int g = 0; g < std::clamp(in.count, 0, 10); ++g) {
    const DifferenceRow& r = in.rows[g];
    char line[96];
    std::snprintf(line, sizeof line, "%4.0f %6.2f %6.2f %6.2f %6.2f", r.angle, r.dl, r.da, r.db, r.de);
    dc.SetTextColor(g % 2 == 0 ? gfx::RGB(180, 230, 230) : gfx::RGB(180, 180, 230));
    dc.TextOut(6, 30 + 20 * g, line);
  }
}

void PaintDifferencePlane(gfx::Canvas& dc, gfx::Size client, const DifferencePanelInput& in) {
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  const int count = std::clamp(in.count, 0, 10);
  double largest = 0.0;
  for (int g = 0; g < count; ++g)
    largest = std::max({largest, std::abs(in.rows[g].da), std::abs(in.rows[g].db), std::abs(in.rows[g].dl)});
  const double scale = std::max(1.0, std::ceil(largest));
  const int w = client.cx, half = client.cy / 2;
  const int cx = w / 2, cy = half / 2, radius = std::max(std::min(w, half) / 2 - 12, 1);
  const gfx::Color grid = gfx::RGB(150, 150, 200);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, grid});
  dc.SelectBrush(gfx::Brush{gfx::BS_NULL});
  dc.Ellipse(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
  dc.MoveTo(cx - radius, cy);
  dc.LineTo(cx + radius + 1, cy);
  dc.MoveTo(cx, cy - radius);
  dc.LineTo(cx, cy + radius + 1);
  SelectPanelFont(dc, 14);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  char text[48];
  std::snprintf(text, sizeof text, "SCALE: %.1f", scale);
  dc.TextOut(4, 4, text);
  dc.TextOut(cx + radius - 20, cy + 2, "+a*");
  dc.TextOut(cx + 2, cy - radius, "+b*");
  static constexpr gfx::Color kPoint[5] = {gfx::RGB(255, 80, 80), gfx::RGB(255, 200, 60), gfx::RGB(80, 255, 80),
                                           gfx::RGB(80, 200, 255), gfx::RGB(220, 120, 255)};
  const int bar_top = half + 10, bar_bottom = client.cy - 10, bar_mid = (bar_top + bar_bottom) / 2;
  dc.MoveTo(6, bar_mid);
  dc.LineTo(w - 6, bar_mid);
  const int pitch = count > 0 ? (w - 20) / count : 0;
  for (int g = 0; g < count; ++g) {
    const DifferenceRow& r = in.rows[g];
    const gfx::Color c = kPoint[g % 5];
    const int x = cx + ToPixel(r.da / scale * radius), y = cy - ToPixel(r.db / scale * radius);
    dc.FillSolidRect(gfx::Rect{x - 3, y - 3, x + 4, y + 4}, c);
    const int h = ToPixel(r.dl / scale * (bar_bottom - bar_top) / 2);
    const int left = 10 + g * pitch + pitch / 4;
    dc.FillSolidRect(gfx::Rect{left, std::min(bar_mid, bar_mid - h), left + std::max(pitch / 2, 1),
                               std::max(bar_mid, bar_mid - h) + 1},
                     c);
    std::snprintf(text, sizeof text, "%.0f", r.angle);
    dc.SetTextColor(c);
    dc.TextOut(left, bar_bottom - 14, text);
  }
}

}  // namespace gui::graphs
