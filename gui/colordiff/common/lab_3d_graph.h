#pragma once
// Standard and sample in CIELAB space, one point per geometry, inside a frame of the L*, a*
// and b* axes under the shared 3D view (x = b*, y = a*, z = L*, a value v at v * 2000 / S):
// lines from the origin, joins in geometry order, dots and the geometries' angles.

#include <array>

#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// The steps of the L*a*b* graph's scale; entry 0 is only the lower bound of the search.
inline constexpr std::array<double, 16> kLab3DScaleSteps = {0,  1,  2.5, 5,  7.5, 10,  15,  20,
                                                            25, 40, 50,  75, 100, 125, 150, 200};

struct Lab3DInput {
  const double (*target)[5] = nullptr;
  const double (*trial)[5] = nullptr;
  int geometry_count = 0;
  const int* toggles = nullptr;  // ColorDiffToggles
  double scale = 1;              // S
};

// The largest |L*|, |a*| or |b*| of both samples over the geometries.
double LabExtent(const Lab3DInput& input);

void PaintLab3DGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const Lab3DInput& input);

}  // namespace gui::colordiff
