/*
 * Totals and scales the amounts of one paint layer by handing small lambdas to the header's entry
 * walks, which pass over unused entries.
 */
#include "engine/recipe/layer_plan.h"

namespace engine {

StepFormula::StepFormula() {
  // The walks treat every id but -1 as used, so ids left at 0 would count.
  for (int i = 0; i < core::kGroupedSlots; ++i) grouped.Ids[i] = -1;
  for (int i = 0; i < core::kSlotCount; ++i) slots.Ids[i] = -1;
  for (auto& id : additive_ids) id = -1;
}

double LayerPlan::ColorantTotal(const StepFormula& formula, int layer) const {
  double total = 0;
  ForEachColorant(formula, layer, [&](const double& a) { total += a; });
  return total;
}

double LayerPlan::AdditiveTotal(const StepFormula& formula, int layer) const {
  double total = 0;
  ForEachAdditive(formula, layer, [&](const float& a) { total += a; });
  return total;
}

void LayerPlan::ScaleColorants(StepFormula& formula, int layer, double factor) const {
  ForEachColorant(formula, layer, [&](double& a) { a *= factor; });
}

}  // namespace engine
