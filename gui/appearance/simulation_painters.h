#pragma once
// The pictures of the appearance simulation (dialog 149): the colour image of one layer,
// the value table, the colour-travel strip, the angle plot, the CIELAB diagram with the
// database points, the sparkle map and the history strip. Each paints its own picture
// control from the simulation's tables (core::AppearanceSimulation) and keeps nothing but
// what the diagram records for the mouse (the points' pick rectangles).

#include <span>

#include "core/data/state/appearance_simulation.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::appearance {

using SimState = core::AppearanceSimulationState;

// The diagram's scale steps (index 0 only the lower bound of the first).
inline constexpr double kSimDiagramScaleSteps[15] = {0, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100, 125, 150, 200};

// The diagram's scale index for the largest L* or C* `largest` under SimScaleMode: 0 the
// stored index, 1 the automatic one (stored), 2 the stored one; every index is held to
// 1 .. 14 before the table is read. The automatic index is the first k of 1..13 with
// step[k-1] < largest <= step[k], else 14.
int DiagramScaleIndex(SimState& s, double largest);

// The first point (in order) and angle whose a*b* or L*C* rectangle holds p strictly; -1 none.
int FindDbPointAt(const SimState& s, platform::gfx::Point p, int n);

// `layer` is the display layer's table row; `n` the angle count.
void DrawColorImage(platform::ui::Window picture, const SimState& s, int layer, int n);
// Four noise textures of the sparkle at 15, 45, 75 degrees and the graininess (the process
// generator's draws, a new picture each time), and the flake image with sparkle under the
// dialog's light, before and after.
void DrawParticleImage(platform::ui::Window picture, const SimState& s, int layer);
// The same picture of W x H pixels.
platform::gfx::Image RenderParticleImage(const SimState& s, int layer, int W, int H);
void DrawTotalImage(platform::ui::Window picture, const SimState& s, int layer, int n);
void DrawLabTable(platform::ui::Window picture, const SimState& s, int layer, int n);
void DrawColorTravelStrip(platform::ui::Window picture, const SimState& s, int layer, int instrument_model);
void DrawAnglePlot(platform::ui::Window picture, const SimState& s, int layer, int n);
// `background` the diagram's bitmap, or nullptr when it did not load: the panel is then left
// as it is and no pick rectangle is written.
void DrawLabDiagram(platform::ui::Window picture, SimState& s, int layer, int n,
                    const platform::gfx::Image* background);
void DrawSparkleMap(platform::ui::Window picture, const SimState& s, int layer);
void DrawHistoryStrip(platform::ui::Window picture, SimState& s, int layer, int n);
// The five strips under the colour bars (L*, a*, b*, C*, h): the colour across the strip's
// range with the other coordinates held at the layer's means or the selected angle's values.
void DrawColorScales(platform::ui::Window (&strips)[5], const SimState& s, int layer, int n);

// The table row text of the value table's lower block for geometry j.
std::string LabTableDifferenceRow(const SimState& s, int layer, int j);

}  // namespace gui::appearance
