// The trend viewer's value painters: the colour value table of mode O, the colour images of
// mode F, the image graphs of modes R and S and the trend graphs of modes P and Q.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/trend_frame.h"
#include "gui/colordiff/common/verdict_table.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_view_parts.h"
#include "gui/colordiff/trend_views.h"
#include "gui/common/script_font.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/tolerance_solids.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;
using namespace trendview;

namespace {

// The judged and plain rows of one column of the colour value table.
// Without `text` only the judged rows, unlabelled.
std::vector<VerdictRow> ColourValueRows(const core::TrendDataSetRecord& t, const TrendRows& r, bool text = true) {
  // Both row numbers index every table below without a check, so callers come here only once
  // TrendPositionRows has reported the position as valid. The geometry number may still exceed the
  // ten that have limits.
  const int S = r.standard, T = r.sample, g = r.geometry;
  const float* ls = t.LabTable[S];
  const float* lt = t.LabTable[T];
  // Magnitudes only: the judged rows print and test them without a sign, and the primed rows from
  // 26 on show the direction. One operand is widened first, so the subtraction is done in double.
  const double dL = std::fabs(double{lt[0]} - ls[0]), da = std::fabs(double{lt[1]} - ls[1]),
               db = std::fabs(double{lt[2]} - ls[2]), dC = std::fabs(double{t.LChTable[T][0]} - t.LChTable[S][0]);
  // Recomputed from the L*a*b* rows because dH below needs a total that matches dL and dC; the
  // printed DEab row takes its value from DeltaETable instead.
  const double dE = std::sqrt(dL * dL + da * da + db * db);
  // Rounding can take the radicand just below 0 where the hue difference is none: its root
  // would be shown as nan and judged FAIL for a colour within the tolerance, so it is 0.
  const double radicand = dE * dE - dL * dL - dC * dC;
  // dH is what remains of the total after lightness and chroma are taken out. With dL = 0, da = 3,
  // db = 4 and dC = 3, the radicand is 25 - 0 - 9 = 16, so dH is 4 while dab is 5.
  const double dH = radicand > 0 ? std::sqrt(radicand) : 0.0, dab = std::sqrt(da * da + db * db);
  // Geometries past the ten of the limits are shown unjudged.
  const core::ToleranceRecord none{};
  const core::ToleranceRecord& tol = g >= 0 && g < 10 ? t.Tolerance : none;
  // Keeps the index inside the ten limits even when the empty record is in use: geometry 12 reads
  // slot 9 of `none`, not memory past the array.
  const int gi = std::clamp(g, 0, 9);
  std::vector<VerdictRow> rows;
  // k is the row's place in the column; the numbering skips 3, 10, 13, 19, 25 and 31 to separate
  // the groups. The verdict is computed whether or not text is wanted, so a column judged off
  // screen and the same column painted agree.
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
  // The one row that does not use the default magnitude test.
  judged(11, "ODR  ", t.ODRTable[T], tol.Odr[gi], RowTest::kOdr);
  judged(12, "DOD  ", t.DODTable[T], tol.Dod[gi]);
  // All judged rows are in by now. What follows is neutral, so a caller that only wants the
  // verdict is spared the formatting.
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
    // The limit is printed here for comparison only. The row goes in through `plain`, so a signed
    // difference never adds a second judgement to the one its unsigned row has already made.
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

// Reduces a column to one outcome, with failure taking precedence: a column with eleven passes and
// one failure is a failure, and one with neither flag set is neutral.
RowVerdict ColumnOutcome(const ColumnVerdict& column) {
  return column.fail ? RowVerdict::kFail : column.pass ? RowVerdict::kPass : RowVerdict::kNeutral;
}

// A position without valid rows gives an empty list, so callers need no check of their own before
// asking.
std::vector<VerdictRow> TrendColourValueRows(const core::TrendDataSetRecord& t, int position) {
  const TrendRows r = TrendPositionRows(t, position);
  return r.valid ? ColourValueRows(t, r) : std::vector<VerdictRow>{};
}

// Judges one position without drawing it. The rows are first gathered in a column of their own and
// then added as a single outcome, the same two steps PaintTrendColourValues takes, so results from
// here can be carried into its total. An invalid position returns the untouched verdict.
ColumnVerdict TrendColourValueVerdict(const core::TrendDataSetRecord& t, int e) {
  ColumnVerdict v;
  const TrendRows r = TrendPositionRows(t, e);
  if (!r.valid) return v;
  ColumnVerdict column;
  for (const VerdictRow& row : ColourValueRows(t, r, false)) column.Add(row.verdict);
  v.Add(ColumnOutcome(column));
  return v;
}

// Paints as many columns as fit, starting at position `column_top`, and returns that number, which
// also counts slots left empty for want of valid rows. The total starts from `carried`, so the
// caller can include outcomes of columns that are not drawn here.
int PaintTrendColourValues(gfx::Canvas& dc, const gfx::Rect& client, const core::TrendDataSetRecord& t, int column_top,
                           const ColumnVerdict& carried) {
  const int W = client.Width();
  dc.FillSolidRect(client, kBlack);
  // Each column takes 128 pixels after a margin of 10, and its box is 124 wide. A width of 1000
  // gives 7 columns, the last box running from 778 to 902. A width below 130 gives none.
  const int N = std::max(0, W / 130);
  const int saved = dc.SaveDC();
  dc.SetBkColor(kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  const VerdictColours colours{gfx::RGB(150, 150, 200), gfx::RGB(50, 250, 250), gfx::RGB(250, 50, 50)};
  ColumnVerdict total = carried;
  // Stays at -1 until a column is drawn. The total is placed relative to the last drawn column, so
  // without one it is left out, even if `carried` holds a verdict.
  int last_x = -1;
  for (int c = 0; c < N; ++c) {
    const int e = column_top + c;
    const TrendRows r = TrendPositionRows(t, e);
    // Skips the slot but keeps its width: the x of later columns depends on c, not on how many
    // were drawn.
    if (!r.valid) continue;
    const int x0 = client.left + 128 * c + 10, y0 = client.top;
    last_x = x0;
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
    // The first corner is repeated because Polyline does not close the figure itself.
    const gfx::Point box[5] = {{x0, y0 + 30}, {x0 + 124, y0 + 30}, {x0 + 124, y0 + 630}, {x0, y0 + 630}, {x0, y0 + 30}};
    dc.Polyline(box);
    dc.SelectFont(GothicFont(12));
    dc.SetTextColor(gfx::RGB(30, 255, 30));
    dc.TextOut(x0 + 10, y0 + 40, Format("No.%d:", e + 1));
    // Only in this mode is a position a geometry, so only here may e index the angle tables. In
    // the other mode it numbers a set.
    if (t.AxisMode == 0) {
      dc.TextOut(x0 + 10, y0 + 55, Format("IN : %6.1f %6.1f", wg.IncidenceTheta[e], wg.IncidencePhi[e]));
      dc.TextOut(x0 + 10, y0 + 70, Format("OUT: %6.1f %6.1f", wg.DetectionTheta[e], wg.DetectionPhi[e]));
    }
    const std::vector<VerdictRow> rows = ColourValueRows(t, r);
    const ColumnVerdict column = DrawVerdictRows(dc, rows, x0 + 4, y0 + 85, 15, colours);
    // The word is an empty string when the column is neutral, so testing its first character
    // suppresses the text for unjudged columns.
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

// Finds where one row of the page goes: the logical extent for the whole client and the cell's
// origin as fractions of it. For page size 10, row 7 and a client of 1000 x 500, the row falls in
// column 1, third from the top; the cell spans 500 to 1000 by 200 to 300, giving fx = 0.585 and fy
// = 0.58.
TrendColourCell TrendColourImageCell(int page_size, int row, gfx::Size client) {
  struct Grid {
    int size, columns, rows, wx, wy;
  };
  // Each entry keeps a cell at 1000 x 500 logical units, for instance 4000 / 4 by 2500 / 5. The
  // painter's fixed coordinates rely on that, so a new page size needs extents in the same
  // proportion and at least as many cells as rows.
  static constexpr Grid kGrids[] = {{3, 1, 5, 1000, 2500},  {4, 1, 5, 1000, 2500},  {5, 1, 5, 1000, 2500},
                                    {6, 2, 3, 2000, 1500},  {10, 2, 5, 2000, 2500}, {20, 4, 5, 4000, 2500},
                                    {30, 5, 6, 5000, 3000}, {50, 5, 10, 5000, 5000}};
  // A page size missing from the table falls back to the layout for ten rows, which matches the
  // painter's default font of 40.
  Grid g = kGrids[4];
  for (const Grid& k : kGrids)
    if (k.size == page_size) g = k;
  TrendColourCell cell;
  cell.window = {g.wx, g.wy};
  // Cells fill downwards first, then move to the next column.
  const int column = row / g.rows, cell_row = row % g.rows;
  // The division comes before the multiplication, so all cells have equal width and any leftover
  // pixels stay unused at the right: 1003 pixels in 4 columns gives 250 each.
  const int x0 = client.cx / g.columns * column, x1 = client.cx / g.columns * (column + 1);
  const int y0 = client.cy / g.rows * cell_row, y1 = client.cy / g.rows * (cell_row + 1);
  // The origin lies 17% across and 90% down the cell. With y pointing up, that leaves 170 units on
  // the left for the number written at -130. The client must not be empty, as its size is the
  // divisor.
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
  // AC is the distance in rows from one set to the next, and N the number of angles used for the
  // flake images. Capping N at AC stops a set's triples from running into the rows of the next
  // one.
  const int AC = std::max(1, static_cast<int>(t.GeometryCount));
  const int N = std::clamp(core::MeasureConditions.GeometryCount, 0, AC);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  const bool one = t.SetCount == 1;
  // The flake images take one XYZ triple per measuring angle of the set they show.
  auto triples = [&](int base) {
    std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(N));
    for (int j = 0; j < N; ++j) {
      // Near the end of the table the last row is repeated rather than read past.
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
    // The mapping is set again for each cell because the origin moves with it. The negative y
    // extent makes y grow upwards, so the patches from 7 to 393 stand above the origin.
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
      // Works out to the standard's row for k = 0 and the sample's for k = 1.
      const int entry = r.standard + (k == 0 ? 0 : r.sample - r.standard);
      int rgb[3];
      core::Spectrum31 curve{};
      for (int b = 0; b < bands; ++b) curve[static_cast<std::size_t>(b)] = t.SpectraTable[entry][b];
      core::SpectrumToDisplayRGB(curve.data(), rgb);
      // The flat colours take 400 to 800 and the flake images below take 0 to 400, so a cell
      // reads, from the left, standard flakes, compared flakes, standard colour, compared colour,
      // without gaps.
      dc->FillSolidRect(gfx::Rect{400 + 200 * k, 7, 600 + 200 * k, 393}, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
    // First rows of the two sets whose flakes are shown. With AC = 6, StandardSet = 2 and
    // CompareSet = 5 they are 12 and 30. In geometry mode they are the same for every cell, as a
    // flake image uses all angles of a set; in set mode the compared base follows the position. A
    // single set has its compared values in the block right after it.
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

// Draws four stacked graphs over the sets of the page, with levels in mode 22 and differences from
// zero in mode 23. The first three hold a curve per angle, the fourth a single curve with the
// colour swatches below. Any other mode only clears the area.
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
  // A graph is 1000 units high and successive origins lie 0.16 of the height apart, or 1248 units,
  // which leaves 248 between graphs. The fourth origin at 0.64 leaves 2808 units for the swatches
  // and the legend.
  dc.SetWindowExt(2200, 7800);
  frame.SetViewportExt(dc, W, -H);
  const int size = std::max(1, static_cast<int>(t.PageSize));
  const double pitch = 2000.0 / size;
  const int G = std::max(1, static_cast<int>(t.GeometryCount));
  const gfx::Color pens[3] = {gfx::RGB(200, 220, 220), gfx::RGB(255, 100, 100), gfx::RGB(255, 255, 0)};
  // Copies the values of set r for graph j and returns how many there are. Entries of `out` past
  // that number stay unset, so the loop must stop at the returned count.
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
      // Sets are consecutive, so nothing can follow the first one out of range. Leaving the loop
      // here also means that for k > 0 the previous column was drawn and `prev` is filled.
      if (r < 0 || r >= t.SetCount) break;
      float v[3];
      const int n = values(j, r, v);
      const int x = TrendColumnX(k, size);
      int now[3];
      for (int e = 0; e < n; ++e) {
        // Differences map -s to s onto 0 to 1000 with zero at 500; levels map 0 to s onto the same
        // height. With s = 2, a value of 0.5 lands at 625 as a difference and at 250 as a level.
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

// Draws five stacked graphs, one each for L*, a*, b*, C* and hue. Mode 20 plots the differences
// within an envelope of plus and minus the total difference; mode 21 plots the standard and the
// compared values with the total difference rising from the base line.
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
  // Horizontal units per pixel divided by vertical ones, used to keep the markers round. For a
  // client of 1100 x 780 it is 2 / 10 = 0.2, so a marker 50 units high in radius gets 10 units
  // across, and both are 5 pixels.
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
        // The total difference is mirrored about the middle line: with s = 0.1, a difference of
        // 0.05 gives 750 and 250. A single component cannot exceed the total, so its curve stays
        // between the two.
        now[0] = static_cast<int>(de * 500 / s + 500);
        now[1] = static_cast<int>(-de * 500 / s + 500);
        if (have_previous) {
          line(gfx::RGB(30, 80, 30), x_of(k - 1), prev[0], x, now[0]);
          line(gfx::RGB(30, 80, 30), x_of(k - 1), prev[1], x, now[1]);
        }
        // Without limits for the geometry the verdict is 0, which stands for unjudged; 1 is a pass
        // and -1 a failure.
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
        // Entry j belongs to graph j, as does its pen below. The hue difference comes from a root
        // and has no sign, so its curve never drops below the middle line.
        const double values[5] = {fdl, fda, fdb, dc_, dh2 > 0 ? std::sqrt(dh2) : 0.0};
        const gfx::Color pens[5] = {gfx::RGB(200, 220, 220), gfx::RGB(255, 100, 100), gfx::RGB(255, 255, 0),
                                    gfx::RGB(50, 200, 200), gfx::RGB(250, 30, 250)};
        now[2] = static_cast<int>(values[j] * 500 / s + 500);
        if (have_previous) line(pens[j], x_of(k - 1), prev[2], x, now[2]);
      } else {
        now[0] = static_cast<int>(de * 500 / s);
        if (have_previous) line(gfx::RGB(30, 80, 30), x_of(k - 1), prev[0], x, now[0]);
        if (On(toggles, core::kToggleDot)) {
          // The marker's outline follows the failure flag stored for the sample's row; unlike mode
          // 20, nothing is judged here.
          dc.SelectPen(
              gfx::Pen{gfx::PS_SOLID, 1, t.FailTable[r.sample] ? gfx::RGB(255, 0, 0) : gfx::RGB(50, 200, 200)});
          dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
          const int rx = static_cast<int>(big * aspect);
          dc.Ellipse(x - rx, now[0] + big, x + rx, now[0] - big);
        }
        // L* and C* rise from the bottom, a* and b* are centred at 500 and so cover only half the
        // scale each way, and hue is always 0 to 360 whatever the scale. With s = 100, a* of -20
        // lands at 300; a hue of 90 lands at 250. The axis labels further down must follow any
        // change here.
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
      // Swatches hang below the lowest graph only, where free space remains under the frame.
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
