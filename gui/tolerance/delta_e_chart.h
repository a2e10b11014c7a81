#pragma once
// The grids of the extended tolerance editor's pages "DE" and "DE(Ratio)": two colour-
// difference formulas evaluated at 41 x 41 samples around the standard, 0.25 units apart, in
// the a*-b* plane at the standard's L* or in the L*-C* plane at its hue.

#include "core/colour/colour_types.h"
#include "gui/graphs/surface_map.h"

namespace gui::tolerance {

inline constexpr int kPageDeltaE = 1, kPageDeltaERatio = 2, kPageSimulation = 3, kPageOption = 4;
// The Option page's charts A to D.
inline constexpr int kOptionVisualData = 0, kOptionSparkleJudge = 1, kOptionTexture = 2;

struct DeltaEChartInput {
  int plane = 0;  // 0 a*-b*, 1 L*-C*
  int page = kPageDeltaE;
  int std_formula = 0, cmp_formula = 1;              // DeltaEFormula codes 0..6
  double gamma = 45;                                 // aspecular angle handed to the formulas
  core::ColourTriple standard{};                     // at the geometry shown
  const core::ColourTriple* per_geometry = nullptr;  // Audi 2000: the standard at every geometry
  int geometry_count = 1;
};

// Page DE: 0.2 x each difference. Page DE(Ratio): log10(CMP / STD) + 1 into `cmp`, 0 where
// either difference is 0, the centre from its neighbours; Audi 2000 judges rather than
// measures, so it has no ratio: false and zero grids.
bool ComputeDeltaEChartGrids(const DeltaEChartInput& in, graphs::SurfaceGrid& cmp, graphs::SurfaceGrid& std_grid);

// The whole chart of the page: grids, texts and labels for graphs::DrawSurfaceMapChart.
struct DeltaEChartTexts {
  float weight_factors[3] = {1, 1, 1};
  float chart_values[3] = {45, 50, 0};
};
graphs::SurfaceMapChart DeltaEChart(const DeltaEChartInput& in, const graphs::SurfaceGrid& cmp,
                                    const graphs::SurfaceGrid* std_grid, const DeltaEChartTexts& texts);

}  // namespace gui::tolerance
