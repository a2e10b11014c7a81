#pragma once
// The trend viewer's metamerism views: per page column (a geometry in angle mode, a set in
// set mode) the standard and the compared row under the five illuminants A, C, D65, F6 and
// F10, one block for the 2 degree and one for the 10 degree observer. Mode H (9) shows their
// flake images and flat colours, mode I (11) the differences as traces, mode J (12) the
// values. They draw onto any canvas, so the screen and the paper can share them.

#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// One illuminant's differences of a column, compared minus standard.
struct IlluminantDifference {
  double dl = 0, da = 0, db = 0, dc = 0, dh = 0, de = 0;
};
// Observer 0 is the 2 degree, 1 the 10 degree table; illuminant 0..4 is A, C, D65, F6, F10.
IlluminantDifference TrendIlluminantDifference(const core::TrendDataSetRecord& t, int standard, int sample,
                                               int observer, int illuminant);

// How many page columns of mode 9, 11 or 12 an area `width` pixels wide holds.
int TrendMetamerismColumns(int mode, int width);

// Draws mode 9, 11 or 12 from page column `column_top`; answers the page columns that fit.
int PaintTrendMetamerism(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                         const core::TrendDataSetRecord& t, int column_top);

}  // namespace gui::colordiff
