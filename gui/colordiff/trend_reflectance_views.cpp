// The trend viewer's reflectance painters: the reflectance graph of mode D, the spectrum
// surfaces of modes G and N, the reflectance values of mode K and the cells of modes L and M.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/trend_frame.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_view_parts.h"
#include "gui/colordiff/trend_views.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;
using namespace trendview;

namespace {

// The wavelengths every 100 nm along the box's band axis and, with `numbers`, the numbers of
// the page's positions along its position axis.
void SpectraBoxLabels(gfx::Canvas& dc, const PlotPen& pen, const core::TrendDataSetRecord& t, int P, int n,
                      bool numbers) {
  // i runs from the y = 0 end of the box, where the longest wavelength stands for a positive step,
  // hence the mirrored band index. With 31 bands from 400 nm in steps of 10, i = 0 is 700 nm and i
  // = 30 is 400 nm. n must be at least 2 because of the division by n - 1; both callers clamp it.
  for (int i = 0; i < n; ++i) {
    const int w = t.FirstWavelength + (n - 1 - i) * t.WavelengthStep;
    gfx::Point p;
    if (w % 100 != 0 || !pen.Pixel(3100, i * 3000.0 / (n - 1) - 50, -10, p)) continue;
    dc.SetTextColor(gfx::RGB(180, 220, 150));
    dc.TextOut(p.x, p.y, Format("%3dnm", w));
  }
  if (!numbers) return;
  for (int k = 0; k < P; ++k) {
    gfx::Point p;
    // P must be at least 2 for the same reason. A label whose point yields no pixel is left out,
    // and the others keep their places.
    if (!pen.Pixel(k * 3000.0 / (P - 1) + 50, 3100, -10, p)) continue;
    dc.SetTextColor(gfx::RGB(150, 200, 200));
    dc.TextOut(p.x, p.y, Format("%d", t.PageStart + k + 1));
  }
}

// The ODR and DOD of the page's positions beside the box; with `always_header` the heading
// stands even when the first position holds nothing.
void SpectraBoxList(gfx::Canvas& dc, const PlotPen& pen, const core::TrendDataSetRecord& t, int P, bool always_header) {
  if (always_header || TrendPositionRows(t, t.PageStart).valid)
    PlotText(dc, pen, 2550, 2950, gfx::RGB(20, 220, 220), "No. :  ODR    DOD");
  for (int k = 0; k < P; ++k) {
    const TrendRows r = TrendPositionRows(t, t.PageStart + k);
    // The line height comes from k, so an invalid position leaves a blank line and the others stay
    // level with their number in the page.
    if (!r.valid) continue;
    // Both figures are read from the sample's row, not the standard's.
    PlotText(dc, pen, 2550, 2860 - 90.0 * k, kGrey,
             Format("%4d:%6.2f %6.2f", t.PageStart + k + 1, t.ODRTable[r.sample], t.DODTable[r.sample]));
  }
}

}  // namespace

// Draws the page as a net over positions (x) and wavelengths (y) in a box of 3000 units a side.
// Mode 8 shows standard and sample on a logarithmic height, mode 16 only their difference around a
// zero plane at half height. The scale argument matters to mode 16 alone, since mode 8 takes its
// range from the stored log limits.
void PaintTrendSpectrumSurfaces(gfx::Canvas& dc, const gfx::Rect& client, int mode, const core::TrendDataSetRecord& t,
                                double scale) {
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || (mode != 8 && mode != 16)) return;
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(12));
  dc.IntersectClipRect(client);
  PlotPen pen(dc, {client, 6000, 6000, 0.5f, 0.5f});
  // The lower limits of 2 keep the divisions by P - 1 and n - 1 in x_of and y_of valid, even for
  // an empty page. The cap of 35 bounds the band index into the spectra.
  const int P = std::max(2, static_cast<int>(t.PageSize));
  const int n = std::clamp(static_cast<int>(t.BandCount), 2, 35);
  auto x_of = [&](int k) { return k * 3000.0 / (P - 1); };
  auto y_of = [&](int b) { return (n - 1 - b) * 3000.0 / (n - 1); };
  const bool log_mode = mode == 8;
  // Mode G: whole decades from below the smallest to above the largest log reflectance.
  const int hi = static_cast<int>(t.MaxLogReflectance + 1), lo = static_cast<int>(t.MinLogReflectance - 1);
  // The casts cut towards zero. Log limits of -1.7 and -0.1 give lo = -2 and hi = 0, so two
  // decades.
  const int decades = std::max(1, hi - lo);
  // Lifts the lowest decade to height 0. With two decades and an offset of 2, a reflectance of 0.1
  // has logarithm -1 and stands at (-1 + 2) * 3000 / 2 = 1500.
  const double offset = lo < 0 ? -lo : 0;
  // A scale of 0 or less would divide by zero or turn the surface over, so 0.1 replaces it.
  const double S = scale > 0 ? scale : 0.1;
  auto log_z = [&](int row, int b) {
    // A reflectance of 0 or less is floored before its logarithm.
    return (std::log10(std::max(static_cast<double>(t.SpectraTable[row][b]), 1e-4)) + offset) * 3000.0 / decades;
  };
  // S is the difference in percent that reaches the top or bottom of the box. With S = 5, a sample
  // 0.05 above its standard gives 1500 + 1500 = 3000, and equal spectra lie at 1500. Larger
  // differences are not limited here.
  auto diff_z = [&](const TrendRows& r, int b) {
    return 150000.0 * (t.SpectraTable[r.sample][b] - t.SpectraTable[r.standard][b]) / S + 1500;
  };
  SpectraBoxLabels(dc, pen, t, P, n, true);
  pen.Select(gfx::RGB(40, 40, 130));
  if (log_mode) {
    for (int b = 0; b < n; ++b) {
      pen.Line(0, y_of(b), 0, 3000, y_of(b), 0);
      pen.Line(0, y_of(b), 0, 0, y_of(b), 3000);
    }
    // Logarithmic ruling on both walls, ten lines a decade that crowd towards its upper end. For
    // two decades, i = 0 and j = 2 give 0.301 * 1500, about 452. The pass with i = decades stops
    // at once, as its first line would fall on the top edge.
    for (int i = 0; i <= decades; ++i)
      for (int j = 1; j <= 10; ++j) {
        const double w = std::log10(j * std::pow(10.0, i));
        if (w >= decades) break;
        const double z = w * 3000 / decades;
        pen.Line(0, 0, z, 0, 3000, z);
        pen.Line(0, 0, z, 3000, 0, z);
      }
  } else {
    // The difference view rules the zero plane at 1500 and both walls in steps of 100 units. The
    // edges at 3000 are left to the outlines below.
    for (int m = 0; m < 3000; m += 100) {
      pen.Line(m, 0, 1500, m, 3000, 1500);
      pen.Line(0, m, 1500, 3000, m, 1500);
      pen.Line(0, m, 0, 0, m, 3000);
      pen.Line(0, 0, m, 0, 3000, m);
      pen.Line(m, 0, 0, m, 0, 3000);
      pen.Line(0, 0, m, 3000, 0, m);
    }
  }
  pen.Select(gfx::RGB(170, 170, 170));
  // Height of the plane that the closed base outline marks: the floor for the log view, the zero
  // difference for the other.
  const double z0 = log_mode ? 0 : 1500;
  const double base[5][3] = {{0, 0, z0}, {0, 3000, z0}, {3000, 3000, z0}, {3000, 0, z0}, {0, 0, z0}};
  const double wall_x[4][3] = {{0, 0, 0}, {0, 0, 3000}, {0, 3000, 3000}, {0, 3000, 0}};
  const double wall_y[4][3] = {{0, 0, 0}, {0, 0, 3000}, {3000, 0, 3000}, {3000, 0, 0}};
  pen.Chain(base, 5), pen.Chain(wall_x, 4), pen.Chain(wall_y, 4);
  pen.Select(gfx::RGB(110, 110, 110));
  // Position 0 lies on the box edge that the outlines have drawn already, so the position lines
  // start at 1.
  for (int k = 1; k < P; ++k) {
    pen.Line(x_of(k), 0, 0, x_of(k), 3000, 0);
    if (!log_mode) pen.Line(x_of(k), 0, 1500, x_of(k), 3000, 1500);
    pen.Line(x_of(k), 0, 0, x_of(k), 0, 3000);
  }
  if (!log_mode) {
    // The base outline sits at 1500 in this mode, so the far edges of the real floor need a chain
    // of their own.
    const double far[3][3] = {{3000, 0, 0}, {3000, 3000, 0}, {0, 3000, 0}};
    pen.Chain(far, 3);
    for (int b = 0; b < n; ++b) {
      if ((t.FirstWavelength + b * t.WavelengthStep) % 100 != 0) continue;
      // Carries each full 100 nm down the wall at x = 0 and across the floor, which ties the
      // wavelength labels to the surface.
      const double mark[3][3] = {{0, y_of(b), 3000}, {0, y_of(b), 0}, {3000, y_of(b), 0}};
      pen.Chain(mark, 3);
    }
  }
  // Joins two points of the net, each given by its rows, band and x. The same code therefore
  // serves lines along the positions and lines along the bands. In the log view the standard goes
  // first, so the brighter sample lies over it where they cross.
  auto surfaces = [&](const TrendRows& a, int ba, double xa, const TrendRows& c, int bc, double xc) {
    if (log_mode) {
      pen.Select(gfx::RGB(110, 110, 0));
      pen.Line(xa, y_of(ba), log_z(a.standard, ba), xc, y_of(bc), log_z(c.standard, bc));
      pen.Select(gfx::RGB(50, 250, 10));
      pen.Line(xa, y_of(ba), log_z(a.sample, ba), xc, y_of(bc), log_z(c.sample, bc));
    } else {
      pen.Select(gfx::RGB(0, 255, 0));
      pen.Line(xa, y_of(ba), diff_z(a, ba), xc, y_of(bc), diff_z(c, bc));
    }
  };
  for (int b = 0; b < n; ++b)
    for (int k = 0; k + 1 < P; ++k) {
      const TrendRows a = TrendPositionRows(t, t.PageStart + k), c = TrendPositionRows(t, t.PageStart + k + 1);
      // A line between positions needs both ends; one invalid position leaves a gap on either side
      // of it.
      if (a.valid && c.valid) surfaces(a, b, x_of(k), c, b, x_of(k + 1));
    }
  for (int b = 0; b + 1 < n; ++b)
    for (int k = 0; k < P; ++k) {
      const TrendRows a = TrendPositionRows(t, t.PageStart + k);
      // Lines along the bands stay within one position, so a valid position shows its spectrum
      // even without valid neighbours.
      if (a.valid) surfaces(a, b, x_of(k), a, b + 1, x_of(k));
    }
  SpectraBoxList(dc, pen, t, P, false);
  dc.SelectFont(GothicFont(14));
  // The number means different things: the count of decades in the log view, the percent at full
  // deflection in the difference view.
  PlotText(dc, pen, -3000, 2950, kRed, Format("SCALE:%4.1f", log_mode ? static_cast<double>(decades) : S));
  dc.RestoreDC(saved);
}

// Draws one spectrum curve per page position in the same kind of box, with reflectance as height
// on a linear scale. The toggles decide on the position numbers, the standard's curves and the
// lines that connect neighbouring positions; the sample's own curves don't depend on them.
void PaintTrendReflectance3D(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t,
                             const int* toggles, double scale) {
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0) return;
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(12));
  PlotPen pen(dc, {client, 6000, 6000, 0.5f, 0.5f});
  const int P = std::max(2, static_cast<int>(t.PageSize));
  const int n = std::clamp(static_cast<int>(t.BandCount), 2, 35);
  const double S = scale > 0 ? scale : 0.1;
  auto x_of = [&](int k) { return k * 3000.0 / (P - 1); };
  auto y_of = [&](int i) { return (n - 1 - i) * 3000.0 / (n - 1); };
  // S is the reflectance in percent at the full height of 3000. With S = 100, a reflectance of 0.5
  // stands at 0.5 * 300000 / 100 = 1500.
  auto z_of = [&](int row, int i) { return t.SpectraTable[row][i] * 300000.0 / S; };
  SpectraBoxLabels(dc, pen, t, P, n, On(toggles, core::kToggleNumber));
  DrawSpectraBoxGrid(pen, 3000, 100);
  DrawSpectraBoxOutline(pen, 3000);
  pen.Select(gfx::RGB(30, 180, 200));
  for (int k = 1; k < P; ++k) pen.Line(x_of(k), 0, 0, x_of(k), 3000, 0);
  const bool limit = On(toggles, core::kToggleLimit);
  // The connecting lines go first, so the curves of the single positions are drawn over them.
  if (On(toggles, core::kToggleConnect))
    for (int i = 0; i < n; ++i)
      for (int k = 0; k + 1 < P; ++k) {
        const TrendRows a = TrendPositionRows(t, t.PageStart + k), b = TrendPositionRows(t, t.PageStart + k + 1);
        if (!a.valid || !b.valid) continue;
        if (limit) {
          pen.Select(gfx::RGB(110, 110, 0));
          pen.Line(x_of(k), y_of(i), z_of(a.standard, i), x_of(k + 1), y_of(i), z_of(b.standard, i));
        }
        pen.Select(gfx::RGB(50, 250, 10));
        pen.Line(x_of(k), y_of(i), z_of(a.sample, i), x_of(k + 1), y_of(i), z_of(b.sample, i));
      }
  for (int k = 0; k < P; ++k) {
    const TrendRows r = TrendPositionRows(t, t.PageStart + k);
    if (!r.valid) continue;
    const double x = x_of(k);
    for (int i = 0; i + 1 < n; ++i) {
      if (limit) {
        pen.Select(gfx::RGB(110, 110, 0));
        pen.Line(x, y_of(i), z_of(r.standard, i), x, y_of(i + 1), z_of(r.standard, i + 1));
      }
      // The first and last band each get an upright down to the floor, which closes the sample's
      // curve into an outline. The loop runs over segments, so the last band is reached at i = n -
      // 2; with two bands both uprights fall in the same pass.
      if (i == 0) {
        pen.Select(gfx::RGB(30, 180, 200));
        pen.Line(x, y_of(0), z_of(r.sample, 0), x, y_of(0), 0);
      }
      pen.Select(gfx::RGB(50, 250, 10));
      pen.Line(x, y_of(i), z_of(r.sample, i), x, y_of(i + 1), z_of(r.sample, i + 1));
      if (i == n - 2) {
        pen.Select(gfx::RGB(30, 180, 200));
        pen.Line(x, y_of(n - 1), z_of(r.sample, n - 1), x, y_of(n - 1), 0);
      }
    }
  }
  SpectraBoxList(dc, pen, t, P, true);
  dc.SelectFont(GothicFont(16));
  PlotText(dc, pen, -3000, 2950, kRed, Format("SCALE:%4.1f", S));
  dc.RestoreDC(saved);
}

// Lists sample reflectances and differences as text and answers how many columns fit, whether or
// not they hold data. It works in plain pixels with y downwards, so the offsets here are added to
// the client's top edge.
int PaintTrendReflectanceValues(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t,
                                int column_top) {
  dc.FillSolidRect(client, kBlack);
  const int N = std::max(0, client.Width() / 130);
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(12));
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  // Nothing is divided by the band count here, so 0 is allowed and leaves an empty box.
  const int bands = std::clamp(t.BandCount, 0, 35);
  for (int i = 0; i < N; ++i) {
    const int c = column_top + i;
    // The list heads and frames a geometry's column before any set is loaded; its values are 0.
    const TrendRows r = TrendPositionRows(t, c, true);
    if (!r.valid) continue;
    const int x0 = client.left + 128 * i + 10, y0 = client.top;
    dc.SetTextColor(gfx::RGB(0x32, 0xC8, 0x32));
    dc.TextOut(x0 + 10, y0 + 16, Format("No.%d:", c + 1));
    // In angle mode the column index is itself the geometry index. The cast turns a negative c
    // into a huge number, so one comparison covers both ends of the angle arrays.
    if (t.AxisMode == 0 && static_cast<std::size_t>(c) < core::kGeometrySlots) {
      dc.TextOut(x0 + 10, y0 + 32, Format("IN : %6.1f %6.1f", wg.IncidenceTheta[c], wg.IncidencePhi[c]));
      dc.TextOut(x0 + 10, y0 + 48, Format("OUT: %6.1f %6.1f", wg.DetectionTheta[c], wg.DetectionPhi[c]));
    }
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0x6E, 0x6E, 0x6E)});
    // Five lines of 16 pixels come before the first value, the last of them partly inside the box.
    // With 31 bands the last text starts at 560 and the box ends at 584, which leaves room for the
    // line and an 8 pixel margin.
    const int bottom = y0 + 16 * (bands + 5) + 8;
    const gfx::Point box[5] = {{x0, y0 + 64}, {x0 + 122, y0 + 64}, {x0 + 122, bottom}, {x0, bottom}, {x0, y0 + 64}};
    dc.Polyline(box);
    dc.SetTextColor(gfx::RGB(0x96, 0x96, 0xC8));
    for (int b = 0; b < bands; ++b) {
      // Both numbers are in percent: a sample of 0.42 against a standard of 0.40 prints 42.00 and
      // 2.00.
      const double sample = t.SpectraTable[r.sample][b], standard = t.SpectraTable[r.standard][b];
      dc.TextOut(x0 + 4, y0 + 16 * (b + 5),
                 Format("%3dnm:%6.2f %6.2f", t.FirstWavelength + b * t.WavelengthStep, 100.0 * sample,
                        100.0 * (sample - standard)));
    }
  }
  dc.RestoreDC(saved);
  return N;
}

// Splits the area into a grid of small graphs, one for each page position, all on the same scale
// so that cells can be compared. Mode 14 plots reflectance and density of standard and sample,
// mode 15 the reflectance difference. Each cell sets up its own clip and mapping and drops them
// before the next begins.
void PaintTrendReflectanceCells(gfx::Canvas& dc, const gfx::Rect& client, int mode, const core::TrendDataSetRecord& t) {
  const DeviceFrame frame(dc);
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || (mode != 14 && mode != 15)) return;
  struct Layout {
    int columns, rows, range_x, range_y, font_px, font_units;
  };
  const int size = t.PageSize;
  // The ranges grant 1000 units a column and 500 a row in each layout, so the same 800 by 400 plot
  // fits whatever the page size. A new layout has to keep that ratio. Sizes not listed get one
  // column of five rows.
  const Layout l = size == 6    ? Layout{2, 3, 2000, 1500, 14, 24}
                   : size == 10 ? Layout{2, 5, 2000, 2500, 12, 30}
                   : size == 20 ? Layout{4, 5, 4000, 2500, 10, 28}
                   : size == 30 ? Layout{5, 6, 5000, 3000, 10, 28}
                   : size == 50 ? Layout{5, 10, 5000, 5000, 10, 40}
                                : Layout{1, 5, 1000, 2500, 16, 40};
  const int n = std::clamp(static_cast<int>(t.BandCount), 2, 35);
  const int shown = std::max(1, size);
  // Reflectances are floored before their logarithm, so a black band has a finite density.
  auto density = [](float r) { return std::max(0.0, -std::log10(std::max(static_cast<double>(r), 1e-4))); };
  double s1 = 1, s2 = 1, sd = 1;
  if (mode == 14) {
    s1 = TrendReflectanceScale(t.MaxReflectance);
    // A local copy goes into the call, so the shared index isn't handed over itself.
    int stored = core::ColorDiffScaleIndex;
    s2 = kTrendReflectanceSteps[ChooseScaleIndex(kTrendReflectanceSteps, t.MaxAbsorbance, {0, 26, 27, true, false},
                                                 core::ColorDiffAutoScale, stored, false)];
  } else {
    sd = TrendReflectanceScale(TrendPageDifference(t));
  }
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const int cw = W / l.columns, ch = H / l.rows;
  const gfx::Color grid = gfx::RGB(40, 40, 130), edge = gfx::RGB(110, 110, 110);
  // Here the first band stands at the left edge, the reverse of the surfaces' band axis.
  auto x_of = [&](int i) { return static_cast<int>(800.0 * i / (n - 1)); };
  for (int j = 0; j < shown; ++j) {
    const TrendRows r = TrendPositionRows(t, t.PageStart + j);
    if (!r.valid) continue;
    // Cells fill downwards first: with five rows, j = 7 goes to the second column, third row.
    const int c = j / l.rows, row = j % l.rows;
    const gfx::Rect cell{client.left + cw * c, client.top + ch * row, client.left + cw * (c + 1),
                         client.top + ch * (row + 1)};
    // IntersectClipRect can only shrink the clip, so each cell needs its own saved state; without
    // it the next cell would have nothing left to draw in. The clip is also set before the mapping
    // changes, while coordinates are still those of the client area.
    const int clip = dc.SaveDC();
    dc.IntersectClipRect(cell);
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(l.range_x, l.range_y);
    frame.SetViewportExt(dc, W, -H);
    // The origin leaves about 170 units on the left for the scale numbers and 50 below for the
    // wavelengths. Above it remain 450 units, enough for the plot and the text line at 430.
    frame.SetViewportOrg(dc, cell.left + static_cast<int>(0.17 * cw), cell.top + static_cast<int>(0.9 * ch));
    // The reflectance graph's font is given in pixels, the difference graph's in plot units.
    dc.SelectFont(GothicFont(mode == 14 ? l.font_px * l.range_y / std::max(1, H) : l.font_units));
    dc.SetTextColor(gfx::RGB(50, 200, 50));
    dc.TextOut(-120, 215, Format("No.%d", t.PageStart + j + 1));
    dc.SetTextColor(gfx::RGB(200, 50, 50));
    if (mode == 14) {
      dc.TextOut(-120, 415, Format("%7.1f", s1));
      dc.TextOut(-120, 15, "    0.0");
    } else {
      // The top and bottom edges stand for plus and minus sd, so zero lies at half height.
      dc.TextOut(-120, 415, Format("%-5.1f", sd));
      dc.TextOut(-120, 15, Format("%-5.1f", -sd));
    }
    for (int y = 20; y < 400; y += 20) TrendSegment(dc, grid, 0, y, 800, y);
    for (int i = 1; i < n; ++i) {
      const int nm = t.FirstWavelength + i * t.WavelengthStep;
      const bool hundred = nm % 100 == 0;
      TrendSegment(dc, hundred ? edge : grid, x_of(i), 0, x_of(i), 400);
      if (hundred) {
        dc.SetTextColor(gfx::RGB(150, 150, 150));
        dc.TextOut(x_of(i) - 20, -15, Format("%3dnm", nm));
      }
    }
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, edge});
    // Drawn after the grid so that its lines don't cut into the outline.
    const gfx::Point frame[5] = {{0, 0}, {800, 0}, {800, 400}, {0, 400}, {0, 0}};
    dc.Polyline(frame);
    const float* rs = t.SpectraTable[r.standard];
    const float* rt = t.SpectraTable[r.sample];
    if (mode == 14) {
      for (int i = 0; i + 1 < n; ++i) {
        // s1 is a percentage and s2 a density, each reached at the top of 400. With s1 = 100 a
        // reflectance of 0.5 lands at 200, and with s2 = 2 so does a density of 1.
        auto refl = [&](const float* row, int b) { return static_cast<int>(row[b] * 40000 / s1); };
        auto dens = [&](const float* row, int b) { return static_cast<int>(density(row[b]) * 400 / s2); };
        // The standard uses the darker shade of each pair and is drawn before the sample, segment
        // by segment.
        TrendSegment(dc, gfx::RGB(220, 220, 0), x_of(i), refl(rs, i), x_of(i + 1), refl(rs, i + 1));
        TrendSegment(dc, gfx::RGB(30, 120, 120), x_of(i), dens(rs, i), x_of(i + 1), dens(rs, i + 1));
        TrendSegment(dc, gfx::RGB(255, 255, 0), x_of(i), refl(rt, i), x_of(i + 1), refl(rt, i + 1));
        TrendSegment(dc, gfx::RGB(50, 180, 180), x_of(i), dens(rt, i), x_of(i + 1), dens(rt, i + 1));
      }
      // C.S.F. compares the summed densities, C.S.S. the densities at the band where the standard
      // is densest. Standard densities 0.5, 1.0, 0.5 against 0.4, 0.8, 0.5 give 100 * 1.7 / 2.0 =
      // 85 and 100 * 0.8 / 1.0 = 80.
      double sum_s = 0, sum_t = 0, peak_s = 0;
      int peak = -1;
      for (int b = 0; b < n; ++b) {
        sum_s += density(rs[b]), sum_t += density(rt[b]);
        // The strict comparison keeps the first of equal peaks. If no band of the standard has a
        // density above 0, peak stays -1 and no marker is drawn.
        if (density(rs[b]) > peak_s) peak_s = density(rs[b]), peak = b;
      }
      const double ds = peak >= 0 ? density(rs[peak]) : 0, dt = peak >= 0 ? density(rt[peak]) : 0;
      if (peak >= 0) TrendSegment(dc, gfx::RGB(120, 0, 0), x_of(peak), 0, x_of(peak), 400);
      dc.SetTextColor(gfx::RGB(50, 240, 240));
      // The standard's figures are the divisors, so dashes replace a ratio whose divisor is 0.
      if (sum_s != 0 && ds != 0)
        dc.TextOut(120, 430,
                   Format("C.S.F. = %5.2f  C.S.S. = %5.2f at %3dnm", 100 * sum_t / sum_s, 100 * dt / ds,
                          t.FirstWavelength + peak * t.WavelengthStep));
      else if (sum_s != 0)
        dc.TextOut(120, 430, Format("C.S.F. = %5.2f  C.S.S. = ----- ", 100 * sum_t / sum_s));
      else
        dc.TextOut(120, 430, "C.S.F. = -----  C.S.S. = -----         ");
    } else {
      TrendSegment(dc, edge, 0, 200, 800, 200);
      for (int i = 0; i + 1 < n; ++i) {
        // Scales to 200 units either side of the centre line: with sd = 10, a difference of 0.0625
        // gives 125 + 200 = 325.
        auto diff = [&](int b) { return static_cast<int>((rt[b] - rs[b]) * 20000 / sd) + 200; };
        TrendSegment(dc, gfx::RGB(120, 120, 0), x_of(i), diff(i), x_of(i + 1), diff(i + 1));
      }
    }
    // Drops this cell's clip, mapping and font. Invalid positions leave the loop before the
    // matching SaveDC, so the pairs stay balanced.
    dc.RestoreDC(clip);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
