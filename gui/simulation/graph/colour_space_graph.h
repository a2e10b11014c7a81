#pragma once
// The colour-space graph of both graph simulations: the simulated colour of five geometries as
// points in the ΔL*/Δa*/Δb* space around the target, seen through the shared 3D view, with
// the gridded coordinate planes, the axis arrows, the plot styles and the control range.
// "Single DE" draws one graph with the difference tables below it; "Multi DE" five small
// graphs with their labels, PASS or FAIL and, with "Limit", the target's hue plane and its
// tolerance bodies.

#include <cstdint>

#include "core/data/records/tolerance_record.h"
#include "core/data/spectra.h"
#include "core/data/state/graph_simulation_state.h"
#include "platform/gfx/canvas.h"

namespace gui::simulation {

struct ColourSpaceGraphInput {
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* sample = nullptr;
  int geometries = 0;                         // of the instrument; every one sets the scale
  int first_geometry = 0;                     // the first of the five shown
  bool multi = false;                         // "Multi DE"
  std::int32_t plot[6] = {1, 1, 1, 1, 1, 1};  // "Number", "Dot", "Flame", "Line", "Connect", "Limit"
  int illuminant = 0, observer = 0;
  int delta_e_formula = 0;
  const core::ToleranceRecord* tolerance = nullptr;  // the limits of the bodies
  bool solid = false;                                // the Munsell line
  const float* target_texture = nullptr;             // ten values each
  const float* sample_texture = nullptr;
  float target_gloss = 0, sample_gloss = 0;
  bool edition_texture = false;  // the DT line
  const core::ControlRangeSet* range = nullptr;
  const std::int16_t* labels = nullptr;  // the angle label of each geometry
  // The appearance simulation's graph: every angle in one Single DE graph with a smaller dot,
  // fixed angle names, four value rows in Multi DE, and no tables (its panels show the values).
  bool appearance = false;
};

// The ΔE*ab largest over the geometries, and the scale it gives.
double LargestDeltaEab(const ColourSpaceGraphInput& in);

void PaintColourSpaceGraph(platform::gfx::Canvas& dc, platform::gfx::Size size, const ColourSpaceGraphInput& in);

// The angle labels of the working geometries: -(illumination + detection elevation).
void GeometryAngleLabels(std::int16_t (&labels)[10]);

// The graph of a simulation of the current work: its target, tolerances, texture and gloss
// against the simulated spectra, texture and gloss, with the control range.
struct SimulatedColour {
  const core::AngleSpectra* spectra = nullptr;
  const float* texture = nullptr;
  float gloss = 0;
  int coat_type = 0;
};
void PaintWorkColourSpaceGraph(platform::gfx::Canvas& dc, platform::gfx::Size size, const SimulatedColour& sample,
                               bool multi, int first_geometry, const std::int32_t (&plot)[6], bool appearance = false);

}  // namespace gui::simulation
