#pragma once
// The reflectance maps of a comparison over wavelength (across) and five shown geometries
// (down, evenly spaced): the sample's reflectance against the standard's highest value, and
// the difference sample minus standard, each with its colour bar.

#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

struct ReflectanceContourInput {
  const core::ColorDiffDataRecord* data = nullptr;
  const float* angles = nullptr;
  int geometry_count = 0;
  int first_shown = 0;
  int instrument_band_count = 31;
};

// The standard's highest reflectance in percent, 1 when it is 0.
double ContourNormal(const ReflectanceContourInput& input);

// Paints both maps over `client`; clears it first only when `clear`.
void PaintReflectanceContour(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                             const ReflectanceContourInput& input, bool clear);

}  // namespace gui::colordiff
