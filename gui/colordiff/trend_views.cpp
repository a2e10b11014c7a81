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
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/trend_frame.h"
#include "gui/colordiff/common/verdict_table.h"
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

gfx::Color RowColour(const core::TrendDataSetRecord& t, int row) {
  if (row < 0 || row >= core::kTrendRows) return kBlack;
  return gfx::RGB(t.RGBTable[row][0] & 255, t.RGBTable[row][1] & 255, t.RGBTable[row][2] & 255);
}

gfx::Color XyzColour(const core::TrendDataSetRecord& t, int row) {
  int rgb[3] = {0, 0, 0};
  core::XYZToDisplayRGB({t.XYZTable[row][0], t.XYZTable[row][1], t.XYZTable[row][2]}, rgb);
  return gfx::RGB(rgb[0] & 255, rgb[1] & 255, rgb[2] & 255);
}

int MainRowCount(const core::TrendDataSetRecord& t) { return t.AxisMode == 0 ? t.GeometryCount : t.SetCount; }
int SecondRowCount(const core::TrendDataSetRecord& t) { return t.AxisMode == 0 ? t.SetCount : t.GeometryCount; }

// A sample's swatch: its geometries' display colours as bands from top to bottom.
// A sample row's swatch: the flake image of the sample from the XYZ of its first appearance
// geometries, in the row's mapping.
void SampleSwatch(gfx::Canvas& dc, const core::TrendDataSetRecord& t, int set, int x0, int x1, int y0, int y1,
                  int bands = 100) {
  const int G = std::max(1, static_cast<int>(t.GeometryCount));
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, std::min(G, 10));
  std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    const int e = std::clamp(set * G + j, 0, core::kTrendRows - 1);
    xyz[static_cast<std::size_t>(j)] = {t.XYZTable[e][0], t.XYZTable[e][1], t.XYZTable[e][2]};
  }
  const std::vector<core::Spectrum31> no_spectra(static_cast<std::size_t>(n));
  graphs::FlakeImageLayout layout;
  layout.x_left = x0, layout.x_right = x1, layout.y0 = y0, layout.y1 = y1, layout.band_count = bands;
  graphs::PaintFlakeBands(dc, layout, no_spectra, xyz, 1, 0);
}

}  // namespace

namespace trendview {

void ColumnSwatches(gfx::Canvas& dc, const core::TrendDataSetRecord& t, int x, double pitch, int standard_entry,
                    int compared_entry, int standard_set, int compared_set) {
  const int half = static_cast<int>(pitch / 2.1);
  dc.FillSolidRect(gfx::Rect{x - half, -650, x, -180}, XyzColour(t, standard_entry));
  SampleSwatch(dc, t, standard_set, x - half, x, -1400, -700, 500);
  dc.FillSolidRect(gfx::Rect{x, -650, x + half, -180}, XyzColour(t, compared_entry));
  SampleSwatch(dc, t, compared_set, x, x + half, -1400, -700, 500);
}

}  // namespace trendview

namespace {

struct ListLayout {
  int extent_y;
  float factor;
  int font;
  int cut;
};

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
    const float g = static_cast<float>(i * static_cast<double>(layout.factor) + layout.factor);
    dc.SetViewportOrg(client.left, client.top + static_cast<int>(static_cast<float>(H) * g));
    const int k = top + i;
    if (k < 0 || k >= count) {
      dc.FillSolidRect(gfx::Rect{0, 0, 500, 800}, kBlack);
      continue;
    }
    const int right0 = 50, right1 = main_list ? 90 : 85, left0 = main_list ? 10 : 15, left1 = 50;
    std::string text;
    gfx::Color frame = kBlack;
    if (angle_rows) {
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
      const int row = std::min(k * std::max(1, G), core::kTrendRows - 1);
      text = Format("%05d:%.63s", k + 1, t.NameTable[row]);
      const int cut = main_list ? layout.cut : 32;
      if (static_cast<int>(text.size()) > cut) text.resize(static_cast<std::size_t>(cut));
      const bool standard = k == t.StandardSet, compared = k == t.CompareSet;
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
    first = t.PageStart;
    count = std::max(1, static_cast<int>(t.PageSize));
  }
}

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

double TrendReflectanceScale(double max_reflectance) {
  int stored = core::ColorDiffScaleIndex;
  const int index = ChooseScaleIndex(kTrendReflectanceSteps, max_reflectance * 100, {0, 26, 27, true, false},
                                     core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return kTrendReflectanceSteps[index];
}

double TrendImageScale(double largest) {
  int stored = core::ColorDiffScaleIndex;
  const int index =
      ChooseScaleIndex(kTrendImageSteps, largest, {0, 10, 11, true, true}, core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return kTrendImageSteps[index];
}

double TrendLabScale(double max_lab) {
  int stored = core::ColorDiffScaleIndex;
  const int index =
      ChooseScaleIndex(kTrendLabSteps, max_lab, {0, 10, 11, true, true}, core::ColorDiffAutoScale, stored, false);
  core::ColorDiffScaleIndex = stored;
  return kTrendLabSteps[index];
}

double TrendPageDifference(const core::TrendDataSetRecord& t) {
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

int TrendHighlightedItem(const core::TrendDataSetRecord& t) {
  return t.AxisMode == 0 ? t.CurrentGeometry : t.CompareSet;
}

void PaintTrendMainList(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t) {
  const ListLayout layout = MainLayout(t.PageSize);
  PaintTrendList(dc, client, t, true, std::clamp(static_cast<int>(t.PageSize), 1, 50), t.PageStart, layout);
}

void PaintTrendSetList(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t) {
  PaintTrendList(dc, client, t, false, 10, t.SetListTop, {8000, 0.1f, 280, 32});
}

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
    PlotMapping mapping{client, 3600, 3600, 0.5f, 0.5f};
    gfx::Rect cell = client;
    if (mode == 1) {
      const int cw = W / cols, ch = H / rows;
      cell = {client.left + (j % cols) * cw, client.top + (j / cols) * ch, client.left + (j % cols + 1) * cw,
              client.top + (j / cols + 1) * ch};
      mapping.range_x = 3600 * cols, mapping.range_y = 3600 * rows;
      mapping.origin_x = static_cast<float>((cell.left - client.left) + cw / 2.0f) / static_cast<float>(W);
      mapping.origin_y = static_cast<float>((cell.top - client.top) + ch / 2.0f) / static_cast<float>(H);
    }
    const int clip = dc.SaveDC();
    dc.IntersectClipRect(cell);
    PlotPen pen(dc, mapping);
    const TrendRows r = TrendPositionRows(t, k);
    const bool limit = mode == 1 && On(toggles, core::kToggleLimit) && r.valid;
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
        options.sample_lab = &P;
        options.de2000_colour = gfx::RGB(0, 255, 0);  // drawn like the DE94 body
        graphs::DrawToleranceBodies(dc, client, {limits, r.geometry, std::min<int>(t.GeometryCount, 10), S},
                                    {mapping.range_x, mapping.range_y, mapping.origin_x, mapping.origin_y}, q, options);
      }
      const SpacePoint p{db * 1000 / q, da * 1000 / q, dl * 1000 / q};
      DrawPointBox(pen, p, On(toggles, core::kToggleFlame), On(toggles, core::kToggleLine));
      gfx::Point px;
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
  if (space == 0) return {20.0 * t.LabTable[r][2], 20.0 * t.LabTable[r][1], 20.0 * t.LabTable[r][0]};
  if (space == 1) return {4000.0 * (t.UVTable[r][1] - 0.5), 4000.0 * (t.UVTable[r][0] - 0.5), 20.0 * t.LabTable[r][0]};
  core::CIECAM02ResultRecord cam;
  static_assert(sizeof cam == sizeof t.CamTable[0][0]);
  std::memcpy(&cam, t.CamTable[r][slot], sizeof cam);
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
          if (shown_a[slot]) dc.FillSolidRect(gfx::Rect{qa.x - 7, qa.y - 7, qa.x + 7, qa.y + 7}, RowColour(t, a));
          if (shown_b[slot]) dc.FillSolidRect(gfx::Rect{qb.x - 7, qb.y - 7, qb.x + 7, qb.y + 7}, RowColour(t, b));
        }
      if (On(toggles, core::kToggleNumber))
        for (int slot = 0; slot < slots; ++slot) {
          if (!shown_b[slot]) continue;
          dc.SetBkColor(kBlack);
          dc.SetTextColor(gfx::RGB(150, 150, 150));
          dc.TextOut(pb[slot].x + 15, pb[slot].y + 12, Format("No.%d", p + 1));
        }
    }
  }
  dc.RestoreDC(saved);
}

namespace {

// The judged and plain rows of one column of the colour value table.
// Without `text` only the judged rows, unlabelled.
std::vector<VerdictRow> ColourValueRows(const core::TrendDataSetRecord& t, const TrendRows& r, bool text = true) {
  const int S = r.standard, T = r.sample, g = r.geometry;
  const float* ls = t.LabTable[S];
  const float* lt = t.LabTable[T];
  const double dL = std::fabs(double{lt[0]} - ls[0]), da = std::fabs(double{lt[1]} - ls[1]),
               db = std::fabs(double{lt[2]} - ls[2]), dC = std::fabs(double{t.LChTable[T][0]} - t.LChTable[S][0]);
  const double dE = std::sqrt(dL * dL + da * da + db * db);
  // Rounding can take the radicand just below 0 where the hue difference is none: its root
  // would be shown as nan and judged FAIL for a colour within the tolerance, so it is 0.
  const double radicand = dE * dE - dL * dL - dC * dC;
  const double dH = radicand > 0 ? std::sqrt(radicand) : 0.0, dab = std::sqrt(da * da + db * db);
  // Geometries past the ten of the limits are shown unjudged.
  const core::ToleranceRecord none{};
  const core::ToleranceRecord& tol = g >= 0 && g < 10 ? t.Tolerance : none;
  const int gi = std::clamp(g, 0, 9);
  std::vector<VerdictRow> rows;
  auto judged = [&](int k, const char* label, double v, float limit, RowTest test = RowTest::kMagnitude) {
    rows.push_back({k, text ? Format("%s:%6.2f %6.2f", label, v, static_cast<double>(limit)) : std::string(),
                    JudgeRow(v, limit, test)});
  };
  auto plain = [&](int k, std::string s) { rows.push_back({k, std::move(s), RowVerdict::kNeutral}); };
  judged(0, "DEab ", t.DeltaETable[0][T], tol.DeltaEab[gi]);
  judged(1, "DEcmc", t.DeltaETable[1][T], tol.DeltaECmc[gi]);
  judged(2, "DE94 ", t.DeltaETable[2][T], tol.DeltaE94[gi]);
  judged(4, "DL*  ", dL, tol.DeltaL[gi]);
  judged(5, "Da*  ", da, tol.DeltaA[gi]);
  judged(6, "Db*  ", db, tol.DeltaB[gi]);
  judged(7, "DC*  ", dC, tol.DeltaC[gi]);
  judged(8, "DH*  ", dH, tol.DeltaH[gi]);
  judged(9, "Dab* ", dab, tol.DeltaAbRadius[gi]);
  judged(11, "ODR  ", t.ODRTable[T], tol.Odr[gi], RowTest::kOdr);
  judged(12, "DOD  ", t.DODTable[T], tol.Dod[gi]);
  if (!text) return rows;
  const char* const xyz[3] = {"X    :%6.2f %6.2f ", "Y    :%6.2f %6.2f ", "Z    :%6.2f %6.2f "};
  for (int k = 0; k < 3; ++k) plain(14 + k, Format(xyz[k], t.XYZTable[S][k], t.XYZTable[T][k]));
  plain(17, Format("x    :%6.4f %6.4f ", t.ChromaticityTable[S][0], t.ChromaticityTable[T][0]));
  plain(18, Format("y    :%6.4f %6.4f ", t.ChromaticityTable[S][1], t.ChromaticityTable[T][1]));
  const char* const lab[3] = {"L*   :%6.2f %6.2f ", "a*   :%6.2f %6.2f ", "b*   :%6.2f %6.2f "};
  for (int k = 0; k < 3; ++k) plain(20 + k, Format(lab[k], ls[k], lt[k]));
  plain(23, Format("c*   :%6.2f %6.2f ", t.LChTable[S][0], t.LChTable[T][0]));
  plain(24, Format("h*   :%6.2f %6.2f ", t.LChTable[S][1], t.LChTable[T][1]));
  // Signed differences of the float tables, subtracted in single precision like the tables
  // themselves: a double difference can round a half hundredth the other way.
  auto signed_row = [&](int k, const char* format, float sample, float standard, float limit) {
    const float d = sample - standard;
    plain(k, Format(format, static_cast<double>(d), static_cast<double>(limit)));
  };
  signed_row(26, "DL*' :%6.2f %6.2f", lt[0], ls[0], tol.DeltaL[gi]);
  signed_row(27, "Da*' :%6.2f %6.2f", lt[1], ls[1], tol.DeltaA[gi]);
  signed_row(28, "Db*' :%6.2f %6.2f", lt[2], ls[2], tol.DeltaB[gi]);
  signed_row(29, "DC*' :%6.2f %6.2f", t.LChTable[T][0], t.LChTable[S][0], tol.DeltaC[gi]);
  signed_row(30, "DH*' :%6.2f %6.2f", t.LChTable[T][1], t.LChTable[S][1], tol.DeltaH[gi]);
  const char* const rgb[3] = {"R    :%6d %6d", "G    :%6d %6d", "B    :%6d %6d"};
  for (int k = 0; k < 3; ++k) plain(32 + k, Format(rgb[k], t.RGBTable[S][k], t.RGBTable[T][k]));
  return rows;
}

}  // namespace

RowVerdict ColumnOutcome(const ColumnVerdict& column) {
  return column.fail ? RowVerdict::kFail : column.pass ? RowVerdict::kPass : RowVerdict::kNeutral;
}

std::vector<VerdictRow> TrendColourValueRows(const core::TrendDataSetRecord& t, int position) {
  const TrendRows r = TrendPositionRows(t, position);
  return r.valid ? ColourValueRows(t, r) : std::vector<VerdictRow>{};
}

ColumnVerdict TrendColourValueVerdict(const core::TrendDataSetRecord& t, int e) {
  ColumnVerdict v;
  const TrendRows r = TrendPositionRows(t, e);
  if (!r.valid) return v;
  ColumnVerdict column;
  for (const VerdictRow& row : ColourValueRows(t, r, false)) column.Add(row.verdict);
  v.Add(ColumnOutcome(column));
  return v;
}

int PaintTrendColourValues(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t, int column_top,
                           const ColumnVerdict& carried) {
  const int W = client.Width();
  dc.FillSolidRect(client, kBlack);
  const int N = std::max(0, W / 130);
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  const VerdictColours colours{gfx::RGB(150, 150, 200), gfx::RGB(50, 250, 250), gfx::RGB(250, 50, 50)};
  ColumnVerdict total = carried;
  int last_x = -1;
  for (int c = 0; c < N; ++c) {
    const int e = column_top + c;
    const TrendRows r = TrendPositionRows(t, e);
    if (!r.valid) continue;
    const int x0 = client.left + 128 * c + 10, y0 = client.top;
    last_x = x0;
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
    const gfx::Point box[5] = {{x0, y0 + 30}, {x0 + 124, y0 + 30}, {x0 + 124, y0 + 630}, {x0, y0 + 630}, {x0, y0 + 30}};
    dc.Polyline(box);
    dc.SelectFont(GothicFont(12));
    dc.SetTextColor(gfx::RGB(30, 255, 30));
    dc.TextOut(x0 + 10, y0 + 40, Format("No.%d:", e + 1));
    if (t.AxisMode == 0) {
      dc.TextOut(x0 + 10, y0 + 55, Format("IN : %6.1f %6.1f", wg.IncidenceTheta[e], wg.IncidencePhi[e]));
      dc.TextOut(x0 + 10, y0 + 70, Format("OUT: %6.1f %6.1f", wg.DetectionTheta[e], wg.DetectionPhi[e]));
    }
    const std::vector<VerdictRow> rows = ColourValueRows(t, r);
    const ColumnVerdict column = DrawVerdictRows(dc, rows, x0 + 4, y0 + 85, 15, colours);
    if (*VerdictWord(column)) {
      dc.SelectFont(GothicFont(24));
      dc.SetTextColor(column.fail ? colours.fail : colours.pass);
      dc.TextOut(x0 + 30, y0 + 640, VerdictWord(column));
    }
    total.Add(ColumnOutcome(column));
  }
  if (*VerdictWord(total) && last_x >= 0) {
    dc.SelectFont(GothicFont(40));
    dc.SetTextColor(total.fail ? colours.fail : colours.pass);
    dc.TextOut(TotalVerdictX(client.left, last_x), client.top + 700, std::string("TOTAL:") + VerdictWord(total));
  }
  dc.RestoreDC(saved);
  return N;
}

TrendColourCell TrendColourImageCell(int page_size, int row, gfx::Size client) {
  struct Grid {
    int size, columns, rows, wx, wy;
  };
  static constexpr Grid kGrids[] = {{3, 1, 5, 1000, 2500},  {4, 1, 5, 1000, 2500},  {5, 1, 5, 1000, 2500},
                                    {6, 2, 3, 2000, 1500},  {10, 2, 5, 2000, 2500}, {20, 4, 5, 4000, 2500},
                                    {30, 5, 6, 5000, 3000}, {50, 5, 10, 5000, 5000}};
  Grid g = kGrids[4];
  for (const Grid& k : kGrids)
    if (k.size == page_size) g = k;
  TrendColourCell cell;
  cell.window = {g.wx, g.wy};
  const int column = row / g.rows, cell_row = row % g.rows;
  const int x0 = client.cx / g.columns * column, x1 = client.cx / g.columns * (column + 1);
  const int y0 = client.cy / g.rows * cell_row, y1 = client.cy / g.rows * (cell_row + 1);
  cell.fx = (static_cast<float>(x1 - x0) * 0.17f + static_cast<float>(x0)) / static_cast<float>(client.cx);
  cell.fy = (static_cast<float>(y1 - y0) * 0.9f + static_cast<float>(y0)) / static_cast<float>(client.cy);
  return cell;
}

void PaintTrendColourImage(platform::ui::Window area, const core::TrendDataSetRecord& t, bool clear) {
  auto dc = area.GetDC();
  if (!dc) return;
  const gfx::Rect client = area.GetClientRect();
  const gfx::Size size{client.Width(), client.Height()};
  if (size.cx <= 0 || size.cy <= 0) return;
  if (clear) dc->FillSolidRect(client, kBlack);
  static constexpr int kFontSizes[][2] = {{3, 40}, {4, 40}, {5, 40}, {6, 32}, {10, 40}, {20, 48}, {30, 52}, {50, 60}};
  int font = 40;
  for (const auto& f : kFontSizes)
    if (f[0] == t.PageSize) font = f[1];
  dc->SelectFont(GothicFont(font));
  const int rows = std::max(1, static_cast<int>(t.PageSize));
  // The cells follow the list's page; "Disp. All" belongs to the difference graphs.
  const int first = t.PageStart;
  const int AC = std::max(1, static_cast<int>(t.GeometryCount));
  const int N = std::clamp(core::MeasureConditions.GeometryCount, 0, AC);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  const bool one = t.SetCount == 1;
  // The flake images take one XYZ triple per measuring angle of the set they show.
  auto triples = [&](int base) {
    std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(N));
    for (int j = 0; j < N; ++j) {
      const int e = std::clamp(base + j, 0, core::kTrendRows - 1);
      xyz[static_cast<std::size_t>(j)] = {t.XYZTable[e][0], t.XYZTable[e][1], t.XYZTable[e][2]};
    }
    return xyz;
  };
  const std::vector<core::Spectrum31> no_spectra(static_cast<std::size_t>(N));
  for (int i = 0; i < rows; ++i) {
    const TrendRows r = TrendPositionRows(t, first + i);
    if (!r.valid) continue;
    const TrendColourCell cell = TrendColourImageCell(t.PageSize, i, size);
    dc->SetMapMode(gfx::MM_ANISOTROPIC);
    dc->SetWindowExt(cell.window.cx, cell.window.cy);
    dc->SetViewportExt(size.cx, -size.cy);
    dc->SetViewportOrg(static_cast<int>(static_cast<float>(size.cx) * cell.fx),
                       static_cast<int>(static_cast<float>(size.cy) * cell.fy));
    dc->SetBkMode(gfx::OPAQUE);
    dc->SetBkColor(kBlack);
    dc->SetTextColor(gfx::RGB(50, 200, 50));
    dc->TextOut(-130, 215, Format("%d", first + i + 1));
    for (int k = 0; k < 2; ++k) {
      const int entry = r.standard + (k == 0 ? 0 : r.sample - r.standard);
      int rgb[3];
      core::Spectrum31 curve{};
      for (int b = 0; b < bands; ++b) curve[static_cast<std::size_t>(b)] = t.SpectraTable[entry][b];
      core::SpectrumToDisplayRGB(curve.data(), rgb);
      dc->FillSolidRect(gfx::Rect{400 + 200 * k, 7, 600 + 200 * k, 393}, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
    const int standard_base = t.AxisMode == 0 && one ? 0 : t.StandardSet * AC;
    const int compare_base = t.AxisMode == 0 ? (one ? AC : t.CompareSet * AC) : (first + i) * AC;
    const gfx::Rect whole{0, 0, size.cx, size.cy};
    for (int k = 0; k < 2; ++k) {
      const std::vector<core::ColourTriple> xyz = triples(k == 0 ? standard_base : compare_base);
      const graphs::FlakeImageLayout layout = graphs::FlakeStripLayout(whole, cell.window.cx, cell.window.cy, cell.fx,
                                                                       cell.fy, 200 * k, 200 * k + 200, 7, 393, 500);
      graphs::PaintFlakeImage(area, layout, no_spectra, xyz, 1, 0);
    }
  }
}

void PaintTrendImageGraph(gfx::Canvas& dc, const gfx::Rect& client, int mode, const core::TrendDataSetRecord& t,
                          double scale) {
  const DeviceFrame frame(dc);
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || (mode != 22 && mode != 23)) return;
  const bool delta = mode == 23;
  const double s = scale > 0 ? scale : 1.0;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(120));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(2200, 7800);
  frame.SetViewportExt(dc, W, -H);
  const int size = std::max(1, static_cast<int>(t.PageSize));
  const double pitch = 2000.0 / size;
  const int G = std::max(1, static_cast<int>(t.GeometryCount));
  const gfx::Color pens[3] = {gfx::RGB(200, 220, 220), gfx::RGB(255, 100, 100), gfx::RGB(255, 255, 0)};
  auto values = [&](int j, int r, float out[3]) {
    const float(*tables[3])[3] = {delta ? t.DeltaSparkleArea : t.SparkleArea,
                                  delta ? t.DeltaSparkleIntensity : t.SparkleIntensity,
                                  delta ? t.DeltaSparkleGrade : t.SparkleGrade};
    if (j < 3) {
      std::copy(tables[j][r], tables[j][r] + 3, out);
      return 3;
    }
    out[0] = delta ? t.DeltaGraininess[r] : t.Graininess[r];
    return 1;
  };
  const char* const labels[2][4] = {{"S_a", "S_i", "S_g", "G"}, {"DS_a", "DS_i", "DS_g", "DG"}};
  for (int j = 0; j < 4; ++j) {
    frame.SetViewportOrg(dc, client.left + static_cast<int>(0.08 * W),
                         client.top + static_cast<int>(H * (j + 1) * 0.8 / 5));
    DrawTrendFrame(dc, size);
    int prev[3] = {};
    for (int k = 0; k < size; ++k) {
      const int r = t.PageStart + k;
      if (r < 0 || r >= t.SetCount) break;
      float v[3];
      const int n = values(j, r, v);
      const int x = TrendColumnX(k, size);
      int now[3];
      for (int e = 0; e < n; ++e) {
        now[e] = delta ? static_cast<int>(v[e] * 500 / s + 500) : static_cast<int>(v[e] * 1000 / s);
        if (k > 0) TrendSegment(dc, pens[e], TrendColumnX(k - 1, size), prev[e], x, now[e]);
        prev[e] = now[e];
      }
      if (j == 3) {
        const int standard = std::min(t.StandardSet * G + t.CurrentGeometry, core::kTrendRows - 1);
        const int sample = std::min(r * G + t.CurrentGeometry, core::kTrendRows - 1);
        ColumnSwatches(dc, t, x, pitch, standard, sample, t.StandardSet, r);
      }
    }
    dc.SetBkColor(kBlack);
    dc.SetTextColor(gfx::RGB(150, 255, 150));
    dc.TextOut(-105, 1000, Format(" %5.1f", s));
    if (delta) {
      dc.TextOut(-105, 560, "   0.0");
      dc.TextOut(-105, 60, Format("%5.1f", -s));
    } else {
      dc.TextOut(-105, 60, "   0.0");
    }
    dc.SetTextColor(gfx::RGB(150, 255, 255));
    dc.TextOut(-145, 560, Format("%2s", labels[delta ? 1 : 0][j]));
    if (j == 3) {
      dc.TextOut(50, -30, Format("%d", t.PageStart + 1));
      dc.TextOut(1950, -30, Format("%d", t.PageStart + size));
      const char* const angles[3] = {"15 deg.", "45 deg.", "75 deg."};
      for (int e = 0; e < 3; ++e) {
        TrendSegment(dc, pens[e], 300 * e, -1700, 300 * e + 100, -1700);
        dc.SetTextColor(gfx::RGB(150, 200, 150));
        dc.TextOut(300 * e + 115, -1650, angles[e]);
      }
    }
  }
  dc.RestoreDC(saved);
}

void PaintTrendGraph(gfx::Canvas& dc, const gfx::Rect& client, int mode, const core::TrendDataSetRecord& t,
                     const int* toggles, double scale) {
  const DeviceFrame frame(dc);
  const int W = client.Width(), H = client.Height();
  dc.FillSolidRect(client, kBlack);
  if (W <= 0 || H <= 0 || (mode != 20 && mode != 21)) return;
  const double s = scale > 0 ? scale : (mode == 20 ? 0.1 : 1.0);
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(120));
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(2200, 7800);
  frame.SetViewportExt(dc, W, -H);
  const double aspect = (2200.0 / W) / (7800.0 / H);
  const int size = std::max(1, static_cast<int>(t.PageSize));
  const double pitch = 2000.0 / size;
  auto x_of = [&](int k) { return TrendColumnX(k, size); };
  const int highlighted = TrendHighlightedItem(t);
  auto line = [&](gfx::Color c, int x0, int y0, int x1, int y1) { TrendSegment(dc, c, x0, y0, x1, y1); };
  for (int j = 0; j < 5; ++j) {
    frame.SetViewportOrg(dc, client.left + static_cast<int>(0.08 * W),
                         client.top + static_cast<int>(H * (j + 1) * 0.8 / 5));
    DrawTrendFrame(dc, size);
    bool have_previous = false;
    int prev[4] = {0, 0, 0, 0};
    for (int k = 0; k < size; ++k) {
      const int a = t.PageStart + k;
      const TrendRows r = TrendPositionRows(t, a);
      if (!r.valid) continue;
      const int x = x_of(k);
      const float* ls = t.LabTable[r.standard];
      const float* lc = t.LabTable[r.sample];
      const float fdl = lc[0] - ls[0], fda = lc[1] - ls[1], fdb = lc[2] - ls[2];
      const double de = std::sqrt(static_cast<double>(fdl * fdl + fda * fda + fdb * fdb));
      const int big = a == highlighted ? 50 : mode == 20 ? 25 : 20;
      int now[4] = {0, 0, 0, 0};
      if (mode == 20) {
        now[0] = static_cast<int>(de * 500 / s + 500);
        now[1] = static_cast<int>(-de * 500 / s + 500);
        if (have_previous) {
          line(gfx::RGB(30, 80, 30), x_of(k - 1), prev[0], x, now[0]);
          line(gfx::RGB(30, 80, 30), x_of(k - 1), prev[1], x, now[1]);
        }
        const core::ToleranceRecord* limits = LimitsAt(t, r.geometry);
        const int verdict =
            limits ? engine::JudgeTolerance(*limits, Lab(t, r.standard), Lab(t, r.sample), r.geometry) : 0;
        if (On(toggles, core::kToggleDot)) {
          // Without a tolerance the marker is drawn in the envelope's colour, also in the first
          // column, where no envelope line has been drawn yet.
          if (verdict == 0) dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(30, 80, 30)});
          if (verdict == 1)
            dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 200, 200)}),
                dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(50, 250, 250)));
          if (verdict == -1)
            dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 0, 0)}),
                dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(250, 50, 50)));
          const int rx = static_cast<int>(big * aspect);
          dc.Ellipse(x - rx, now[0] + big, x + rx, now[0] - big);
        }
        const double dc_ = double{t.LChTable[r.sample][0]} - t.LChTable[r.standard][0];
        const double dh2 = de * de - double{fdl} * fdl - dc_ * dc_;
        const double values[5] = {fdl, fda, fdb, dc_, dh2 > 0 ? std::sqrt(dh2) : 0.0};
        const gfx::Color pens[5] = {gfx::RGB(200, 220, 220), gfx::RGB(255, 100, 100), gfx::RGB(255, 255, 0),
                                    gfx::RGB(50, 200, 200), gfx::RGB(250, 30, 250)};
        now[2] = static_cast<int>(values[j] * 500 / s + 500);
        if (have_previous) line(pens[j], x_of(k - 1), prev[2], x, now[2]);
      } else {
        now[0] = static_cast<int>(de * 500 / s);
        if (have_previous) line(gfx::RGB(30, 80, 30), x_of(k - 1), prev[0], x, now[0]);
        if (On(toggles, core::kToggleDot)) {
          dc.SelectPen(
              gfx::Pen{gfx::PS_SOLID, 1, t.FailTable[r.sample] ? gfx::RGB(255, 0, 0) : gfx::RGB(50, 200, 200)});
          dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
          const int rx = static_cast<int>(big * aspect);
          dc.Ellipse(x - rx, now[0] + big, x + rx, now[0] - big);
        }
        auto y_of = [&](const float* lab, const float* lch) {
          switch (j) {
            case 0:
              return static_cast<int>(lab[0] * 1000 / s);
            case 1:
              return static_cast<int>(lab[1] * 1000 / s + 500);
            case 2:
              return static_cast<int>(lab[2] * 1000 / s + 500);
            case 3:
              return static_cast<int>(lch[0] * 1000 / s);
            default:
              return static_cast<int>(lch[1] * 1000 / 360);
          }
        };
        const gfx::Color std_pens[5] = {gfx::RGB(100, 100, 100), gfx::RGB(150, 50, 50), gfx::RGB(150, 150, 0),
                                        gfx::RGB(50, 120, 120), gfx::RGB(40, 40, 130)};
        const gfx::Color cmp_pens[5] = {gfx::RGB(200, 220, 220), gfx::RGB(255, 100, 100), gfx::RGB(255, 255, 0),
                                        gfx::RGB(50, 200, 200), gfx::RGB(0, 100, 255)};
        now[2] = y_of(ls, t.LChTable[r.standard]);
        now[3] = y_of(lc, t.LChTable[r.sample]);
        if (have_previous) {
          line(std_pens[j], x_of(k - 1), prev[2], x, now[2]);
          line(cmp_pens[j], x_of(k - 1), prev[3], x, now[3]);
        }
      }
      if (j == 4) {
        // One set: the standard is the set itself and the compared one its reference copy.
        const bool one = t.AxisMode == 0 && t.SetCount == 1;
        const int standard_set = one ? 0 : t.StandardSet;
        const int compared_set = one ? 1 : t.AxisMode == 0 ? t.CompareSet : a;
        ColumnSwatches(dc, t, x, pitch, r.standard, r.sample, standard_set, compared_set);
      }
      std::copy(now, now + 4, prev);
      have_previous = true;
    }
    dc.SetBkColor(kBlack);
    dc.SetTextColor(gfx::RGB(150, 255, 150));
    if (mode == 20) {
      const char* const labels[5] = {"DL*", "Da*", "Db*", "DC*", "DH*"};
      dc.TextOut(-105, 1000, Format("%5.1f", s));
      dc.TextOut(-105, 560, "  0.0");
      dc.TextOut(-105, 60, Format("%5.1f", -s));
      dc.SetTextColor(gfx::RGB(150, 255, 255));
      dc.TextOut(-145, 560, Format("%2s", labels[j]));
    } else {
      const char* const labels[5] = {"L*", "a*", "b*", "C*", "h Dg."};
      if (j == 0 || j == 3) {
        dc.TextOut(-105, 1000, Format(" %5.1f", s));
        dc.TextOut(-105, 60, "   0.0");
      } else if (j == 4) {
        dc.TextOut(-105, 1000, " 360.0");
        dc.TextOut(-105, 0, "   0.0");
      } else {
        dc.TextOut(-105, 1000, Format(" %5.1f", s / 2));
        dc.TextOut(-105, 530, "   0.0");
        dc.TextOut(-105, 0, Format("-%5.1f", s / 2));
      }
      dc.SetTextColor(gfx::RGB(150, 255, 255));
      dc.TextOut(-145, 560, Format("%2s", labels[j]));
    }
    if (j == 4) {
      dc.TextOut(50, -30, Format("%d", t.PageStart + 1));
      dc.TextOut(1950, -30, Format("%d", t.PageStart + size));
    }
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff