/*
 * Paints the trend viewer's two lists, its difference graphs and its colour space plot, and
 * chooses the scale steps for its graphs. The tables hold each set as GeometryCount consecutive
 * rows, so a row is set * GeometryCount + geometry; AxisMode 0 makes a position on the page a
 * geometry, any other value makes it a set. Painters turn positions into a standard row and a
 * compared row first, then map those rows' values to the canvas. The scale functions share one
 * stored step index, core::ColorDiffScaleIndex, so each call starts from what the previous one
 * left.
 */
#include "gui/colordiff/trend_views.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/ciecam02.h"
#include "core/colour/colour_types.h"
#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_view_parts.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/tolerance_solids.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;
using namespace trendview;

namespace {

const gfx::Color kCyan = gfx::RGB(0, 255, 255), kHeader = gfx::RGB(50, 200, 200), kGreen = gfx::RGB(50, 200, 50);

// A row outside the table gives black instead of a read out of bounds. Only the low byte of each
// component is kept, so the values are expected to lie within 0 to 255 already.
gfx::Color RowColour(const core::TrendDataSetRecord& t, int row) {
  if (row < 0 || row >= core::kTrendRows) return kBlack;
  return gfx::RGB(t.RGBTable[row][0] & 255, t.RGBTable[row][1] & 255, t.RGBTable[row][2] & 255);
}

// Converts the row's XYZ afresh rather than using the stored RGB. The row is not checked here, so
// the caller must pass one inside the table.
gfx::Color XyzColour(const core::TrendDataSetRecord& t, int row) {
  int rgb[3] = {0, 0, 0};
  core::XYZToDisplayRGB({t.XYZTable[row][0], t.XYZTable[row][1], t.XYZTable[row][2]}, rgb);
  return gfx::RGB(rgb[0] & 255, rgb[1] & 255, rgb[2] & 255);
}

// The main list runs along the trend's axis, geometries in mode 0 and sets otherwise; the second
// list always shows the other kind.
int MainRowCount(const core::TrendDataSetRecord& t) { return t.AxisMode == 0 ? t.GeometryCount : t.SetCount; }
int SecondRowCount(const core::TrendDataSetRecord& t) { return t.AxisMode == 0 ? t.SetCount : t.GeometryCount; }

// A sample's swatch: its geometries' display colours as bands from top to bottom.
// A sample row's swatch: the flake image of the sample from the XYZ of its first appearance
// geometries, in the row's mapping.
void SampleSwatch(gfx::Canvas& dc, const core::TrendDataSetRecord& t, int set, int x0, int x1, int y0, int y1,
                  int bands = 100) {
  // At least 1, so that with no geometries the sets still have a stride.
  const int G = std::max(1, static_cast<int>(t.GeometryCount));
  // The appearance geometries: every measured one, not only those colour matching uses.
  const int n = std::clamp(core::MeasureConditions.MeasuredGeometryCount, 0, std::min(G, 10));
  std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    // A set near the end of the table repeats the last row rather than reading beyond it.
    const int e = std::clamp(set * G + j, 0, core::kTrendRows - 1);
    xyz[static_cast<std::size_t>(j)] = {t.XYZTable[e][0], t.XYZTable[e][1], t.XYZTable[e][2]};
  }
  const std::vector<core::Spectrum31> no_spectra(static_cast<std::size_t>(n));
  graphs::FlakeImageLayout layout;
  // The rectangle is in the caller's logical coordinates; the canvas mapping must already be set
  // when this is called.
  layout.x_left = x0, layout.x_right = x1, layout.y0 = y0, layout.y1 = y1, layout.band_count = bands;
  graphs::PaintFlakeBands(dc, layout, no_spectra, xyz, 1, 0);
}

}  // namespace

namespace trendview {

void ColumnSwatches(gfx::Canvas& dc, const core::TrendDataSetRecord& t, int x, double pitch, int standard_entry,
                    int compared_entry, int standard_set, int compared_set) {
  // Slightly less than half a column, so neighbouring pairs do not touch: a pitch of 200 gives 95,
  // a pair 190 wide and a gap of 10.
  const int half = static_cast<int>(pitch / 2.1);
  // Negative y lies under the graph's frame because the callers' y axis points up. The flat
  // colours fill -650 to -180 and the flake images -1400 to -700.
  dc.FillSolidRect(gfx::Rect{x - half, -650, x, -180}, XyzColour(t, standard_entry));
  SampleSwatch(dc, t, standard_set, x - half, x, -1400, -700, 500);
  dc.FillSolidRect(gfx::Rect{x, -650, x + half, -180}, XyzColour(t, compared_entry));
  SampleSwatch(dc, t, compared_set, x, x + half, -1400, -700, 500);
}

}  // namespace trendview

namespace {

// How a list is divided: the logical height of the whole list, the share of the client's height
// per row, the font height and the longest text in characters. The first two must multiply to
// about 800, the height every row is drawn in, as in 16000 * 0.05.
struct ListLayout {
  int extent_y;
  float factor;
  int font;
  int cut;
};

// Page sizes without a case of their own, such as 3, 4 and 5, use the layout of five rows.
ListLayout MainLayout(int page_size) {
  switch (page_size) {
    case 6:
      return {4800, 0.1667f, 80, 40};
    case 10:
      return {8000, 0.1f, 140, 40};
    case 20:
      return {16000, 0.05f, 200, 50};
    case 30:
      return {24000, 0.0333f, 360, 60};
    case 50:
      return {40000, 0.02f, 480, 62};
    default:
      return {4000, 0.2f, 70, 40};
  }
}

// One list: `rows` rows of `layout` from `top`; `angle_rows` says what the rows are.
void PaintTrendList(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t, bool main_list,
                    int rows, int top, const ListLayout& layout) {
  const int W = client.Width(), H = client.Height();
  // Cleared on every call, full repaint or not: rows drawn over what stood there would leave
  // the tail of a longer earlier name beside a shorter one (another sample's text), and the
  // bands below a page of 3 or 4 rows would keep rows of an earlier page.
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0) return;
  // True for the main list in geometry mode and for the second list in set mode, so exactly one of
  // the two lists shows angles at any time.
  const bool angle_rows = main_list == (t.AxisMode == 0);
  const int count = main_list ? MainRowCount(t) : SecondRowCount(t);
  const int G = t.GeometryCount;
  const bool one_set = t.SetCount == 1;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(layout.font));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  for (int i = 0; i < rows; ++i) {
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(500, layout.extent_y);
    dc.SetViewportExt(W, -H);
    // The origin is the bottom edge of row i, since y grows upwards from it. In a list of ten rows
    // 500 pixels high, row 3 gets g = 0.4 and so spans 150 to 200 pixels from the top.
    const float g = static_cast<float>(i * static_cast<double>(layout.factor) + layout.factor);
    dc.SetViewportOrg(client.left, client.top + static_cast<int>(static_cast<float>(H) * g));
    const int k = top + i;
    // Positions past the end stay black and get no frame; the checks also keep k valid for the
    // angle and name tables below.
    if (k < 0 || k >= count) {
      dc.FillSolidRect(gfx::Rect{0, 0, 500, 800}, kBlack);
      continue;
    }
    // The two halves of the swatch meet at 50, and the main list makes it slightly wider on both
    // sides.
    const int right0 = 50, right1 = main_list ? 90 : 85, left0 = main_list ? 10 : 15, left1 = 50;
    std::string text;
    gfx::Color frame = kBlack;
    if (angle_rows) {
      // With G = 6, StandardSet = 1, CompareSet = 3 and k = 2, the main list shows row 20 on the
      // right and row 8 on the left; the second list exchanges them. A single set shows its own
      // row 2 on the right and row 8, from the block after it, on the left.
      int right = one_set ? k : t.CompareSet * G + k, left = one_set ? G + k : t.StandardSet * G + k;
      if (!main_list && !one_set) std::swap(right, left);
      dc.FillSolidRect(gfx::Rect{right0, 100, right1, 700}, RowColour(t, right));
      dc.FillSolidRect(gfx::Rect{left0, 100, left1, 700}, RowColour(t, left));
      text = Format("%04d:%6.1f %6.1f %6.1f %6.1f", k + 1, wg.IncidenceTheta[k], wg.IncidencePhi[k],
                    wg.DetectionTheta[k], wg.DetectionPhi[k]);
      if (k == t.CurrentGeometry) frame = gfx::RGB(255, 255, 0);
    } else {
      SampleSwatch(dc, t, k, right0, right1, 100, 700);
      SampleSwatch(dc, t, t.StandardSet, left0, left1, 100, 700);
      // A set's name is read from the first of its rows.
      const int row = std::min(k * std::max(1, G), core::kTrendRows - 1);
      // The precision stops the read after 63 characters, even if the stored name has no
      // terminator before then.
      text = Format("%05d:%.63s", k + 1, t.NameTable[row]);
      // The cut counts the whole text, including the six characters of number and colon, so a cut
      // of 40 leaves 34 for the name.
      const int cut = main_list ? layout.cut : 32;
      if (static_cast<int>(text.size()) > cut) text.resize(static_cast<std::size_t>(cut));
      const bool standard = k == t.StandardSet, compared = k == t.CompareSet;
      // A set that is both standard and compared gets a colour of its own, so neither role hides
      // the other. One that is neither keeps the black frame, which does not show.
      if (standard && !compared) frame = gfx::RGB(255, 255, 0);
      if (compared && !standard) frame = main_list ? gfx::RGB(0, 120, 0) : gfx::RGB(0, 255, 0);
      if (standard && compared) frame = main_list ? gfx::RGB(255, 255, 255) : gfx::RGB(50, 200, 200);
    }
    dc.SetBkColor(kBlack);  // the swatch fills took the background colour
    dc.SetTextColor(gfx::RGB(255, 255, 0));
    const gfx::Point at = main_list ? gfx::Point{110, 600} : gfx::Point{100, 620};
    if (main_list) dc.TextOut(at.x, at.y, std::string(26, ' '));
    dc.TextOut(at.x, at.y, text);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, frame});
    const gfx::Point box[5] = {{5, 40}, {5, 760}, {493, 760}, {493, 40}, {5, 40}};
    dc.Polyline(box);
  }
  dc.RestoreDC(saved);
}

// The positions a page shows: the window of the page, or every item with "Disp. All".
void PageWindow(const core::TrendDataSetRecord& t, int& first, int& count) {
  if (t.ShowAll != 0) {
    first = 0;
    count = MainRowCount(t);
  } else {
    // The window may reach past the last item; those positions come back invalid from
    // TrendPositionRows and are skipped by the painter.
    first = t.PageStart;
    count = std::max(1, static_cast<int>(t.PageSize));
  }
}

// Each grid has room for its page: 12 cells for 10 items, 20 for 20, 30 for 30, 54 for 50, and 6
// for the small pages.
void CellGrid(int page_size, int& cols, int& rows) {
  switch (page_size) {
    case 10:
      cols = 4, rows = 3;
      break;
    case 20:
      cols = 5, rows = 4;
      break;
    case 30:
      cols = 6, rows = 5;
      break;
    case 50:
      cols = 9, rows = 6;
      break;
    default:
      cols = 3, rows = 2;
      break;
  }
}

}  // namespace

// Takes the reflectance as a fraction and compares it in percent, so 0.45 is looked up as 45. The
// index is passed as a local and written back, because choosing a step may change the stored one.
double TrendReflectanceScale(double max_reflectance) {
  int stored = core::ColorDiffScaleIndex;
  const int index = ChooseScaleIndex(kTrendReflectanceSteps, max_reflectance * 100, {0, 26, 27, true, false},
                                     core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return kTrendReflectanceSteps[index];
}

// Uses the same stored index as the reflectance scale but its own table of steps, so the index
// that results means a different value here. The input is looked up unscaled.
double TrendImageScale(double largest) {
  int stored = core::ColorDiffScaleIndex;
  const int index =
      ChooseScaleIndex(kTrendImageSteps, largest, {0, 10, 11, true, true}, core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return kTrendImageSteps[index];
}

// The third user of the shared index, with the L*a*b* steps. The step returned is the value that
// reaches the top of a graph's range.
double TrendLabScale(double max_lab) {
  int stored = core::ColorDiffScaleIndex;
  const int index =
      ChooseScaleIndex(kTrendLabSteps, max_lab, {0, 10, 11, true, true}, core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return kTrendLabSteps[index];
}

// Finds the largest absolute gap between a sample's spectrum and its standard's, over all bands of
// the positions visited. Invalid positions are skipped, and if none is valid the result is 0.
double TrendPageDifference(const core::TrendDataSetRecord& t) {
  // Bounds the band index for the table reads: a count of 40 reads 35 bands and a negative one
  // reads none.
  const int n = std::clamp(static_cast<int>(t.BandCount), 0, 35);
  double largest = 0;
  for (int i = 0; i < t.GeometryCount; ++i) {
    const TrendRows r = TrendPositionRows(t, t.PageStart + i);
    if (!r.valid) continue;
    for (int b = 0; b < n; ++b)
      largest = std::max(largest, std::fabs(double{t.SpectraTable[r.sample][b]} - t.SpectraTable[r.standard][b]));
  }
  return largest;
}

// The chosen item in terms of the axis: a geometry number in mode 0, a set number otherwise. It
// can be compared directly with a page position.
int TrendHighlightedItem(const core::TrendDataSetRecord& t) {
  return t.AxisMode == 0 ? t.CurrentGeometry : t.CompareSet;
}

void PaintTrendMainList(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t) {
  const ListLayout layout = MainLayout(t.PageSize);
  // The row count comes from the page and the row height from the layout, so a page of 3 uses the
  // layout of five rows and leaves the lower two bands black.
  PaintTrendList(dc, client, t, true, std::clamp(static_cast<int>(t.PageSize), 1, 50), t.PageStart, layout);
}

void PaintTrendSetList(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t) {
  // Always ten rows, scrolled by SetListTop, so turning the page of the main list does not move
  // this one.
  PaintTrendList(dc, client, t, false, 10, t.SetListTop, {8000, 0.1f, 280, 32});
}

// Mode 0 plots every item in one shared space with the standard at the centre, and a table of
// numbers beside it. Mode 1 gives each item a cell with its own axes, tolerance bodies and
// verdict. Any other mode only clears the area.
void PaintTrendDifference(gfx::Canvas& dc, const gfx::Rect& client, int mode, const core::TrendDataSetRecord& t,
                          const int* toggles, double scale) {
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || (mode != 0 && mode != 1)) return;
  const double q = scale > 0 ? scale : 0.1;  // a stored step of 0 shows the smallest scale
  const int size = t.PageSize;
  const int f1 = mode == 0 ? 14 : size == 3 ? 14 : size <= 10 ? 12 : size == 20 ? 8 : size == 30 ? 6 : 4;
  const int f2 = mode == 0 ? 12 : size == 3 ? 14 : size <= 10 ? 12 : size == 20 ? 8 : size == 30 ? 6 : 5;
  const int f3 = mode == 0 ? 12 : size == 3 ? 14 : size <= 10 ? 12 : size == 20 ? 10 : size == 30 ? 8 : 6;
  const int radius = mode == 0 || size <= 10 ? 5 : size == 20 ? 4 : size == 30 ? 3 : 2;
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(f1));
  dc.SetTextColor(kRed);
  dc.TextOut(client.left + 15, client.top + 15, Format("SCALE:%4.1f", q));
  int first = 0, n = 0;
  PageWindow(t, first, n);
  int cols = 1, rows = 1;
  CellGrid(size, cols, rows);
  const gfx::Brush white = gfx::Brush::Solid(gfx::RGB(255, 255, 255));
  for (int j = 0; j < n; ++j) {
    const int k = first + j;
    // The origin is a fraction of the client, so 0.5 puts the standard in the middle. Mode 0 keeps
    // this mapping for all items.
    PlotMapping mapping{client, 3600, 3600, 0.5f, 0.5f};
    gfx::Rect cell = client;
    if (mode == 1) {
      const int cw = W / cols, ch = H / rows;
      cell = {client.left + (j % cols) * cw, client.top + (j / cols) * ch, client.left + (j % cols + 1) * cw,
              client.top + (j / cols + 1) * ch};
      // The range grows with the grid so that each cell still spans 3600 units. With 4 x 3 cells
      // in 1200 x 900 pixels, item 5 has its corner at (300, 300) and its centre at (450, 450),
      // giving origins of 0.375 and 0.5.
      mapping.range_x = 3600 * cols, mapping.range_y = 3600 * rows;
      mapping.origin_x = static_cast<float>((cell.left - client.left) + cw / 2.0f) / static_cast<float>(W);
      mapping.origin_y = static_cast<float>((cell.top - client.top) + ch / 2.0f) / static_cast<float>(H);
    }
    // Intersecting can only shrink the clip region. Without saving it here and restoring it at the
    // end of the pass, the second cell would be cut by the first and nothing would be drawn in it.
    const int clip = dc.SaveDC();
    dc.IntersectClipRect(cell);
    PlotPen pen(dc, mapping);
    const TrendRows r = TrendPositionRows(t, k);
    const bool limit = mode == 1 && On(toggles, core::kToggleLimit) && r.valid;
    // Mode 0 needs the grid only once, before the first point; drawing it again would cover points
    // already there. The hue plane comes between grid and outlines so that the outlines stay on
    // top.
    if (mode == 1 || j == 0) DrawSpaceGrid(pen);
    if (limit) DrawHuePlane(pen, t.LabTable[r.standard][1], t.LabTable[r.standard][2]);
    if (mode == 1 || j == 0) {
      DrawSpaceOutlines(pen);
      DrawSpaceArrows(pen);
    }
    if (r.valid) {
      const core::ColourTriple S = Lab(t, r.standard), P = Lab(t, r.sample);
      const double dl = P[0] - S[0], da = P[1] - S[1], db = P[2] - S[2];
      const double de = std::sqrt(dl * dl + da * da + db * db);
      const core::ToleranceRecord* limits = LimitsAt(t, r.geometry);
      if (limit && limits) {
        graphs::ToleranceSolidOptions options;
        options.custom_body = true;
        options.custom_unit_terms = true;
        // Holds the address of the local P, which lives until after the drawing call below.
        options.sample_lab = &P;
        options.de2000_colour = gfx::RGB(0, 255, 0);  // drawn like the DE94 body
        graphs::DrawToleranceBodies(dc, client, {limits, r.geometry, std::min<int>(t.GeometryCount, 10), S},
                                    {mapping.range_x, mapping.range_y, mapping.origin_x, mapping.origin_y}, q, options);
      }
      // The order is b*, a*, L* for x, y and z. A difference equal to the scale reaches 1000
      // units: with q = 0.5, a db of 0.25 gives 500.
      const SpacePoint p{db * 1000 / q, da * 1000 / q, dl * 1000 / q};
      DrawPointBox(pen, p, On(toggles, core::kToggleFlame), On(toggles, core::kToggleLine));
      gfx::Point px;
      // The dot and the number need a pixel position and are left out when the pen reports none;
      // the texts below do not depend on it.
      if (pen.Pixel(p[0], p[1], p[2], px)) {
        // Every item's dot alike: the lists beside the graph mark the chosen item.
        if (On(toggles, core::kToggleDot)) {
          dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kHeader});
          dc.SelectBrush(white);
          dc.Ellipse(px.x - radius, px.y - radius, px.x + radius, px.y + radius);
        }
        if (On(toggles, core::kToggleNumber)) {
          dc.SelectFont(GothicFont(f2));
          dc.SetTextColor(kGrey);
          dc.TextOut(px.x + 3, px.y + 2, Format("%d", k + 1));
        }
      }
      // The numbers are written for a page only. With every item shown, the count is not limited
      // by the page size and the fixed text positions would not suit it.
      if (t.ShowAll == 0) {
        if (mode == 0) {
          // Every row in the header's font; the font last selected would give the rows before
          // the first number label the scale label's larger one.
          dc.SelectFont(GothicFont(f2));
          if (j == n - 1) PlotText(dc, pen, 1550, 1680, kHeader, "  No.   DL*    Da*    Db*    DE*");
          PlotText(dc, pen, 1550, 1640 - 40 * j, kGrey, Format("%4d:%7.2f%7.2f%7.2f%7.2f", k + 1, dl, da, db, de));
        } else {
          dc.SelectFont(GothicFont(f3));
          const int x0 = size <= 6 ? 1200 : size == 10 ? 1000 : size == 20 ? 950 : 900;
          PlotText(dc, pen, x0, -600, kHeader, Format("No.%d", k + 1));
          PlotText(dc, pen, x0, -760, kGrey, Format("DL:%7.2f", dl));
          PlotText(dc, pen, x0, -920, kGrey, Format("Da:%7.2f", da));
          PlotText(dc, pen, x0, -1080, kGrey, Format("Db:%7.2f", db));
          PlotText(dc, pen, x0, -1240, kGreen, Format("DE:%7.2f", de));
          // Geometries without limits give 0, and then neither word is drawn.
          const int verdict = limits ? engine::JudgeTolerance(*limits, S, P, r.geometry) : 0;
          if (verdict == -1) PlotText(dc, pen, x0, -1400, kRed, "FAIL");
          if (verdict == 1) PlotText(dc, pen, x0, -1400, kCyan, "PASS");
        }
      }
    }
    dc.RestoreDC(clip);
  }
  dc.RestoreDC(saved);
}

namespace {

// The design point of row r in colour space `space`, slot `slot` of the CIECAM02 blocks.
SpacePoint ColourSpacePoint(const core::TrendDataSetRecord& t, int space, int r, int slot) {
  // Like the difference graph, x is b*, y is a* and z is L*. Twenty units per step puts L* = 100
  // at 2000, the height passed for the box.
  if (space == 0) return {20.0 * t.LabTable[r][2], 20.0 * t.LabTable[r][1], 20.0 * t.LabTable[r][0]};
  // The chromaticity pair is centred on 0.5, so a coordinate of 0.55 lies 200 units from the axis.
  // Lightness is still L*.
  if (space == 1) return {4000.0 * (t.UVTable[r][1] - 0.5), 4000.0 * (t.UVTable[r][0] - 0.5), 20.0 * t.LabTable[r][0]};
  core::CIECAM02ResultRecord cam;
  // The block is copied byte by byte into the record, so the build must stop if the two sizes ever
  // differ.
  static_assert(sizeof cam == sizeof t.CamTable[0][0]);
  std::memcpy(&cam, t.CamTable[r][slot], sizeof cam);
  // Spaces 2 and 3 take the aM and bM pair, 4 and 5 the aC and bC pair; 3 and 5 use Q for height
  // and the others J. Q is drawn at half the step, so a Q of 200 stands as high as a J of 100.
  const bool colourfulness = space == 2 || space == 3, brightness = space == 3 || space == 5;
  const double z = brightness ? 10.0 * cam.Q : 20.0 * cam.J;
  return colourfulness ? SpacePoint{20.0 * cam.bM, 20.0 * cam.aM, z} : SpacePoint{20.0 * cam.bC, 20.0 * cam.aC, z};
}

}  // namespace

void PaintTrendLab3D(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t, const int* toggles) {
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0) return;
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(14));
  const int space = std::clamp(static_cast<int>(t.ColourSpace), 0, 5);
  dc.SetTextColor(kRed);
  dc.TextOut(client.left + 15, client.top + 20, "VERTICAL SCALE:100");
  dc.TextOut(client.left + 15, client.top + 40, space == 1 ? "1div. = 0.05" : "1div. = 5");
  // From space 2 on, every row has four points, one per illuminant; the L*a*b* and chromaticity
  // spaces have one and ignore the slot.
  const int slots = space >= 2 ? 4 : 1;
  // The legend and the series share one colour per illuminant.
  const gfx::Color page_pens[4] = {gfx::RGB(255, 255, 0), gfx::RGB(0, 255, 0), gfx::RGB(255, 0, 0),
                                   gfx::RGB(50, 200, 200)};
  const gfx::Color std_pens[4] = {gfx::RGB(120, 120, 0), gfx::RGB(10, 120, 10), gfx::RGB(120, 0, 0),
                                  gfx::RGB(50, 200, 200)};
  if (slots == 4) {
    const char* const names[4] = {"D65     ILM.", "DEFAULT ILM.", "MI1     ILM.", "MI2     ILM."};
    for (int k = 0; k < 4; ++k) {
      const int y = client.top + 60 + 20 * k;
      dc.SetTextColor(gfx::RGB(200, 200, 200));
      dc.TextOut(client.left + 35, y, names[k]);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, page_pens[k]});
      dc.MoveTo(client.left + 15, y + 8);
      dc.LineTo(client.left + 32, y + 8);
    }
  }
  dc.IntersectClipRect(client);
  PlotPen pen(dc, {client, 3600, 3600, 0.5f, 0.5f});
  DrawColourSpaceBox(pen, 1500, 2000);
  // Built on the first call and reused, since nothing in it depends on the record or the client.
  static const std::vector<SpaceArrow> arrows = [] {
    std::vector<SpaceArrow> a = SpaceArrows(2300, 1800, false);
    a[0].ends[0][2] = 2150;  // the lightness stem starts above the walls
    return a;
  }();
  DrawArrows(pen, arrows);

  const int G = t.GeometryCount, size = std::max(1, static_cast<int>(t.PageSize));
  // Set mode draws the page once for each of the first five geometries.
  const int passes = t.AxisMode == 0 ? 1 : std::min(5, G);
  for (int pass = 0; pass < passes; ++pass) {
    // Turns position p into the standard's row a and the compared row b, and returns false when
    // either is out of range, in which case a and b must not be used. In set mode with G = 6,
    // StandardSet = 1, pass 2 and p = 4, they are 8 and 26; a is then the same for every p.
    auto rows_at = [&](int p, int& a, int& b) {
      if (t.AxisMode == 0) {
        if (p < 0 || p >= G) return false;
        a = t.SetCount == 1 ? p : t.StandardSet * G + p;
        b = t.SetCount == 1 ? G + p : t.CompareSet * G + p;
      } else {
        if (p < 0 || p >= t.SetCount) return false;
        a = t.StandardSet * G + pass;
        b = p * G + pass;
      }
      return a >= 0 && b >= 0 && a < core::kTrendRows && b < core::kTrendRows;
    };
    if (On(toggles, core::kToggleConnect))
      for (int k = 0; k + 1 < size; ++k) {
        int a0, b0, a1, b1;
        // Positions are consecutive, so the first missing one ends the series. A page that is not
        // full therefore never reaches the closing step and stays open.
        if (!rows_at(t.PageStart + k, a0, b0) || !rows_at(t.PageStart + k + 1, a1, b1)) break;
        int first_a = a0, first_b = b0;
        // A full page closes each series back to its first point.
        if (k + 2 == size && rows_at(t.PageStart, first_a, first_b))
          for (int slot = 0; slot < slots; ++slot) {
            const SpacePoint fa = ColourSpacePoint(t, space, first_a, slot), la = ColourSpacePoint(t, space, a1, slot);
            const SpacePoint fb = ColourSpacePoint(t, space, first_b, slot), lb = ColourSpacePoint(t, space, b1, slot);
            pen.Select(std_pens[slot]);
            pen.Line(fa[0], fa[1], fa[2], la[0], la[1], la[2]);
            pen.Select(page_pens[slot]);
            pen.Line(fb[0], fb[1], fb[2], lb[0], lb[1], lb[2]);
          }
        for (int slot = 0; slot < slots; ++slot) {
          const SpacePoint sa0 = ColourSpacePoint(t, space, a0, slot), sa1 = ColourSpacePoint(t, space, a1, slot);
          const SpacePoint sb0 = ColourSpacePoint(t, space, b0, slot), sb1 = ColourSpacePoint(t, space, b1, slot);
          pen.Select(std_pens[slot]);
          pen.Line(sa0[0], sa0[1], sa0[2], sa1[0], sa1[1], sa1[2]);
          pen.Select(page_pens[slot]);
          pen.Line(sb0[0], sb0[1], sb0[2], sb1[0], sb1[1], sb1[2]);
        }
      }
    dc.SelectFont(GothicFont(12));
    for (int k = 0; k < size; ++k) {
      const int p = t.PageStart + k;
      int a, b;
      if (!rows_at(p, a, b)) break;
      // Every illuminant's difference line first, then every square, then every label, so
      // that no line of one illuminant crosses the squares or numbers of another.
      SpacePoint sa[4], sb[4];
      gfx::Point pa[4], pb[4];
      bool shown_a[4], shown_b[4];
      for (int slot = 0; slot < slots; ++slot) {
        sa[slot] = ColourSpacePoint(t, space, a, slot), sb[slot] = ColourSpacePoint(t, space, b, slot);
        // Both flags are kept because a point without a pixel must get neither a square nor a
        // number.
        shown_a[slot] = pen.Pixel(sa[slot][0], sa[slot][1], sa[slot][2], pa[slot]);
        shown_b[slot] = pen.Pixel(sb[slot][0], sb[slot][1], sb[slot][2], pb[slot]);
      }
      if (On(toggles, core::kToggleLine))
        for (int slot = 0; slot < slots; ++slot) {
          pen.Select(gfx::RGB(0, 255, 0));
          pen.Line(sa[slot][0], sa[slot][1], sa[slot][2], sb[slot][0], sb[slot][1], sb[slot][2]);
        }
      if (On(toggles, core::kToggleDot))
        for (int slot = 0; slot < slots; ++slot) {
          const gfx::Point& qa = pa[slot];
          const gfx::Point& qb = pb[slot];
          // The standard's square is drawn first, so where the two overlap the compared one stays
          // visible.
          if (shown_a[slot]) dc.FillSolidRect(gfx::Rect{qa.x - 7, qa.y - 7, qa.x + 7, qa.y + 7}, RowColour(t, a));
          if (shown_b[slot]) dc.FillSolidRect(gfx::Rect{qb.x - 7, qb.y - 7, qb.x + 7, qb.y + 7}, RowColour(t, b));
        }
      if (On(toggles, core::kToggleNumber))
        for (int slot = 0; slot < slots; ++slot) {
          // Only the compared point carries the number; the standard's is not labelled.
          if (!shown_b[slot]) continue;
          // Filling the squares changes the background colour, and the opaque text would otherwise
          // stand on the last swatch's colour.
          dc.SetBkColor(kBlack);
          dc.SetTextColor(gfx::RGB(150, 150, 150));
          dc.TextOut(pb[slot].x + 15, pb[slot].y + 12, Format("No.%d", p + 1));
        }
    }
  }
  // Also lifts the clip to the client set above.
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
