#pragma once
// What the tolerance editors keep between their handlers. User-interface thread only; each
// editor sets its words afresh when it opens.

#include <cstdint>

namespace core {

// The colour-difference type whose lamp the tolerance editor lights (0..4, DeltaEFormula codes).
extern std::int32_t DisplayedDeltaEType;
// The extended editor's "DE Setting" (0..8), stored into the record on OK.
extern std::int32_t DeltaESettingCode;
// The geometry index the extended editor shows (0 .. GeometryCount - 1).
extern std::int32_t ToleranceChartGeometry;
// The extended editor's chart: page (0 Tolerance, 1 DE, 2 DE(Ratio), 3 Simulation, 4 Option),
// plane (0 a*-b*, 1 L*-C*), the STD and CMP formulas (DeltaEFormula 0..6), the charts'
// weighting factors kL, kC, kH and the aspecular angle, section value and flop exponent.
extern std::int32_t ToleranceChartPage;
extern std::int32_t ToleranceChartPlane;
extern std::int32_t ToleranceChartFormula[2];
extern float ToleranceWeightFactors[3];
extern float ToleranceChartValues[3];
// The S term the Simulation page shows (0 SL, 1 SC, 2 SH, 3 S Total) and whether the target
// is marked (1).
extern std::int32_t ToleranceChartFlags[2];
// Kept from one opening to the next: the Option page's chart (0..3, buttons A to D), the
// judge mode of its chart B (0..4) and the axis scale (0 Linear, 1 Log).
extern std::int32_t ToleranceOptionChart;
extern std::int32_t ToleranceOptionJudgeMode;
extern std::int32_t ToleranceScaleLog;

}  // namespace core
