#pragma once
// The sparkle and graininess values of standard and sample at 15, 45 and 75 degrees: S_a
// against S_i over a colour map, the S_G and G scales beside it, a marker per sample and
// angle and a connector from each standard marker to the sample's.

#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// The full scale of a group whose largest value is m: 100 for 0, else the first step of
// 0.1 .. 8,000,000 (1, 1.5, 2, 3, 5, 8 per decade) at or above m; 8,000,000 above the table.
double ImageGraphScale(double m);

// `target`, `trial`: TextureValues records.
void PaintImageGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const float* target,
                     const float* trial);

}  // namespace gui::colordiff
