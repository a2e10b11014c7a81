#pragma once
// The CIECAM02 table of a comparison: per shown geometry the inputs, the white, the appearance
// correlates, their Cartesian forms and the viewing conditions, standard then sample.

#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// The adapting luminance the viewer's CIECAM02 views use.
inline constexpr double kViewerAdaptingLuminance = 93.26;

struct Ciecam02TableInput {
  const core::ColorDiffDataRecord* data = nullptr;
  const float* angles = nullptr;
  int geometry_count = 0;
  int first_shown = 0;
};

void PaintCiecam02Table(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const Ciecam02TableInput& input);

}  // namespace gui::colordiff
