// Report types 5, 8 and 15: the trend items' spectra as a fence graph of items, wavelengths
// and value (reflectance, its decade logarithm or the compare's difference from the
// standard), with the items' density ratio and difference listed under it.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/data/state/colour_diff_state.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_views.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/colour_data_report.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;
using platform::text::Format;

namespace {

// Ascending full-scale values in percent. FenceReportScale indexes this table directly with the
// chosen index, so that index has to stay within 0 to 27.
constexpr std::array<double, 28> kFenceSteps = {0.1, 0.2, 0.3, 0.5, 0.8,  1,    2,    3,    4,   5,
                                                8,   10,  20,  30,  40,   50,   80,   100,  120, 150,
                                                200, 250, 300, 500, 1000, 2000, 5000, 10000};

gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

enum class Fence { kReflectance, kLog, kDelta };

// What differs between the three graphs. The factor and oy go into the PagePlacement that maps the
// box to the page; heading colours the density list's column titles. The difference graph draws
// one pass with the compare pen, so its null standard pen is never selected.
struct FencePolicy {
  Fence kind;
  float factor;
  int oy;
  gfx::Pen standard, compare;
  gfx::Color heading;
};

// Type 5 gives the reflectance fence, type 8 the logarithm, and any other type the difference. The
// table is static, so the returned reference stays valid for the whole drawing.
const FencePolicy& PolicyOf(int type) {
  static const FencePolicy kPolicies[3] = {
      {Fence::kReflectance,
       1.9f,
       -7000,
       {gfx::PS_SOLID, 1, gfx::RGB(110, 110, 0)},
       {gfx::PS_SOLID, 10, gfx::RGB(50, 250, 10)},
       gfx::RGB(20, 220, 220)},
      {Fence::kLog,
       2.0f,
       -7500,
       {gfx::PS_SOLID, 10, gfx::RGB(110, 110, 0)},
       {gfx::PS_SOLID, 10, gfx::RGB(50, 250, 10)},
       gfx::RGB(50, 200, 200)},
      {Fence::kDelta,
       2.0f,
       -7000,
       {gfx::PS_NULL, 0, 0},
       {gfx::PS_SOLID, 10, gfx::RGB(0, 255, 0)},
       gfx::RGB(20, 220, 220)},
  };
  return kPolicies[type == 5 ? 0 : type == 8 ? 1 : 2];
}

// The fence's axes: item j across and band b along, each over 3000.
struct FenceAxes {
  int n, size;
  // The items spread evenly from 0 to 3000; a single item sits at 0, which also avoids dividing by
  // size - 1 = 0.
  double x_of(int j) const { return size > 1 ? j * 3000.0 / (size - 1) : 0.0; }
  // Bands run backwards: band 0 lies at 3000 and the last band at 0. With 31 bands, band 10 lies
  // at 20 * 3000 / 30 = 2000.
  double y_of(int b) const { return n > 1 ? (n - 1 - b) * 3000.0 / (n - 1) : 0.0; }
};

// Picks the bands at whole hundreds of nanometres. From 400 in steps of 10 these are bands 0, 10,
// 20 and 30; a step that never lands on a hundred gives no labels.
bool Labelled(const core::TrendDataSetRecord& t, int b) {
  const int w = t.FirstWavelength + b * t.WavelengthStep;
  return w % 100 == 0;
}

// The value axis of a row at a band; false where it has no place (a logarithm of nothing).
bool FenceValue(const core::TrendDataSetRecord& t, const FencePolicy& policy, double scale, const LogRange& log,
                int standard, int compare, int row, int b, double& z) {
  // The row is read before the kind is looked at, so it must be a valid row even for the
  // difference, which does not use it.
  const double r = t.SpectraTable[row][b];
  switch (policy.kind) {
    case Fence::kReflectance:
      // Reflectance is a fraction and the scale a percentage, so a value equal to the scale
      // reaches 3000: 0.5 at scale 100 gives 1500.
      z = r * 300000 / scale;
      return true;
    case Fence::kLog:
      // The negated test also refuses NaN. On false, z is left as it was, so the caller must not
      // use it.
      if (!(r > 0) || log.range <= 0) return false;
      // The offset lifts a negative lowest decade to the floor: a reflectance of 0.1 with offset 3
      // and range 4 gives (-1 + 3) * 3000 / 4 = 1500.
      z = (std::log10(r) + log.offset) * 3000 / log.range;
      return true;
    case Fence::kDelta:
      // No difference lies at mid-height, 1500, and a difference of plus or minus the scale
      // reaches 3000 or 0. For example 0.05 at scale 10 gives 750 + 1500 = 2250.
      z = (double{t.SpectraTable[compare][b]} - t.SpectraTable[standard][b]) * 150000 / scale + 1500;
      return true;
  }
  return false;
}

// The grid of the kind of fence, its walls, and a line along each item.
void DrawFenceGrid(gfx::Canvas& dc, cd::PlotPen& pen, const core::TrendDataSetRecord& t, const FencePolicy& policy,
                   const FenceAxes& axes, const LogRange& log) {
  const int n = axes.n, size = axes.size;
  const gfx::Pen item_pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  switch (policy.kind) {
    case Fence::kReflectance:
      cd::DrawSpectraBoxGrid(pen, 3000, 100);
      break;
    case Fence::kLog:
      pen.Select(gfx::RGB(170, 170, 170));
      for (int b = 0; b < n; ++b) {
        pen.Line(0, axes.y_of(b), 0, 3000, axes.y_of(b), 0);
        pen.Line(0, axes.y_of(b), 0, 0, axes.y_of(b), 3000);
      }
      // Draws the lines of a logarithmic ruler on two walls, at 1 to 10 times each decade. With
      // range 4, the line for 20 lies at 1.301 * 3000 / 4, about 976. Values at or above the range
      // are skipped before the division, so a range of 0 draws nothing and never divides by zero.
      for (int d = 0; d <= log.range; ++d)
        for (int m = 1; m <= 10; ++m) {
          const double v = std::log10(m * std::pow(10.0, d));
          if (v >= log.range) continue;
          const double z = 3000 * v / log.range;
          pen.Line(0, 0, z, 0, 3000, z);
          pen.Line(0, 0, z, 3000, 0, z);
        }
      break;
    case Fence::kDelta:
      pen.Select(gfx::RGB(170, 170, 170));
      // The lines at z = 1500 form the plane of no difference; the others cover the two walls
      // behind it.
      for (int c = 0; c < 3000; c += 100) {
        pen.Line(c, 0, 1500, c, 3000, 1500);
        pen.Line(0, c, 1500, 3000, c, 1500);
        pen.Line(0, c, 0, 0, c, 3000);
        pen.Line(0, 0, c, 0, 3000, c);
        pen.Line(c, 0, 0, c, 0, 3000);
        pen.Line(0, 0, c, 3000, 0, c);
      }
      break;
  }
  // The difference box is outlined here by hand because it needs the mid-height plane as well as
  // the two walls.
  if (policy.kind == Fence::kDelta) {
    const double plane[5][3] = {{0, 0, 1500}, {0, 3000, 1500}, {3000, 3000, 1500}, {3000, 0, 1500}, {0, 0, 1500}};
    const double wall_x[4][3] = {{0, 0, 0}, {0, 0, 3000}, {0, 3000, 3000}, {0, 3000, 0}};
    const double wall_y[4][3] = {{0, 0, 0}, {0, 0, 3000}, {3000, 0, 3000}, {3000, 0, 0}};
    pen.Chain(plane, 5), pen.Chain(wall_x, 4), pen.Chain(wall_y, 4);
  } else {
    cd::DrawSpectraBoxOutline(pen, 3000);
  }
  dc.SelectPen(item_pen);
  // Item 0 lies on the wall at x = 0, so the item lines start at 1.
  for (int j = 1; j < size; ++j) {
    pen.Line(axes.x_of(j), 0, 0, axes.x_of(j), 3000, 0);
    if (policy.kind == Fence::kDelta) pen.Line(axes.x_of(j), 0, 1500, axes.x_of(j), 3000, 1500);
    pen.Line(axes.x_of(j), 0, 0, axes.x_of(j), 0, 3000);
  }
  if (policy.kind == Fence::kDelta) {
    const double edges[3][3] = {{3000, 0, 0}, {3000, 3000, 0}, {0, 3000, 0}};
    pen.Chain(edges, 3);
    for (int b = 0; b < n; ++b) {
      if (!Labelled(t, b)) continue;
      const double band[3][3] = {{0, axes.y_of(b), 3000}, {0, axes.y_of(b), 0}, {3000, axes.y_of(b), 0}};
      pen.Chain(band, 3);
    }
  }
}

// The items' curves band by band and item by item.
void DrawFenceCurves(gfx::Canvas& dc, cd::PlotPen& pen, const core::TrendDataSetRecord& t, const FencePolicy& policy,
                     const FenceAxes& axes, int first, double scale, const LogRange& log) {
  const int n = axes.n, size = axes.size;
  // One pass for the standard, one for the compare; the difference graph draws one curve.
  const int passes = policy.kind == Fence::kDelta ? 1 : 2;
  // Draws one piece of a curve between two item and band positions. If either end has no value the
  // whole piece is dropped, so a logarithm of zero leaves a gap instead of a line to the floor.
  // The pen is selected for every piece because the two passes alternate.
  auto segment = [&](int pass, const cd::TrendRows& a, int ba, double xa, const cd::TrendRows& b, int bb, double xb) {
    const int ra = policy.kind == Fence::kDelta || pass == 1 ? a.sample : a.standard;
    const int rb = policy.kind == Fence::kDelta || pass == 1 ? b.sample : b.standard;
    double za = 0, zb = 0;
    if (!FenceValue(t, policy, scale, log, a.standard, a.sample, ra, ba, za) ||
        !FenceValue(t, policy, scale, log, b.standard, b.sample, rb, bb, zb))
      return;
    dc.SelectPen(pass == 0 && passes == 2 ? policy.standard : policy.compare);
    pen.Line(xa, axes.y_of(ba), za, xb, axes.y_of(bb), zb);
  };
  // First the lines across neighbouring items at one band. An invalid item breaks the line on both
  // of its sides, and a page of one item has no such lines.
  for (int b = 0; b < n; ++b)
    for (int j = 0; j + 1 < size; ++j) {
      const cd::TrendRows a = cd::TrendPositionRows(t, first + j), c = cd::TrendPositionRows(t, first + j + 1);
      if (!a.valid || !c.valid) continue;
      for (int pass = 0; pass < passes; ++pass) segment(pass, a, b, axes.x_of(j), c, b, axes.x_of(j + 1));
    }
  // Then each item's own spectrum along the bands, drawn later and so over the lines across the
  // items.
  for (int b = 0; b + 1 < n; ++b)
    for (int j = 0; j < size; ++j) {
      const cd::TrendRows a = cd::TrendPositionRows(t, first + j);
      if (!a.valid) continue;
      for (int pass = 0; pass < passes; ++pass) segment(pass, a, b, axes.x_of(j), a, b + 1, axes.x_of(j));
    }
}

// The items' density ratio and difference, fifteen to a column.
void DrawDensityList(gfx::Canvas& dc, const core::TrendDataSetRecord& t, const FencePolicy& policy, int first,
                     int size) {
  const gfx::Color black = gfx::RGB(0, 0, 0), white = gfx::RGB(255, 255, 255);
  for (int j = 0; j < size; ++j) {
    const cd::TrendRows a = cd::TrendPositionRows(t, first + j);
    if (!a.valid) continue;
    const int x = 1700 + 2000 * (j / 15);
    dc.SelectFont(Gothic(200));
    dc.SetBkColor(white);
    dc.SetTextColor(policy.heading);
    // The title is drawn again with each valid item of the column, so a column without valid items
    // gets none.
    dc.TextOut(x, -12750, "No. :  ODR    DOD");
    dc.SetTextColor(black);
    dc.TextOut(x, -12950 - 200 * (j % 15),
               Format("%4d:%6.2f %6.2f", first + j + 1, t.ODRTable[a.sample], t.DODTable[a.sample]));
  }
}

}  // namespace

// Takes a percentage and returns the full-scale value from the table. The index is shared state:
// what ChooseScaleIndex leaves in `stored` is written back, so drawing a report can change the
// scale index other users of core::ColorDiffScaleIndex see.
double FenceReportScale(double v) {
  int stored = core::ColorDiffScaleIndex;
  const int index =
      cd::ChooseScaleIndex(kFenceSteps, v, {0, 26, 27, true, false}, core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return kFenceSteps[static_cast<std::size_t>(index)];
}

// Widens the two logarithms to whole decades, cutting towards zero. For -0.05 and -1.7 it gives hi
// = 0, lo = -2, range 2 and offset 2, so FenceValue puts -1.7 at 0.3 * 3000 / 2 = 450. The offset
// is 0 when lo is not negative.
LogRange FenceLogRange(double largest_log, double smallest_log) {
  LogRange r;
  r.hi = static_cast<int>(std::trunc(largest_log + 1));
  r.lo = static_cast<int>(std::trunc(smallest_log - 1));
  r.range = r.hi - r.lo;
  r.offset = r.lo < 0 ? -r.lo : 0;
  return r;
}

void DrawReflectance3DReport(gfx::Canvas& dc, int type, gfx::Size client, std::time_t now) {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  const FencePolicy& policy = PolicyOf(type);
  const gfx::Color black = gfx::RGB(0, 0, 0), white = gfx::RGB(255, 255, 255);
  dc.SelectFont(Gothic(200));
  dc.SetBkColor(white);
  // The fill uses the client size as passed in, so it has to come before the switch to MM_TWIPS,
  // where y grows upwards.
  if (policy.kind != Fence::kReflectance) {
    dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, white);
    dc.SetTextColor(black);
  }
  // The clamps bound the loops over the record's tables: at least one band and one item, at most
  // 35 and 50.
  const int n = std::clamp(static_cast<int>(t.BandCount), 1, 35);
  const int size = std::clamp(static_cast<int>(t.PageSize), 1, 50);
  const int first = colordiff::TrendReportFirstItem(t);
  double scale = 1;
  LogRange log{};
  // Only the linear kinds call FenceReportScale, so the logarithm graph leaves the shared scale
  // index alone and works from its decade range.
  if (policy.kind == Fence::kReflectance) scale = FenceReportScale(t.MaxReflectance * 100);
  if (policy.kind == Fence::kDelta) scale = FenceReportScale(cd::TrendPageDifference(t) * 100);
  if (policy.kind == Fence::kLog) log = FenceLogRange(t.MaxLogReflectance, t.MinLogReflectance);
  dc.SetMapMode(gfx::MM_TWIPS);
  dc.SelectFont(Gothic(200));
  dc.SetTextColor(black);
  const graphs::PagePlacement placement{policy.factor, 6200, static_cast<double>(policy.oy), false};
  static const graphs::PenSwap grid_pen[] = {{gfx::RGB(40, 40, 130), {gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)}}};
  cd::PlotMapping mapping;
  // The mapping holds a pointer to the local placement, which therefore has to outlive the drawing
  // through `pen`.
  mapping.page = &placement;
  mapping.pens = grid_pen;
  cd::PlotPen pen(dc, mapping);
  const FenceAxes axes{n, size};
  // A label whose position Pixel refuses is left out.
  auto text_at = [&](double x, double y, double z, const std::string& s) {
    gfx::Point p;
    if (pen.Pixel(x, y, z, p)) dc.TextOut(p.x, p.y, s);
  };
  for (int b = 0; b < n; ++b)
    if (Labelled(t, b))
      text_at(3100, axes.y_of(b) - 50, -10, Format("%3dnm", t.FirstWavelength + b * t.WavelengthStep));
  // Pages of exactly 30 or 50 items number them in the small font; other sizes keep the 200 font.
  if (size == 30 || size == 50) dc.SelectFont(Gothic(70));
  dc.SetTextColor(black);
  for (int j = 0; j < size; ++j) text_at(axes.x_of(j) + 50, 3100, -10, Format("%d", first + j + 1));

  // The grid comes first so that the curves are drawn over it.
  DrawFenceGrid(dc, pen, t, policy, axes, log);

  DrawFenceCurves(dc, pen, t, policy, axes, first, scale, log);

  DrawDensityList(dc, t, policy, first, size);
  DrawReportHeader(dc, now);
}

}  // namespace gui::reports
