#pragma once
// The verdict tables of the colour-difference views: columns of text rows, each row either
// plain or tested against a limit, coloured by its verdict, with the column's verdict and an
// overall verdict drawn from the columns. A limit of exactly 0 is not set and judges nothing;
// a value that is not a number fails a set limit.

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace gui::colordiff {

enum class RowTest {
  kNone,       // shown, not judged
  kMagnitude,  // |value| <= limit
  kOdr,        // |100 - value| <= limit
  kAtMost,     // value <= limit, with its sign (the DOD)
};

enum class RowVerdict { kNeutral, kPass, kFail };

// The verdict of one value against its limit.
RowVerdict JudgeRow(double value, double limit, RowTest test);

// The density verdict of a sample: ODR (percent) within 100 +- its limit, both bounds
// passing, and DOD at most its limit, compared in single precision as the tables hold them.
// Neutral when neither limit is set; a value that is not a number fails a set limit.
RowVerdict JudgeDensity(float odr, float dod, float odr_limit, float dod_limit);

struct VerdictRow {
  int line = 0;  // y = line_height * line + top
  std::string text;
  RowVerdict verdict = RowVerdict::kNeutral;
};

struct VerdictColours {
  platform::gfx::Color neutral = platform::gfx::RGB(150, 150, 200);
  platform::gfx::Color pass = platform::gfx::RGB(50, 250, 250);
  platform::gfx::Color fail = platform::gfx::RGB(250, 50, 50);
};

// The column flags: some row passed, some row failed.
struct ColumnVerdict {
  bool pass = false, fail = false;
  void Add(RowVerdict v) {
    pass = pass || v == RowVerdict::kPass;
    fail = fail || v == RowVerdict::kFail;
  }
};

// Draws the rows at (x, top + line_height * line) in the canvas's current font and mapping.
ColumnVerdict DrawVerdictRows(platform::gfx::Canvas& dc, const std::vector<VerdictRow>& rows, int x, int top,
                              int line_height, const VerdictColours& colours = {});

// "FAIL" when any failed, else "PASS" when any passed, else nothing (empty).
const char* VerdictWord(const ColumnVerdict& v);

// The x of the overall verdict line: 500 pixels left of the last column drawn, under the first
// columns of a full table, but never left of the picture's edge (`left` + 10). With fewer than
// five columns the line would begin off the picture, and the verdict of the table would not show.
int TotalVerdictX(int left, int last_column_x);

}  // namespace gui::colordiff
