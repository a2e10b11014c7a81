#pragma once
// The extended tolerance editor's page "Simulation": how large one colour-difference
// formula's weighting term is against another's, times the chart's weighting factors, over
// a 41 x 41 grid of a colour plane (a*-b* at a lightness, or L*-C* at a hue), as a surface,
// a colour map and a reference picture of the compared formula, with the target's own
// colours marked.

#include <string>

#include "core/colour/colour_types.h"
#include "gui/graphs/surface_map.h"
#include "platform/gfx/image.h"

namespace gui::tolerance {

struct SimulationChartInput {
  int plane = 0;                 // 0 a*-b*, 1 L*-C*
  int ref_formula = 0;           // S: DeltaEFormula code 0..6
  int cmp_formula = 1;           // C
  int term = 0;                  // 0 SL, 1 SC, 2 SH, 3 S Total
  bool log_scale = false;        // log10(C/S) + 1, else 0.4 C/S (0.1 for S Total)
  float weights[3] = {1, 1, 1};  // kL, kC, kH
  float gamma = 45, section = 50, flop = 0;
  const core::ColourTriple* target_lab = nullptr;  // per geometry
  int geometry_count = 0;
};

// The chart value of a compared and a reference weighting term (SL, SC, SH).
double SimulationValue(const SimulationChartInput& in, const core::ColourTriple& cmp, const core::ColourTriple& ref);

// grid[row][column]: rows b* (or C*), columns a* (or L*); target_values: the value at
// each geometry's target colour.
void ComputeSimulationGrid(const SimulationChartInput& in, graphs::SurfaceGrid& grid, double target_values[10]);

// The chart for view 0..3 (buttons A to D); `picture` is shown by views 1 to 3.
graphs::SurfaceMapChart SimulationChart(const SimulationChartInput& in, const graphs::SurfaceGrid& grid,
                                        const double target_values[10], int view, bool mark_target,
                                        const platform::gfx::Image* picture);

// The reference picture of a compared formula and term: "A1.bmp" to "F4.bmp" in the
// information folder's "Graph"; empty for the custom formula.
std::string SimulationPicturePath(int cmp_formula, int term);

}  // namespace gui::tolerance
