// Report types 10 to 12: five trend items a page side by side, their differences under the
// five illuminants and two observers as profiles or values, or their reflectance band by band.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "gui/colordiff/trend_data.h"
#include "gui/graphs/flake_painters.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/colour_data_report.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;
using platform::text::Format;

namespace {

gfx::Pen Solid(int r, int g, int b, int width = 1) { return gfx::Pen{gfx::PS_SOLID, width, gfx::RGB(r, g, b)}; }

// Indexed by the observer k used throughout: 0 is the 2-degree observer, 1 the 10-degree one.
const char* const kTitles[2] = {"View: 2 Deg.", "View: 10 Deg."};

// The compare's differences from the standard under illuminant l and observer k:
// dL, da, db, dC, dH (no sign) and dE.
struct IlluminantDifferences {
  // Indexed by observer, illuminant and quantity, in the order given above.
  double d[2][5][6] = {};
};

// Points into the table itself and checks nothing, so row must come from a valid TrendRows. This
// code reads columns 0 to 2 for L*, a* and b*, 3 for chroma and 5 to 7 for XYZ.
const float* IlluminantRow(const core::TrendDataSetRecord& t, int observer, int row, int l) {
  return observer == 0 ? t.IlluminantTable2[row][l] : t.IlluminantTable10[row][l];
}

IlluminantDifferences DifferencesOf(const core::TrendDataSetRecord& t, const cd::TrendRows& rows) {
  IlluminantDifferences out;
  for (int k = 0; k < 2; ++k)
    for (int l = 0; l < 5; ++l) {
      const float* s = IlluminantRow(t, k, rows.standard, l);
      const float* c = IlluminantRow(t, k, rows.sample, l);
      double* d = out.d[k][l];
      // Widened to double before subtracting, so the difference of two close floats is not rounded
      // to float again.
      for (int i = 0; i < 3; ++i) d[i] = double{c[i]} - s[i];
      d[3] = double{c[3]} - s[3];
      // dE is computed before dH, which is what remains of it once lightness and chroma are taken
      // out. With dL 1, da 3, db 4 and dC 3, dE is the root of 26 (5.10) and dH the root of 26 - 1
      // - 9, which is 4.
      d[5] = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // Chroma is read from the table rather than derived here, so rounding can push the remainder
      // slightly below zero. The floor of 0 keeps the root from giving NaN.
      d[4] = std::sqrt(std::max(0.0, d[5] * d[5] - d[0] * d[0] - d[3] * d[3]));
    }
  return out;
}

// The angles of the geometry the item shows.
std::string InLine(int g) {
  // g is not checked here; the callers clamp it to the geometry slots first.
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  return Format("IN : %6.1f %6.1f", wg.IncidenceTheta[g], wg.IncidencePhi[g]);
}
std::string OutLine(int g) {
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  return Format("OUT: %6.1f %6.1f", wg.DetectionTheta[g], wg.DetectionPhi[g]);
}

// The items of one page: their rows and differences, how many there are and the first one's
// number less one.
struct MetamerismItems {
  const core::TrendDataSetRecord& t;
  // Borrowed, like diff, from arrays in DrawMetamerismReport. Only the first `items` entries are
  // filled.
  const cd::TrendRows* rows;
  const IlluminantDifferences* diff;
  int items;
  int first;
  // Length of the WorkingGeometry angle arrays, the limit for clamping an item's geometry before
  // its angles are read.
  int geometry_slots;
};

void ColouredText(gfx::Canvas& dc, gfx::Color colour, int x, int y, const std::string& s) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, s);
}

// Type 9: the colour patches of standard and compare under each illuminant and observer.
void DrawColourPatches(gfx::Canvas& dc, const MetamerismItems& page, const gfx::Font& font, gfx::Size rc) {
  const core::TrendDataSetRecord& t = page.t;
  const cd::TrendRows* rows = page.rows;
  const int items = page.items, first = page.first, geometry_slots = page.geometry_slots;
  auto text = [&](gfx::Color colour, int x, int y, const std::string& s) { ColouredText(dc, colour, x, y, s); };
  const gfx::Color black = gfx::RGB(0, 0, 0);
  // At least 1, because both are divisors below and an empty client area would give zero.
  const int w = std::max(1, rc.cx), h = std::max(1, rc.cy);
  const int hh = std::max(0, (2 * h - 100) / 3);
  const int G = t.GeometryCount;
  const bool single = t.AxisMode == 0 && t.SetCount == 1;
  const char* const labels[5] = {"  A", "  C", "D65", " F6", "F10"};
  const std::array<core::Spectrum31, 10> no_spectra{};
  float yk[2];
  // Vertical origin of each observer's block. With h = 1000, hh is 633 and the origins are about
  // 1320 and 2079; multiplied by 7 further down, they become twips.
  for (int k = 0; k < 2; ++k) yk[k] = static_cast<float>((k + 1) * hh + 50) * 1200 / static_cast<float>(h) + 500;
  auto xyz_of = [&](int k, int row, int l) {
    const float* v = IlluminantRow(t, k, row, l);
    return core::ColourTriple{v[5], v[6], v[7]};
  };
  for (int j = 0; j < items; ++j) {
    const float xj = static_cast<float>(180 * j + 50) * 1200 / static_cast<float>(w) + 50;
    const int tx = static_cast<int>(10.5f * xj), ix = static_cast<int>(xj);
    // Patch units to twips across, 10.5 each, which is the 7.0 and 1.5 handed to the flake painter
    // multiplied together. Vertical units are 7 twips.
    auto X = [&](int u) { return static_cast<int>(10.5 * (ix + u)); };
    const int g = std::clamp(rows[j].geometry, 0, geometry_slots - 1);
    dc.SelectFont(font);
    for (int k = 0; k < 2; ++k) {
      dc.SetMapMode(gfx::MM_TWIPS);
      dc.SetBkColor(gfx::RGB(255, 255, 255));
      if (k == 0) {
        text(black, tx, -static_cast<int>(hh + 1500 + yk[0]), Format("No.%d:", first + j + 1));
        if (t.AxisMode == 0) {
          text(black, tx, -static_cast<int>(hh + 1800 + yk[0]), InLine(g));
          text(black, tx, -static_cast<int>(hh + 2100 + yk[0]), OutLine(g));
        }
        text(black, tx, -static_cast<int>(yk[0] + hh + 2400), kTitles[0]);
      } else {
        text(black, tx, -static_cast<int>(yk[1] + hh + 7000), kTitles[1]);
      }
      const int yi = static_cast<int>(yk[k]);
      for (int l = 0; l < 5; ++l) {
        // Splits the height into five bands, A at the top. With hh = 633 the first runs from -594
        // to -480 and the second starts at -472: the offsets 14 and 6 leave a gap of 8 units
        // between bands.
        const int top = 14 - static_cast<int>((hh - 25) * (1 - l / 5.0));
        const int bottom = 6 - static_cast<int>((hh - 25) * (1 - (l + 1) / 5.0));
        const int ya = -static_cast<int>(7 * (top + yi)), yb = -static_cast<int>(7 * (bottom + yi));
        graphs::FlakeImageLayout layout;
        layout.y0 = top, layout.y1 = bottom, layout.band_count = 500;
        // First table row of each side's set. With a single set in axis mode 0 the standard takes
        // rows 0 to G-1 and the compare the G rows after them; otherwise the chosen set numbers
        // are multiplied by G, so set 2 of 5 geometries starts at row 10.
        const int sets[2] = {single ? 0 : t.StandardSet * G, single ? G : t.CompareSet * G};
        for (int side = 0; side < 2; ++side) {
          std::array<core::ColourTriple, 10> triples{};
          // At most ten geometries fit the array, and rows past the table's end are not read;
          // their triples stay zero.
          for (int q = 0; q < std::min(G, 10); ++q)
            if (sets[side] + q < core::kTrendRows) triples[static_cast<std::size_t>(q)] = xyz_of(k, sets[side] + q, l);
          layout.x_left = 40 * side, layout.x_right = 40 * side + 40;
          graphs::PrintFlakeImage(dc, xj, yk[k], layout, no_spectra, triples, 1, 0, 7.0f, 1.5f);
        }
        const int patch_rows[2] = {rows[j].standard, rows[j].sample};
        for (int side = 0; side < 2; ++side) {
          int rgb[3] = {};
          core::XYZToDisplayRGB(xyz_of(k, patch_rows[side], l), rgb);
          // The flake images take units 0 to 80 and the patches 80 to 160. Standard and compare
          // touch at 120, so a colour difference shows at their common edge.
          dc.FillSolidRect(gfx::Rect{X(80 + 40 * side), ya, X(120 + 40 * side), yb}, gfx::RGB(rgb[0], rgb[1], rgb[2]));
        }
        // The illuminant names stand once, left of the first item, since the bands are at the same
        // height for every item. The extra 100 twips lift the text so that it sits around the
        // band's middle.
        if (j == 0) {
          const int a = static_cast<int>(7 * (top + yi)), b = static_cast<int>(7 * (bottom + yi));
          dc.SetBkColor(gfx::RGB(255, 255, 255));
          text(black, static_cast<int>(10.5 * (xj - 50)), -(b + (a - b) / 2 - 100), labels[l]);
        }
      }
    }
  }
}

// Type 10: the differences as profiles over the illuminants.
void DrawDifferenceProfiles(gfx::Canvas& dc, const MetamerismItems& page) {
  const cd::TrendRows* rows = page.rows;
  const int items = page.items, first = page.first, geometry_slots = page.geometry_slots;
  auto text = [&](gfx::Color colour, int x, int y, const std::string& s) { ColouredText(dc, colour, x, y, s); };
  const gfx::Color black = gfx::RGB(0, 0, 0);
  const IlluminantDifferences* diff = page.diff;
  // One scale serves both observers and all items of the page, so their profiles can be compared
  // directly. dE alone decides it, as dL, da, db and dH cannot exceed it in size.
  double largest = 0;
  for (int j = 0; j < items; ++j)
    for (const auto& observer : diff[j].d)
      for (const auto& l : observer) largest = std::max(largest, l[5]);
  const double s = MetamerismGraphScale(largest);
  // 15 twips a unit plus a margin. Y is negated because MM_TWIPS counts upward, while the layout
  // counts down the page.
  auto X = [](double u) { return static_cast<int>(15 * u + 1000); };
  auto Y = [](double v) { return -static_cast<int>(15 * v + 5000); };
  const char* const labels[5] = {"A ", "C ", "D65", "F6 ", "F10"};
  static const gfx::Pen kProfiles[6] = {Solid(200, 220, 220, 10), Solid(255, 255, 255, 10), Solid(120, 0, 0, 10),
                                        Solid(255, 0, 0, 10),     Solid(120, 120, 0),       Solid(0, 255, 0, 10)};
  for (int j = 0; j < items; ++j) {
    const int x = 128 * j + 10;
    // In batch mode every item was measured at the viewer's geometry: its angles are printed,
    // not those of the geometry that happens to carry the batch's number.
    const int g = std::clamp(rows[j].geometry, 0, geometry_slots - 1);
    for (int k = 0; k < 2; ++k) {
      const int y0 = 350 * k;
      dc.SetMapMode(gfx::MM_TWIPS);
      dc.SetBkColor(gfx::RGB(255, 255, 255));
      if (k == 0) {
        text(black, X(x + 10), Y(-60), Format("No.%d:", first + j + 1));
        text(black, X(x + 10), Y(-45), InLine(g));
        text(black, X(x + 10), Y(-30), OutLine(g));
      }
      // The five illuminants lie 75 units apart, the first on the frame's top edge and the last on
      // its bottom edge at 300.
      for (int l = 0; l < 5; ++l) text(gfx::RGB(50, 200, 50), X(x + 10), Y(y0 + 75 * l), labels[l]);
      // The second title goes at 320, between the first frame's end at 300 and the second's start
      // at 350. The first goes at -15, under the number and the angles.
      text(gfx::RGB(50, 200, 50), X(x + 10), Y(k == 0 ? -15 : 320), kTitles[k]);
      dc.SelectPen(Solid(110, 110, 110, 10));
      dc.MoveTo(X(x), Y(y0));
      dc.LineTo(X(x + 120), Y(y0));
      dc.LineTo(X(x + 120), Y(y0 + 300));
      dc.LineTo(X(x), Y(y0 + 300));
      dc.LineTo(X(x), Y(y0));
      dc.MoveTo(X(x + 60), Y(y0));
      dc.LineTo(X(x + 60), Y(y0 + 300));
      for (const int v : {225, 150, 75}) dc.MoveTo(X(x), Y(y0 + v)), dc.LineTo(X(x + 120), Y(y0 + v));
      for (int q = 0; q < 6; ++q) {
        dc.SelectPen(kProfiles[q]);
        for (int l = 0; l < 5; ++l) {
          const double d = diff[j].d[k][l][q];
          // dE starts at the left edge and uses the full 120 units; the others start from the
          // centre line at 60. With s = 5, a da of -2.5 lands at 30 and a dE of 2.5 at 60. dH has
          // no sign, so it stays in the right half.
          const int p = q == 5 ? static_cast<int>(d / s * 120) : static_cast<int>(d / s * 60 + 60);
          if (l == 0)
            dc.MoveTo(X(x + p), Y(y0));
          else
            dc.LineTo(X(x + p), Y(y0 + 75 * l));
        }
      }
    }
  }
}

// Type 11: the standard's values and the differences under each illuminant.
void DrawDifferenceValues(gfx::Canvas& dc, const MetamerismItems& page) {
  const core::TrendDataSetRecord& t = page.t;
  const cd::TrendRows* rows = page.rows;
  const int items = page.items, first = page.first, geometry_slots = page.geometry_slots;
  auto text = [&](gfx::Color colour, int x, int y, const std::string& s) { ColouredText(dc, colour, x, y, s); };
  const gfx::Color black = gfx::RGB(0, 0, 0);
  const IlluminantDifferences* diff = page.diff;
  const char* const labels[5] = {"  A", "  C", "D65", " F6", "F10"};
  for (int j = 0; j < items; ++j) {
    // Items are 130 units of 17 twips apart, so the text starts at 840 twips for the first item
    // and 3050 for the second.
    const int x = 130 * j + 10, tx = 17 * (x + 10) + 500;
    const int g = std::clamp(rows[j].geometry, 0, geometry_slots - 1);
    for (int k = 0; k < 2; ++k) {
      const int y0 = 6000 * k;
      // Distance down from the observer's block, negated for MM_TWIPS. The second block lies 6000
      // twips below the first.
      auto Y = [&](int d) { return -(3000 + y0 + d); };
      dc.SetMapMode(gfx::MM_TWIPS);
      dc.SetBkColor(gfx::RGB(255, 255, 255));
      if (k == 0) {
        text(black, tx, Y(0), Format("No.%d:", first + j + 1));
        text(black, tx, Y(200), InLine(g));
        text(black, tx, Y(400), OutLine(g));
      }
      text(gfx::RGB(30, 150, 30), tx, Y(800), kTitles[k]);
      dc.SelectPen(Solid(110, 110, 110));
      const int left = 17 * x + 500, right = 17 * (x + 118) + 500;
      dc.MoveTo(left, -(y0 + 4000));
      dc.LineTo(right, -(y0 + 4000));
      dc.LineTo(right, -(y0 + 9100));
      dc.LineTo(left, -(y0 + 9100));
      dc.LineTo(left, -(y0 + 4000));
      struct Group {
        const char* heading;
        gfx::Color colour;
        int value;  // the standard's column of the 2-degree table; -1 for the difference alone
      };
      const Group groups[4] = {{"L*:", gfx::RGB(200, 200, 200), 0},
                               {"a*:", gfx::RGB(200, 50, 50), 1},
                               {"b*:", gfx::RGB(200, 200, 50), 2},
                               {"DE*:", gfx::RGB(50, 200, 50), -1}};
      for (int q = 0; q < 4; ++q) {
        // Each group takes six lines, a heading and five illuminants. Four groups of 200-twip
        // lines start at 4100 and the last line at 8700, inside the frame that ends at 9100;
        // another group would need a taller frame.
        const int r0 = 6 * q;
        text(groups[q].colour, tx, Y(1100 + 200 * r0), groups[q].heading);
        for (int l = 0; l < 5; ++l) {
          const int y = Y(1100 + 200 * (r0 + 1 + l));
          if (groups[q].value < 0) {
            // Index 5 is dE, which belongs to the pair and so has no standard value beside it.
            text(groups[q].colour, tx, y, Format("%3s:%6.2f", labels[l], diff[j].d[k][l][5]));
          } else {
            const double standard = IlluminantRow(t, 0, rows[j].standard, l)[groups[q].value];
            // One index serves both the table column and the difference, so columns 0 to 2 and
            // d[0] to d[2] must keep the same order.
            text(groups[q].colour, tx, y,
                 Format("%3s:%6.2f %6.2f", labels[l], standard, diff[j].d[k][l][groups[q].value]));
          }
        }
      }
    }
  }
}

// Type 12: the compare's reflectance and its difference band by band.
void DrawReflectanceValues(gfx::Canvas& dc, const MetamerismItems& page) {
  const core::TrendDataSetRecord& t = page.t;
  const cd::TrendRows* rows = page.rows;
  const int items = page.items, first = page.first, geometry_slots = page.geometry_slots;
  auto text = [&](gfx::Color colour, int x, int y, const std::string& s) { ColouredText(dc, colour, x, y, s); };
  const gfx::Color black = gfx::RGB(0, 0, 0);
  // Bounds both the reads from the spectra and the height of the list.
  const int n = std::clamp(static_cast<int>(t.BandCount), 0, 35);
  auto X = [](double u) { return static_cast<int>(15 * u + 1250); };
  auto Y = [](double v) { return -static_cast<int>(15 * v + 5000); };
  for (int j = 0; j < items; ++j) {
    const int x = 128 * j + 10;
    const int g = std::clamp(rows[j].geometry, 0, geometry_slots - 1);
    dc.SetBkColor(gfx::RGB(255, 255, 255));
    text(black, X(x + 10), Y(16), Format("No.%d:", first + j + 1));
    if (t.AxisMode == 0) {
      text(black, X(x + 10), Y(32), InLine(g));
      text(black, X(x + 10), Y(48), OutLine(g));
    }
    dc.SelectPen(Solid(110, 110, 110));
    // Rows are 16 units high and the first band is at row 5, below the frame's top at 64. With 31
    // bands the last is at 560 and the frame closes at 584.
    const int bottom = (n + 5) * 16 + 8;
    dc.MoveTo(X(x), Y(64));
    dc.LineTo(X(x + 122), Y(64));
    dc.LineTo(X(x + 122), Y(bottom));
    dc.LineTo(X(x), Y(bottom));
    dc.LineTo(X(x), Y(64));
    const float* standard = t.SpectraTable[rows[j].standard];
    const float* compare = t.SpectraTable[rows[j].sample];
    // Reflectance is printed in percent, the compare first and then compare less standard: 0.45
    // against 0.40 gives 45.00 and 5.00. The standard's own value is not printed.
    for (int b = 0; b < n; ++b)
      text(gfx::RGB(150, 150, 200), X(x + 4), Y((b + 5) * 16),
           Format("%3dnm:%6.2f %6.2f", t.FirstWavelength + b * t.WavelengthStep, 100.0 * compare[b],
                  100.0 * (double{compare[b]} - standard[b])));
  }
}

}  // namespace

// Returns the first step that is not below the largest difference: 3 gives 5, and exactly 5 also
// gives 5. Zero gives 0.1, so the result can always be divided by. Anything above 100, and NaN,
// gives 100.
double MetamerismGraphScale(double largest) {
  static constexpr double kSteps[12] = {0, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100};
  // Stops at 10 because each pass also reads the entry after i, and the table has twelve.
  for (int i = 0; i <= 10; ++i)
    if (kSteps[i] <= largest && largest <= kSteps[i + 1]) return kSteps[i + 1];
  return 100;
}

// Clears the page, draws the header, gathers up to five items from position `first`, and hands
// them to the painter for the type. With no items the painters draw nothing under the header.
void DrawMetamerismReport(gfx::Canvas& dc, int type, int first, gfx::Size rc, std::time_t now) {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  const auto font = gfx::Font::Create(type == 12 ? 180 : 200, 0, 0, 0, gfx::FW_NORMAL, false, false, false,
                                      gfx::SHIFTJIS_CHARSET, "MS Gothic");
  dc.SelectFont(font);
  if (type == 12) dc.SetMapMode(gfx::MM_TWIPS);
  dc.FillSolidRect(gfx::Rect{0, 0, rc.cx, rc.cy}, gfx::RGB(255, 255, 255));
  // The value list draws no second header ahead of its first page: on paper it would fall
  // outside every page, and on the screen it would lie exactly over this one.
  DrawReportHeader(dc, now);
  // Selected again so that the lists do not depend on the font the header leaves behind.
  dc.SelectFont(font);
  // Five items a page; the viewer's count for this view says so too until it draws the view
  // again.
  if (const int view = core::TrendListViewOfReport(type); view >= 0) core::TrendItemsPerView[view] = kItemsPerPage;
  // In axis mode 0 each geometry is an item, otherwise each set is one.
  const int count = t.SetCount <= 0 ? 0 : t.AxisMode == 0 ? t.GeometryCount : t.SetCount;
  const int geometry_slots = static_cast<int>(std::size(core::SettingsBlock.WorkingGeometry.IncidenceTheta));
  int items = 0;
  cd::TrendRows rows[kItemsPerPage];
  IlluminantDifferences diff[kItemsPerPage];
  // With first = 5 and count = 7 this gathers two items, printed as No.6 and No.7.
  for (int j = 0; j < kItemsPerPage && first + j < count; ++j) {
    rows[j] = cd::TrendPositionRows(t, first + j);
    // Stops rather than skips, so the filled entries stay contiguous and entry j is always item
    // first + j.
    if (!rows[j].valid) break;
    diff[j] = DifferencesOf(t, rows[j]);
    ++items;
  }
  dc.SetBkColor(gfx::RGB(255, 255, 255));
  // Refers to this function's local arrays, so no painter may keep it after returning.
  const MetamerismItems page{t, rows, diff, items, first, geometry_slots};
  // Type 9 is handled here too, and any type other than 9, 10 and 11 gets the reflectance list.
  if (type == 9)
    DrawColourPatches(dc, page, font, rc);
  else if (type == 10)
    DrawDifferenceProfiles(dc, page);
  else if (type == 11)
    DrawDifferenceValues(dc, page);
  else
    DrawReflectanceValues(dc, page);
}

}  // namespace gui::reports
