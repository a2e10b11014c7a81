#include "gui/colordiff/common/verdict_table.h"

#include <cmath>

namespace gui::colordiff {

RowVerdict JudgeRow(double value, double limit, RowTest test) {
  if (test == RowTest::kNone || limit == 0) return RowVerdict::kNeutral;
  const double v = test == RowTest::kOdr ? std::fabs(100.0 - value) : std::fabs(value);
  return v <= limit ? RowVerdict::kPass : RowVerdict::kFail;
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

}  // namespace gui::colordiff
