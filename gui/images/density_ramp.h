#pragma once
// The colour ramps of the density views: black through blue, cyan, green, yellow, red and
// magenta to white in bands of 10. The views differ only in how a component moves inside a
// band, which the step table gives.

#include "platform/gfx/types.h"

namespace gui::images {

enum class RampSteps {
  kSmooth,  // 255 · t / 10, truncated (the sample image's and Munsell viewer's maps)
  kSixteen  // trunc(t · 16 / 10) · 16, 256 read as 255 (the topography viewer's pages)
};

// The colour of level v >= 0 (70 and above white); a level below 0 or not a number is black.
platform::gfx::Color DensityColourRamp(double v, RampSteps steps = RampSteps::kSmooth);

}  // namespace gui::images
