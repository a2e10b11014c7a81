#pragma once
// The rendered panels of a comparison that take their colour from the spectra: mode 7 a
// curved panel of each sample with the texture of its sample image, mode 9 the appearance of
// both under five illuminants and two observers, mode 10 the same with the images' texture;
// modes 9 and 10 end with the metamerism indices of the shown geometries.

#include <array>

#include "core/data/state/colour_diff_state.h"
#include "gui/colordiff/common/metamerism_views.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// The angle profile: the degree-6 polynomial in t (0..1) through seven nodes t_k = k / 6 with
// the values of geometries 4, 3, 2, 1, 0, 1, 2 (the highlight at t = 4/6); coefficients
// highest power first.
std::array<double, 7> AngleProfile(const double (&per_geometry)[5]);
double AngleProfileAt(const std::array<double, 7>& c, double t);

void PaintTotalImage(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                     const core::ColorDiffDataRecord& data);
// Mode 9 or 10.
void PaintImageMetamerism(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                          const MetamerismInput& input);

}  // namespace gui::colordiff
