/*
 * Judges values against limits and draws the judged rows of a column, gathering their verdicts on
 * the way. The caller fills each row's verdict beforehand, because drawing only reads it for the
 * colour and the column flags.
 */
#include "gui/colordiff/common/verdict_table.h"

#include <algorithm>
#include <cmath>

namespace gui::colordiff {

RowVerdict JudgeRow(double value, double limit, RowTest test) {
  if (test == RowTest::kNone || limit == 0) return RowVerdict::kNeutral;
  // With limit 5, a value of 97 passes as kOdr (distance 3), and -8 passes as kAtMost but fails as
  // kMagnitude.
  const double v = test == RowTest::kOdr      ? std::fabs(100.0 - value)
                   : test == RowTest::kAtMost ? value
                                              : std::fabs(value);
  return v <= limit ? RowVerdict::kPass : RowVerdict::kFail;
}

RowVerdict JudgeDensity(float odr, float dod, float odr_limit, float dod_limit) {
  if (odr_limit == 0 && dod_limit == 0) return RowVerdict::kNeutral;
  // An unset limit counts as inside, so the other one decides alone.
  const bool odr_inside = odr_limit == 0 || (odr >= 100.0f - odr_limit && odr <= 100.0f + odr_limit);
  const bool dod_inside = dod_limit == 0 || dod <= dod_limit;
  return odr_inside && dod_inside ? RowVerdict::kPass : RowVerdict::kFail;
}

ColumnVerdict DrawVerdictRows(platform::gfx::Canvas& dc, const std::vector<VerdictRow>& rows, int x, int top,
                              int line_height, const VerdictColours& colours) {
  ColumnVerdict column;
  for (const VerdictRow& row : rows) {
    column.Add(row.verdict);
    dc.SetTextColor(row.verdict == RowVerdict::kPass   ? colours.pass
                    : row.verdict == RowVerdict::kFail ? colours.fail
                                                       : colours.neutral);
    dc.TextOut(x, top + line_height * row.line, row.text);
  }
  return column;
}

const char* VerdictWord(const ColumnVerdict& v) { return v.fail ? "FAIL" : v.pass ? "PASS" : ""; }

// With left 0, a last column at 900 gives 400, and one at 300 gives 10.
int TotalVerdictX(int left, int last_column_x) { return std::max(left + 10, last_column_x - 500); }

}  // namespace gui::colordiff
