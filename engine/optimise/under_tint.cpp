/*
 * Runs the constrained search on a private copy of the formula, takes over its absorption and
 * flop-control results, and shrinks these in the caller's arrays by a power law until the
 * prediction clears the target or two extra reductions are spent. The reductions all use the total
 * taken before the search. The caps come last, after the final prediction, so they are not tested
 * against the target.
 */
#include "engine/optimise/under_tint.h"

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/constrained_search.h"

namespace engine {
namespace {

// Weaker where a colorant's share of the total is small: T (a / T)^exponent.
void Lower(double* amounts, int n, double total, double exponent) {
  // With total 100 and exponent 1.04, an amount of 50 drops to 48.6 (about 3 percent) and one of
  // 10 to 9.1 (about 9 percent); 0 stays 0.
  for (int i = 0; i < n; ++i) amounts[i] = total * std::pow(amounts[i] / total, exponent);
}

// One band at one geometry less than 1 percent above the target is enough to fail; with no
// geometries or bands the answer is true.
bool AboveTarget(const core::AngleSpectra& predicted, const core::AngleSpectra& target) {
  const int geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      if (predicted[g][b] < 1.01 * target[g][b]) return false;
  return true;
}

}  // namespace

int UnderTintFormula(int /*job*/, double /*ratio*/, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount) {
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return 1;
  const core::WorkRecord& job = core::WorkTable[core::CurrentWork];

  // The working copy and its total.
  std::int32_t ids[4][6];
  double work[4][6] = {};
  const std::int32_t* given_ids[4] = {absIds, metIds, pearlIds, flopIds};
  const double* given[4] = {absAmounts, metAmounts, pearlAmounts, flopAmounts};
  constexpr int kSize[4] = {6, 3, 3, 3};
  // Slots without a colorant (-1) are left out. The total is the divisor in Lower, hence the early
  // return on 0, which leaves the caller's amounts untouched.
  double total = 0;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kSize[c]; ++i) {
      ids[c][i] = given_ids[c][i], work[c][i] = given[c][i];
      if (ids[c][i] != -1) total += work[c][i];
    }
  // A formula without amount has no shares to weaken.
  if (total == 0) return 1;

  const std::int32_t rules[4] = {kRuleFree, kRuleFixed, kRuleFixed, kRuleFree};
  OptimizeFormulaConstrained(core::CurrentWork, total, rules, ids[0], work[0], absCount, ids[1], work[1], metCount,
                             ids[2], work[2], pearlCount, ids[3], work[3], flopCount, 1000);

  // The search may have written to the working copy of all four classes; metallic and pearl are
  // not copied back.
  std::copy(work[0], work[0] + 6, absAmounts);
  std::copy(work[3], work[3] + 3, flopAmounts);
  Lower(absAmounts, 6, total, 1.04);
  Lower(flopAmounts, 3, total, 1.08);
  const GroupedFormula formula{
      {absIds, absAmounts, 6}, {metIds, metAmounts, 3}, {pearlIds, pearlAmounts, 3}, {flopIds, flopAmounts, 3}};
  // With an unchanged total the exponents multiply: after both rounds absorption stands at 1.04 x
  // 1.02 x 1.02 = 1.082. The second reduction is not predicted again.
  for (int test = 0; test < 2; ++test) {
    core::AngleSpectra predicted{};
    SimulateFormulaReflectance(formula, predicted, job.SubstrateSpectra);
    if (AboveTarget(predicted, job.TargetSpectra)) break;
    Lower(absAmounts, 6, total, 1.02);
    Lower(flopAmounts, 3, total, 1.04);
  }

  // No colorant above its maximum (0 read as 100).
  for (int i = 0; i < 6; ++i) {
    if (absIds[i] < 0 || absIds[i] >= core::kColorantSlots) continue;
    const double limit = core::MaximumAmountTable[core::kAbsorption][absIds[i]];
    absAmounts[i] = std::min(absAmounts[i], limit != 0 ? limit : 100.0);
  }
  for (int i = 0; i < 3; ++i) {
    if (flopIds[i] < 0 || flopIds[i] >= core::kColorantSlots) continue;
    const double limit = core::MaximumAmountTable[core::kFlopControl][flopIds[i]];
    flopAmounts[i] = std::min(flopAmounts[i], limit != 0 ? limit : 100.0);
  }
  return 1;
}

}  // namespace engine
