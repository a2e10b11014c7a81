#pragma once
// The correction risk of a formula: one colorant at a time half a percent of the formula total
// too much and too little, each deviation's colour against the target, and per geometry and
// CIELAB difference plane a 50 x 50 map of the deviations' risk values spread by inverse
// distance. Reads core::RiskFormula and the current work; writes core::RiskDifferences,
// core::RiskMaps, core::RiskScale and core::RiskTrialShown. User-interface thread.

#include <cstdint>

namespace engine {

inline constexpr int kRiskScaleSteps = 15;
extern const double RiskScaleSeries[kRiskScaleSteps];

// The smallest half-width of the series strictly above `m`; 50 from 50 on.
double RiskScaleFor(double m);

// The colour of a map level: blue, cyan, green, yellow, red, magenta, then grey from 70.
struct RiskRgb {
  std::uint8_t r, g, b;
};
RiskRgb RiskLevelColour(double level);

// The risk value of a deviation point: overweight (a + step) / a - 1, 10 for an amount 0;
// underweight always 0.005.
double OverweightRisk(double amount, double step);

// The computation when the dialog opens. Without a measured trial before the current step no
// trial difference is kept (RiskTrialShown false) and the scale comes from the prediction
// alone; without any used colorant the maps stay 0. Slot coat types, which the grouped
// prediction does not handle, show zero differences.
void ComputeRisk();

}  // namespace engine
