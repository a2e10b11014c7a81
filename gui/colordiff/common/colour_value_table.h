#pragma once
// The colour value table of a comparison: five geometries side by side, each column with the
// differences by every formula and per component judged against the limits, the ODR and DOD,
// the colour values of both samples and the metamerism index, then the flop comparisons and
// the overall verdict.

#include "core/data/records/tolerance_record.h"
#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

struct ColourValueInput {
  const core::ColorDiffDataRecord* data = nullptr;
  const core::ToleranceRecord* tolerance = nullptr;
  const float* angles = nullptr;  // aspecular angle per geometry
  int geometry_count = 0;
  int first_shown = 0;
  int observer = 99;  // for the metamerism index
};

// Paints the table onto `dc` over `client` (cleared to black), one unit per pixel.
void PaintColourValueTable(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const ColourValueInput& input);

}  // namespace gui::colordiff
