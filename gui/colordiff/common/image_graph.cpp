/*
 * Paints a flat graph in logical units with y upwards, where every scale is 1000 units long. The
 * colour map and strips go down first, then the grid and frames, the tick labels, the markers and
 * last the connectors. ImageGraphScale turns the largest value of each group into a full scale
 * shared by both records, and At places values on it. The canvas state is saved before the mapping
 * changes and restored at the end.
 */
#include "gui/colordiff/common/image_graph.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/data/texture_values.h"
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/graphs/stepped_scale.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

std::array<double, 48> ScaleSteps() {
  std::array<double, 48> steps{};
  const double kMultiples[6] = {1, 1.5, 2, 3, 5, 8};
  double decade = 0.1;
  // The steps come out in ascending order, six to a decade: steps[0] is 0.1, steps[18] is 100 and
  // steps[47] is 8,000,000.
  for (int d = 0; d < 8; ++d, decade *= 10)
    for (int k = 0; k < 6; ++k) steps[static_cast<std::size_t>(6 * d + k)] = kMultiples[k] * decade;
  return steps;
}

const int kSg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
const int kSa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
const int kSi[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};

int At(double v, double scale) {
  // The full scale lands on 1000, so 25 on a scale of 100 gives 250. The clamp comes before the
  // cast because a double outside the range of int has no defined conversion; a value that is not
  // finite goes to 0.
  const double u = v * 1000 / scale;
  return std::isfinite(u) ? static_cast<int>(std::clamp(u, -30000.0, 30000.0)) : 0;
}

}  // namespace

double ImageGraphScale(double m) {
  static const std::array<double, 48> steps = ScaleSteps();
  if (m == 0) return steps[18];
  const int index = graphs::SteppedScaleIndex(steps, m, graphs::SteppedScaleRule{0, 46, -1, true, false});
  if (index >= 0) return steps[static_cast<std::size_t>(index)];
  // Reached when the search finds no step: small values take the first step and the rest the last.
  return m <= steps[0] ? steps[0] : steps[47];
}

void PaintImageGraph(gfx::Canvas& dc, const gfx::Rect& client, const float* t, const float* s) {
  const DeviceFrame frame(dc);
  // Filled while the caller's mapping still holds, as `client` is given in it, and before the null
  // test, so a missing record leaves a black picture.
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!t || !s) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int saved = dc.SaveDC();
  dc.SetMapMode(gfx::MM_ISOTROPIC);
  // An isotropic mapping wants the window extent before the viewport extent, which it then shrinks
  // to keep both axes in the same unit. The negative height below turns y upwards.
  dc.SetWindowExt(1000, 1600);
  frame.SetViewportExt(dc, w, -h);
  frame.SetViewportOrg(dc, client.left + w * 9 / 100, client.top + h * 4 / 5);
  dc.SelectFont(GothicFont(28));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  auto text = [&](int x, int y, gfx::Color c, const std::string& str) {
    dc.SetTextColor(c);
    dc.TextOut(x, y, str);
  };
  const gfx::Color names = gfx::RGB(220, 220, 150);
  text(0, 1035, names, "(S_i)");
  text(1013, 25, names, "(S_a)");
  text(1170, 1035, names, "(S_g)");
  text(1350, 1035, names, "(G)");
  // The colour map, runs of one colour along a row filled at once.
  for (int j = 0; j < 500; ++j) {
    int run = 0, run_g = -1;
    // i runs one past the last cell, where g = -2 differs from every colour and so flushes the
    // last run. The starting run_g of -1 keeps an empty run from being filled.
    for (int i = 0; i <= 500; ++i) {
      // The colour has steps of 8: at i = j = 250 the power is about 0.435, 32 times that is cut
      // to 13, and the green is 104.
      const int g = i < 500 ? std::min(255, 8 * static_cast<int>(32 * std::pow((i / 500.0) * (j / 500.0), 0.6))) : -2;
      if (g == run_g) continue;
      if (run_g >= 0) dc.FillSolidRect(gfx::Rect{2 * run, 2 * j, 2 * i, 2 * j + 2}, gfx::RGB(0, run_g, 0));
      run = i, run_g = g;
    }
  }
  for (int j = 0; j < 500; ++j) {
    // Integer division makes 32 bands of the 500 rows; row 250 falls in band 16, giving blue 128
    // here and grey 96 below.
    const int b = std::min(255, 8 * (32 * j / 500));
    const int k = 6 * (32 * j / 500);
    dc.FillSolidRect(gfx::Rect{1170, 2 * j, 1270, 2 * j + 2}, gfx::RGB(0, 0, b));
    dc.FillSolidRect(gfx::Rect{1350, 2 * j, 1410, 2 * j + 2}, gfx::RGB(k, k, k));
  }
  dc.SetBkColor(gfx::RGB(0, 0, 0));  // the fills took the background colour
  auto line = [&](int x0, int y0, int x1, int y1) { dc.MoveTo(x0, y0), dc.LineTo(x1, y1); };
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  for (int m = 1; m <= 9; ++m) {
    line(100 * m, 0, 100 * m, 1000);
    line(0, 100 * m, 1000, 100 * m);
    line(1170, 100 * m, 1270, 100 * m);
    line(1350, 100 * m, 1410, 100 * m);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
  for (const auto& [l, r] : {std::pair{0, 1000}, std::pair{1170, 1270}, std::pair{1350, 1410}}) {
    const gfx::Point box[5] = {{l, 0}, {r, 0}, {r, 1000}, {l, 1000}, {l, 0}};
    dc.Polyline(box);
  }
  double ma = 0, mb = 0, mc = 0;
  for (const float* v : {t, s}) {
    // S_a and S_i share one maximum, so both axes of the map have the same scale. The maxima start
    // at 0, so a group without positive values gets the scale for 0.
    for (int k = 0; k < 3; ++k) ma = std::max({ma, static_cast<double>(v[kSa[k]]), static_cast<double>(v[kSi[k]])});
    for (int k = 0; k < 3; ++k) mb = std::max(mb, static_cast<double>(v[kSg[k]]));
    mc = std::max(mc, static_cast<double>(v[core::kTextureG]));
  }
  const double a = ImageGraphScale(ma), b = ImageGraphScale(mb), c = ImageGraphScale(mc);
  const gfx::Color ticks = gfx::RGB(120, 120, 150);
  for (int f = 0; f <= 10; ++f) {
    // With a full scale of 150, the tick f = 3 reads 45.0 and stands at 300.
    const float fa = static_cast<float>(f / 10.0f * a), fb = static_cast<float>(f / 10.0f * b),
                fc = static_cast<float>(f / 10.0f * c);
    text(100 * f - 20, -10, ticks, Format("%4.1f", fa));
    text(-70, 100 * f + 10, ticks, Format("%4.1f", fa));
    text(1100, 100 * f + 10, ticks, Format("%4.1f", fb));
    text(1280, 100 * f + 10, ticks, Format("%4.1f", fc));
  }
  auto marker = [&](int x, int y, gfx::Color colour) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 10, colour});
    dc.Ellipse(x - 10, y - 10, x + 10, y + 10);
  };
  // The first row is for the target, the second for the trial, and the shades darken from 15 to 75
  // degrees. G has no angle and takes the middle shade.
  const gfx::Color shades[2][3] = {{gfx::RGB(255, 255, 30), gfx::RGB(150, 150, 10), gfx::RGB(90, 90, 0)},
                                   {gfx::RGB(30, 255, 255), gfx::RGB(10, 150, 150), gfx::RGB(0, 90, 90)}};
  for (int side = 0; side < 2; ++side) {
    const float* v = side == 0 ? t : s;
    for (int k = 0; k < 3; ++k) {
      marker(At(v[kSa[k]], a), At(v[kSi[k]], a), shades[side][k]);
      marker(side == 0 ? 1200 : 1240, At(v[kSg[k]], b), shades[side][k]);
    }
    marker(1380, At(v[core::kTextureG], c), shades[side][1]);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(200, 220, 220)});
  for (int k = 0; k < 3; ++k) {
    // The ends go through At with the same scales as the markers, so a connector meets the marker
    // centres even where a value was clamped.
    line(At(t[kSa[k]], a), At(t[kSi[k]], a), At(s[kSa[k]], a), At(s[kSi[k]], a));
    line(1200, At(t[kSg[k]], b), 1240, At(s[kSg[k]], b));
  }
  line(1380, At(t[core::kTextureG], c), 1380, At(s[core::kTextureG], c));
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
