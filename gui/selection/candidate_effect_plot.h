#pragma once
// The correction detail selection's candidate effect plot: the trial and the paths of the
// marked colorants in CIELAB difference space about the target, under the shared 3D view,
// with the Number, Dot, Flame, Line, Connect and Limit marks (ColorDiffToggles 1..6) and the
// trial's differences at the five geometries as text rows.

#include <cstdint>

#include "platform/gfx/canvas.h"

namespace gui::selection {

struct CandidateEffectPlotInput {
  int work = 0;
  const std::int32_t (*states)[100] = nullptr;  // [category][colorant] of the lower coat
  int shown_category = 0;                       // the others' marked paths in dark grey
  const std::int32_t* angle_flags = nullptr;    // five flags, 15 to 110 degrees
  int shown_angle_count = 0;                    // Limit draws only while exactly one is shown
};

// The scale: in automatic mode (ColorDiffAutoScale 1) the first step of ColorDiffScaleSteps at
// or above the largest DE of every geometry, which is stored into ColorDiffScaleIndex; else the
// stored step, a step of 0 read as 1.
double CandidateEffectScale(double largest_de);

// Draws the plot on black into `client` of `dc`.
void DrawCandidateEffectPlot(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                             const CandidateEffectPlotInput& input);

}  // namespace gui::selection
