#pragma once
// The comparison as pictures: mode 5 the rendered appearance of both samples from their
// spectra, mode 6 the two sample images (colour, brightness or gradient sign changes by the
// view variant) with each image's particle chart.

#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// Whether both sample images are in the comparison record (the image modes need them).
bool ImagesComplete(const core::ColorDiffDataRecord& data);

void PaintColourImage(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                      const core::ColorDiffDataRecord& data, int geometry_count);
// Draws nothing but black unless both images are present.
void PaintPixelImage(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                     const core::ColorDiffDataRecord& data, int variant);

}  // namespace gui::colordiff
