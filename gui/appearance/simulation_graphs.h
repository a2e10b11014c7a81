#pragma once
// The 3D pictures of the appearance simulation (dialog 149): the L*a*b* graph of the standard
// and the simulated colour at every geometry in a CIELAB box, and the reflection and
// topography surfaces of the external appearance measurement (512 x 512 grids) with their
// magnification, pan and height gain. Each is composed off-screen and copied at once.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/data/state/appearance_simulation.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::appearance {

// The graph's scale steps (index 0 only the lower bound of the first).
inline constexpr double kSimLabScaleSteps[16] = {0, 1, 2.5, 5, 7.5, 10, 15, 20, 25, 40, 50, 75, 100, 125, 150, 200};
// The scale index for the largest magnitude m: modes 0 and 1 the first k of 0..14 with
// step[k] <= m <= step[k + 1] (k + 1, else 15), stored; mode 2 the stored index held to 1..15.
int LabGraphScaleIndex(core::AppearanceSimulationState& s, double m);

// One series of CIELAB points: each with a ray from the origin, a ring and its label (where it
// has one), chained to the next point except after `chain_break`.
struct CielabSeries {
  std::vector<std::array<double, 3>> lab;  // L*, a*, b*
  std::vector<std::string> labels;
  platform::gfx::Color ray, link, ring, label;
  int chain_break = -1;
};
// The CIELAB box of full scale S (a*, b* +-S across, L* 0..S up) with its grid, frame and
// arrows, the title "SCALE:" and the series in order.
void PaintCielabBox(platform::gfx::Canvas& dc, platform::gfx::Rect client, double S,
                    std::span<const CielabSeries> series);

// `layer` the display layer's table row; `n` the angle count.
void PaintLabGraph(platform::gfx::Canvas& dc, platform::gfx::Rect client, core::AppearanceSimulationState& s, int layer,
                   int n);
// Kind 0 the reflection grid (DaBBuffer), 1 the topography grid (DaCBuffer).
void PaintSurface3D(platform::gfx::Canvas& dc, platform::gfx::Rect client, const core::AppearanceSimulationState& s,
                    int kind);

void DrawLabGraph(platform::ui::Window picture, core::AppearanceSimulationState& s, int layer, int n);
void DrawSurface3D(platform::ui::Window picture, const core::AppearanceSimulationState& s, int kind);

}  // namespace gui::appearance
