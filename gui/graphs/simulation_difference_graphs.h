#pragma once
// The manual simulation's difference pictures: the colour- and texture-difference graphs of
// its graph frame and the difference column with its appearance panels. Standard and sample
// are chosen by the caller (the target against the prediction over the shown background, or
// the prediction over white against the one over black); the painters only compare and draw.

#include <array>
#include <cstdint>

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::graphs {

struct SimulationComparisonInput {
  const core::AngleSpectra* standard = nullptr;
  const core::AngleSpectra* sample = nullptr;
  int geometries = 0;  // of the instrument, at most 10
  int first_geometry = 0;
  int illuminant = core::kIlluminantCurrent;
  int observer = core::kObserverCurrent;
  int formula = 0;  // the work's colour-difference formula
};

struct GeometryComparison {
  core::ColourTriple standard{}, sample{};
  double de = 0.0, de_ab = 0.0;
};

struct SimulationComparison {
  std::array<GeometryComparison, 10> rows{};
  int count = 0;
  bool has_data = false;  // both lightnesses at the first geometry measured
  double flop_standard = 0.0, flop_sample = 0.0;
};
SimulationComparison CompareSimulation(const SimulationComparisonInput& in);

// The graphs' common full scale for largest magnitude m: the step above m in 0, 1, 2, 3, 4,
// 5, 8, 10, ... 100 (a value on a step keeps it); 100 for 0 and beyond the list.
double SimulationDifferenceScale(double m);

struct ColourDifferenceGraphInput {
  SimulationComparisonInput compare;
  const std::int32_t* shown = nullptr;  // per geometry: 0 shows field and grid only; null shows all
  double target_gloss = 0.0;            // 0: the target has no gloss
  double start_gloss = 0.0;             // of the formula the simulation started from
  int delta_e_variant = 0;
  int font_region = 0;
};
// Answers the scale drawn.
double PaintColourDifferenceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client,
                                  const ColourDifferenceGraphInput& in);

struct TextureDifferenceGraphInput {
  core::TextureValues standard{}, sample{};
  int instrument_model = 0;  // 41 and 42 measure no 75-degree texture
  int delta_e_variant = 0;
  int font_region = 0;
  double target_gloss = 0.0;
  double predicted_gloss = 0.0;
};
// Sample minus standard of the ten values (the last four 0 on instruments 41 and 42).
std::array<double, 10> TextureDifferences(const TextureDifferenceGraphInput& in);
double PaintTextureDifferenceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client,
                                   const TextureDifferenceGraphInput& in);

struct AppearanceColumnInput {
  SimulationComparisonInput compare;  // in the work's own illuminant and observer
  bool clear = false;                 // a full repaint clears the frame first
  int bands = 31;
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* on_measured = nullptr;
  const core::AngleSpectra* on_white = nullptr;
  const core::AngleSpectra* on_black = nullptr;
  const core::AngleSpectra* substrate = nullptr;  // the measured one
  const core::AngleSpectra* substrate_a = nullptr;
  const core::AngleSpectra* substrate_b = nullptr;
  const core::AngleSpectra* black_panel = nullptr;  // the calibration's black substrate
  const core::AngleSpectra* edge = nullptr;         // beside the prediction on the measured substrate
};
void PaintAppearanceColumn(platform::ui::Window frame, const AppearanceColumnInput& in);

}  // namespace gui::graphs
