#pragma once
// The pixels of both sample images in CIELAB: mode 17 every pixel as a point in an L*a*b* box
// with its projections on the floor and two walls, mode 20 a relief of one channel of one
// image over its top-left 50 x 50 pixels, mode 18 the L*, a* and b* histograms of both.
// All draw nothing but black unless both images are in the comparison record.

#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::colordiff {

// Modes 17 and 20 into `picture` (its whole size); the points of mode 17 are written straight
// into the picture's pixels after the frame. `variant`: the channel of mode 20; `image`: 0
// target, 1 trial.
void PaintPixel3DDistribution(platform::gfx::Image& picture, int mode, const core::ColorDiffDataRecord& data,
                              int variant, int image);

void PaintPixelLabHistograms(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                             const core::ColorDiffDataRecord& data);

}  // namespace gui::colordiff
