#include "app/editions/weighing/wpx_results.h"

#include "database/store/trial_fields.h"

namespace app {

int WpxBalanceColorant(const core::WorkRecord& w, int fallback) {
  constexpr int kFlopLower = 3;  // SelectionStates row of the first layer's flop control
  for (int i = 0; i < 100; ++i)
    if (w.SelectionStates[kFlopLower][i] == 2) return i;
  return fallback;
}

int WpxCompleteSolidOutputs(core::OutputRecord (&outputs)[core::kOutputCount], const WpxSolidRules& rules) {
  int n = 0;
  for (; n < core::kOutputCount && outputs[n].PredictedSpectra[0][0] != 0.0; ++n) {
    core::OutputRecord& o = outputs[n];
    database::OutputCoatType(o) = 3;
    double s = 0.0;
    for (int i = 0; i < 6 && o.Formula.Ids[i] != -1; ++i) s += o.Formula.Amounts[i];
    double& flop = o.Formula.Amounts[core::kFlopSlot0];
    if (o.Formula.Ids[core::kFlopSlot0] == -1) o.Formula.Ids[core::kFlopSlot0] = rules.balance;
    flop = 100.0 - s;
    double factor = 1.0;
    int additive = -1;
    float additive_amount = 0.0f;
    if (rules.paint_system == 1 && rules.coat_variant == 2) {
      factor = 0.9;
      additive = 6;
      additive_amount = 10.0f;
    } else if (rules.paint_system == 3) {
      factor = 0.84;
      additive = 3;
      additive_amount = 16.0f;
    }
    if (additive < 0) continue;
    for (int i = 0; i < 6; ++i) o.Formula.Amounts[i] *= factor;
    flop *= factor;
    o.ExtraIds[0] = static_cast<std::int16_t>(additive);
    o.ExtraAmounts[0] = additive_amount;
  }
  return n;
}

bool WpxSecondPassDue(double best_objective, std::int32_t& second_pass) {
  if (!(best_objective > kWpxSecondPassLevel) || second_pass != 0) return false;
  second_pass = 1;
  return true;
}

}  // namespace app
