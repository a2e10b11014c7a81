/*
 * Draws the numeric colour comparison of a pair: five geometry columns of differences against
 * their tolerances, then the two flop rows and an overall verdict. PaintColourValueTable gets each
 * column's rows from ColumnRows, which formats the text and judges the toleranced values, and
 * passes them to DrawVerdictRows. The verdict that comes back decides the word under the column
 * and is merged into the total. The pass therefore has to finish all columns before the total can
 * be drawn.
 */
#include "gui/colordiff/common/colour_value_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/metamerism.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/verdict_table.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const gfx::Color kCaption = gfx::RGB(50, 200, 50);

// The rows of one column for geometry g.
std::vector<VerdictRow> ColumnRows(const ColourValueInput& in, int g) {
  // Both pointers are dereferenced unchecked; the caller has to reject null data or tolerance
  // first.
  const core::ColorDiffDataRecord& d = *in.data;
  const core::ToleranceRecord& t = *in.tolerance;
  const double* ts = d.TargetLabCh[g];
  const double* ss = d.TrialLabCh[g];
  // Differences are sample minus target, so a positive dl means the sample is lighter. Index 3 is
  // chroma, which is not independent of a* and b*, so it is left out of the sum for de.
  const double dl = ss[0] - ts[0], da = ss[1] - ts[1], db = ss[2] - ts[2], dc = ss[3] - ts[3];
  const double de = std::sqrt(dl * dl + da * da + db * db);
  // The hue difference is what remains of the squared total after lightness and chroma are taken
  // out. For a target with a* 3, b* 4, C* 5 and a sample with 4, 3, 5 at equal lightness, de
  // squared is 2 and dc is 0, so dh is about 1.41. It carries no sign, so it does not tell the
  // direction of the hue shift.
  const double r = de * de - dl * dl - dc * dc;
  // Rounding can push r slightly below zero when the hues agree, and the square root would then
  // give NaN.
  const double dh = r > 0 ? std::sqrt(r) : 0.0;
  const double dab = std::sqrt(da * da + db * db);
  std::vector<VerdictRow> rows;
  // Builds a row that shows the value beside its limit and carries a verdict from JudgeRow. The
  // test defaults to kMagnitude; the ODR and DOD rows pass their own.
  auto tested = [&](int line, const char* label, double value, double limit, RowTest test = RowTest::kMagnitude) {
    rows.push_back({line, Format("%s:%6.2f %6.2f", label, value, limit), JudgeRow(value, limit, test)});
  };
  // Rows built here are informative: they are marked neutral without calling JudgeRow.
  auto plain = [&](int line, std::string text) { rows.push_back({line, std::move(text), RowVerdict::kNeutral}); };
  tested(0, "DEab  ", d.FormulaDifferences[0][g], t.DeltaEab[g]);
  tested(1, "DEcmc ", d.FormulaDifferences[1][g], t.DeltaECmc[g]);
  tested(2, "DE94  ", d.FormulaDifferences[2][g], t.DeltaE94[g]);
  tested(3, "DE00  ", d.FormulaDifferences[3][g], t.DeltaE00[g]);
  tested(4, "D6175 ", d.FormulaDifferences[4][g], t.Din6175[g]);
  tested(5, "CUSTOM", d.CustomDifference[g], t.FlopLimit1[g]);
  tested(7, "DL*   ", dl, t.DeltaL[g]);
  tested(8, "Da*   ", da, t.DeltaA[g]);
  tested(9, "Db*   ", db, t.DeltaB[g]);
  tested(10, "DC*   ", dc, t.DeltaC[g]);
  tested(11, "DH*   ", dh, t.DeltaH[g]);
  tested(12, "Dab*  ", dab, t.DeltaAbRadius[g]);
  tested(14, "ODR   ", d.OdrValues[g], t.Odr[g], RowTest::kOdr);
  tested(15, "DOD   ", d.DodValues[g], t.Dod[g], RowTest::kAtMost);
  const double* tx = d.TargetXYZxy[g];
  const double* sx = d.TrialXYZxy[g];
  const char* const kXyz[5] = {"X     :%6.2f %6.2f ", "Y     :%6.2f %6.2f ", "Z     :%6.2f %6.2f ",
                               "x     :%6.4f %6.4f ", "y     :%6.4f %6.4f "};
  // The chromaticity coordinates x and y are fractions below 1 for real colours, so they get four
  // decimals where X, Y and Z get two.
  for (int k = 0; k < 5; ++k) plain(17 + k, Format(kXyz[k], tx[k], sx[k]));
  const char* const kLab[5] = {"L*    :%6.2f %6.2f ", "a*    :%6.2f %6.2f ", "b*    :%6.2f %6.2f ",
                               "c*    :%6.2f %6.2f ", "h deg :%6.2f %6.2f "};
  for (int k = 0; k < 5; ++k) plain(23 + k, Format(kLab[k], ts[k], ss[k]));
  const char* const kPrimed[5] = {"DL*'  ", "Da*'  ", "Db*'  ", "DC*'  ", "DH*'  "};
  for (int k = 0; k < 5; ++k)
    plain(29 + k, Format("%s:%6.2f %6.2f", kPrimed[k], ss[k] - ts[k], k == 1 ? t.DeltaA[g] : t.DeltaL[g]));
  const char* const kRgb[3] = {"R     :%6d %6d", "G     :%6d %6d", "B     :%6d %6d"};
  // The casts are needed because %6d expects an int; any fraction is dropped.
  for (int k = 0; k < 3; ++k)
    plain(35 + k,
          Format(kRgb[k], static_cast<int>(d.TargetDisplayRGB[g][k]), static_cast<int>(d.TrialDisplayRGB[g][k])));
  plain(39, Format("MI    :%6.2f",
                   core::MetamerismIndex(0, in.observer, d.TargetSpectra[g].data(), d.TrialSpectra[g].data())));
  return rows;
}

}  // namespace

void PaintColourValueTable(gfx::Canvas& dc, const gfx::Rect& client, const ColourValueInput& in) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!in.data || !in.tolerance || !in.data->Compared) return;
  const int saved = dc.SaveDC();
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(90, 90, 90)});
  const VerdictColours colours;
  const int count = std::clamp(in.geometry_count, 0, 10);
  // Starts outside the loop because it gathers the verdicts of all drawn columns.
  ColumnVerdict total;
  for (int j = 0; j < 5; ++j) {
    const int g = in.first_shown + j, x0 = client.left + 150 * j + 10, y0 = client.top;
    const gfx::Point box[5] = {{x0, y0 + 26}, {x0 + 144, y0 + 26}, {x0 + 144, y0 + 655}, {x0, y0 + 655}, {x0, y0 + 26}};
    dc.Polyline(box);
    // Skipping here also keeps empty columns out of the total.
    if (g < 0 || g >= count) continue;  // no geometry here: an empty column
    // Selected again for each column, since the verdict word of the previous one may have left the
    // 24-point font in the context.
    dc.SelectFont(GothicFont(12));
    dc.SetTextColor(kCaption);
    const int label = in.angles ? static_cast<int>(in.angles[g]) : 0;
    dc.TextOut(x0 + 15, y0 + 10, Format("Angle %3d", label));
    const ColumnVerdict column = DrawVerdictRows(dc, ColumnRows(in, g), x0 + 4, y0 + 30, 15, colours);
    // An empty word means the column has no verdict to show, so nothing is drawn.
    if (*VerdictWord(column)) {
      dc.SelectFont(GothicFont(24));
      dc.SetTextColor(column.fail ? colours.fail : colours.pass);
      dc.TextOut(x0 + 50, y0 + 630, VerdictWord(column));
    }
    // Both flags are sticky. If one column passes and another fails, the total ends with both set,
    // and the colour choice below then tests fail first, so the total is drawn in the fail colour.
    total.pass = total.pass || column.pass;
    total.fail = total.fail || column.fail;
  }
  // The flops are judged for the pair and do not enter the total.
  const core::ColorDiffDataRecord& d = *in.data;
  const float* flop_limits = in.tolerance->EditorValues;
  dc.SelectFont(GothicFont(12));
  const char* const kFlops[2] = {"Dupont Flop :%6.2f %6.2f %6.2f", "Color  Flop :%6.2f %6.2f %6.2f"};
  std::vector<VerdictRow> flops;
  for (int k = 0; k < 2; ++k) {
    const double target = d.FlopValues[k][0], trial = d.FlopValues[k][1];
    // The text shows the target, the trial's change from it and the limit: 10 against 12.5 with a
    // limit of 2 prints 10.00, 2.50 and 2.00.
    flops.push_back({k, Format(kFlops[k], target, trial - target, static_cast<double>(flop_limits[k])),
                     JudgeRow(target - trial, flop_limits[k], RowTest::kMagnitude)});
  }
  // The returned verdict is dropped on purpose, which keeps these rows out of the total. They
  // start 5 units below the column frames, which end at 655.
  DrawVerdictRows(dc, flops, client.left + 14, client.top + 660, 15, colours);
  if (*VerdictWord(total)) {
    dc.SelectFont(GothicFont(32));
    dc.SetTextColor(total.fail ? colours.fail : colours.pass);
    dc.TextOut(client.left + 10, client.top + 690, std::string("TOTAL:") + VerdictWord(total));
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
