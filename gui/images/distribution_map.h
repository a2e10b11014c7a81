#pragma once
// The flat density maps of the last analysed sample image: one pair histogram of the
// captured-image tables as square-root counts, smoothed over 5 x 5 sub-cells and coloured by
// the density ramp, with frame, grid, centre lines and the colour bar. The image viewer and
// the Munsell viewer show the same six maps.

#include "platform/gfx/canvas.h"

namespace gui::images {

// kind: 1 L* x a*, 2 L* x b*, 3 a* x b*, 5 R x G, 6 R x B, 7 G x B; another kind draws the
// frame only. Draws into `client` of `dc` (device units) with its own mapping.
void PaintDistributionMap(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int kind);

}  // namespace gui::images
