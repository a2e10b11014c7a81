/*
 * Supplies the layered amount searches with colorant limits, start amounts, a target and a score.
 * Each table lookup by colorant id is guarded by ValidColorant, so an empty id of -1 gives a
 * neutral value instead of an access outside the table. ScoreGroupedSlots views one array of 15
 * slots as four colorant groups and hands them to the shared layered score.
 */
#include "engine/optimise/layered_search_support.h"

#include <algorithm>

#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/flop_control_factor.h"

namespace engine {

double MaximumLimitOf(int category, int id) { return ValidColorant(id) ? core::MaximumAmountTable[category][id] : 0.0; }

double MinimumLimitOf(int category, int id) { return ValidColorant(id) ? core::MinimumAmountTable[category][id] : 0.0; }

// The neutral value is 1 because this is a factor; a stored ratio of 80 gives 0.8.
double ContentsFactorOf(int category, int id) {
  const double ratio = ValidColorant(id) ? core::ContentsRatioTable[category][id] : 0.0;
  return ratio != 0 ? ratio / 100 : 1.0;
}

int FlopKindOf(int id) { return ValidColorant(id) ? core::FfLayerRole[id] : 0; }

double AbsorptionLevelMaximum(int id) {
  if (!ValidColorant(id)) return 0;
  if (core::ClLevelConc[id][2] != 0) return 4 * core::ClLevelConc[id][2];
  return 4 * core::ClLevelConc[id][1];
}

// Any category other than metallic reads the second effect table, so pass just metallic or pearl.
double EffectLevelMaximum(int category, int id) {
  if (!ValidColorant(id)) return 0;
  return 1.2 * core::EffectTables[category == core::kMetallic ? 0 : 1].LevelConc[id][2];
}

double FlopStepMaximum(int id) {
  if (!ValidColorant(id)) return 0;
  return *std::max_element(std::begin(core::FfStepConc[id]), std::end(core::FfStepConc[id]));
}

double EffectVariantLevel(int category, int id) {
  if (!ValidColorant(id)) return 0;
  return core::EffectTables[category == core::kMetallic ? 0 : 1].StepConc[id][2];
}

double FlopAdjusterStart(const double c[7], const double f[7], double target) {
  if (target > f[0]) return c[0];
  if (target < f[6]) return c[6];
  for (int k = 0; k < 6; ++k)
    if (f[k + 1] <= target && target <= f[k]) return (c[k] + c[k + 1]) / 2;
  return 0;
}

double FlopAdjusterStartOf(int id, double target) {
  if (!ValidColorant(id)) return 0;
  return FlopAdjusterStart(core::FfStepConc[id], core::FfStepG[id], target);
}

SearchTarget PrepareLayeredTarget(int job) {
  SearchTarget t;
  // A job outside the table becomes the nearest valid one instead of being refused.
  t.job = std::clamp(job, 0, core::kWorkCount - 1);
  t.geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  TargetLabOfWork(t.job, t.geometries, t.lab, &t.shifted);
  return t;
}

// `out` must not be null, as the returned score is read from it.
double ScoreGroupedSlots(const std::int32_t ids[15], const double amounts[15], const SearchTarget& target,
                         const AppearanceWeights& weights, double flop_target, AmountScore* out) {
  constexpr int kMet0 = core::kMetallicSlot0, kPearl0 = core::kPearlSlot0, kFlop0 = core::kFlopSlot0;
  const GroupedFormula formula{{&ids[0], &amounts[0], 6},
                               {&ids[kMet0], &amounts[kMet0], 3},
                               {&ids[kPearl0], &amounts[kPearl0], 3},
                               {&ids[kFlop0], &amounts[kFlop0], 3}};
  ScoreLayered(
      GroupedPredictor(formula), target, weights, flop_target, [&] { return FlopControlFactor(formula); }, out);
  return out->score;
}

AppearanceWeights LayeredWeights(int job) {
  AppearanceWeights w = AppearanceWeightsFor(job);
  w.multiplier = 1;
  return w;
}

}  // namespace engine
