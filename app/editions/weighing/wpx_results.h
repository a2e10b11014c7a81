#pragma once
// What the weighing edition does with a finished calculation, apart from storing it: a solid
// formulation's outputs are completed as solid formulas (the balance colorant takes what the
// absorption colorants leave of 100 %, then the paint system's reduction and its base
// additive), and a solid formulation whose best objective stays above 1.2 gets one second pass.

#include <cstdint>

#include "app/mainwindow/calc_preparation.h"
#include "core/data/work_tables.h"

namespace app {

inline constexpr double kWpxSecondPassLevel = 1.2;

// The work's balance colorant: the first flop-control colorant it must use (selection state
// 2), else the default flop-control colorant the primary data mark (StdTiO2Index, -1 for none).
int WpxBalanceColorant(const core::WorkRecord& w);

// The double-coat solid variant of a weighing work's coat variant.
inline constexpr int kWpxDoubleCoatSolid = 2;

struct WpxSolidRules {
  int paint_system = 0;  // CurrentPaintSystem
  int coat_variant = 0;  // 0 solid, 1 mono-coat solid, 2 double-coat solid
  int balance = -1;      // the colorant an empty first flop-control slot receives
};

// The paint system's reduction of a solid formula: paint system 1 with the double-coat variant
// x 0.9 plus additive 6 at 10.0, paint system 3 x 0.84 plus additive 3 at 16.0, none otherwise.
SolidReduction WpxSolidReduction(int paint_system, int coat_variant);

// Completes outputs 0, 1, ... of `outputs` up to the first empty one (no prediction): coat type
// 3, the first flop-control slot at 100 - the absorption amounts (summed up to the first empty
// slot), then the seven amounts reduced by WpxSolidReduction. The number completed.
int WpxCompleteSolidOutputs(core::OutputRecord (&outputs)[core::kOutputCount], const WpxSolidRules& rules);

// The colorants of a solid formulation started from the picture, by the usage codes of the
// primary data at the position of the CCM line (0 "SOLID CCM", 1 "HG WHITE CCM") and the
// work's solid variant: the work's selection and the substitute tables are cleared, then
// absorption colorants coded "1" (and "2" in the second pass) may be used and those coded "3"
// must be; exactly one flop-control colorant coded "1" or "3" must be used, otherwise the
// default `balance` is. Three absorption colorants a formula and no database check; the
// caller stores the work. False, with nothing marked, for a variant outside 0 to 2: nothing is formulated.
bool WpxMarkSolidColorants(int work, int line, int second_pass, int paint_system, int balance);

// The second-pass rule: true, with `second_pass` set to 1, when `best_objective` is above 1.2
// and no second pass has run yet.
bool WpxSecondPassDue(double best_objective, std::int32_t& second_pass);

}  // namespace app
