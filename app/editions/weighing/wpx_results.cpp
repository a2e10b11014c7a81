/*
 * Prepares a solid formulation from usage codes and turns its calculated outputs into finished
 * solid formulas. Marking writes the work's selection states and the shared substitute tables, so
 * it has to run before the calculation that reads them. Completion then works in place on the
 * outputs, taking the balance colorant from its rules and asking the reduction rule for a scale
 * factor and additive. The second-pass rule keeps its state in the caller's flag, which marking
 * accepts as an argument to admit more colorants.
 */
#include "app/editions/weighing/wpx_results.h"

#include <algorithm>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "database/store/trial_fields.h"

namespace app {

namespace {

// The usage-code position by CCM line (row) and solid variant 0 or 1 (column 0) or 2.
constexpr int kUsagePlace[2][2] = {{0, 9}, {11, 12}};
constexpr int kSecondPassPlace = 9;  // the wider second pass of "SOLID CCM" on paint system 1
constexpr int kSecondPassPaintSystem = 1;
constexpr std::int16_t kSecondPassSearch = 4;
constexpr int kSolidAbsorptionCount = 3;
constexpr int kMayUse = 1, kMustUse = 2;

}  // namespace

bool WpxMarkSolidColorants(int work, int line, int second_pass, int paint_system, int balance) {
  if (work < 0 || work >= core::kWorkCount) return false;
  core::WorkRecord& w = core::WorkTable[work];
  w.ColorantCounts[0] = kSolidAbsorptionCount;
  core::TextureKind = w.TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
  // Clearing comes before the variant and line are checked, so a call that returns false has still
  // emptied the earlier selection and substitutes.
  for (int kind = 0; kind < core::kColorantCategories; ++kind) {
    std::fill(std::begin(w.SelectionStates[kind]), std::end(w.SelectionStates[kind]), 0);
    core::LowAmountSubstitute[kind].fill(-1);
  }
  const int variant = w.SolidCoatKind;
  const bool marked = variant >= 0 && variant <= 2 && (line == 0 || line == 1);
  if (marked) {
    const int p = kUsagePlace[line][variant == 2 ? 1 : 0];
    const bool wider = second_pass == 1 && line == 0 && variant != 2 && paint_system == kSecondPassPaintSystem;
    auto& absorption = w.SelectionStates[core::kAbsorption];
    for (int id = 0; id < core::kColorantSlots; ++id) {
      const char c = core::ColorantInfo[core::kAbsorption][id][p];
      // Code 3 is tested first, so the wider pass cannot turn a required colorant into an optional
      // one.
      if (c == '3')
        absorption[id] = kMustUse;
      else if (c == '1' || (second_pass == 1 && c == '2') ||
               (wider && core::ColorantInfo[core::kAbsorption][id][kSecondPassPlace] == '2'))
        absorption[id] = kMayUse;
    }
    if (wider) core::FixControl(w)[0] = kSecondPassSearch;
    auto& flop = w.SelectionStates[core::kFlopControl];
    int coded = 0;
    for (int id = 0; id < core::kColorantSlots; ++id) {
      const char c = core::ColorantInfo[core::kFlopControl][id][p];
      if (c == '1' || c == '3') flop[id] = kMustUse, ++coded;
    }
    const bool default_flop = balance >= 0 && balance < core::kColorantSlots;
    // No coded colorant, or two or more, leaves the choice open, so the marks are wiped and the
    // balance takes over. If the balance is out of range too, no flop-control colorant stays
    // marked.
    if (coded != 1) {
      std::fill(std::begin(flop), std::end(flop), 0);
      if (default_flop) flop[balance] = kMustUse;
    }
    for (int id = 0; id < core::kColorantSlots; ++id)
      if (absorption[id] != 0 && core::ColorantParent[core::kAbsorption][id] != -1)
        core::LowAmountSubstitute[core::kAbsorption][id] = core::ColorantParent[core::kAbsorption][id];
    if (default_flop && core::ColorantParent[core::kFlopControl][balance] != -1)
      core::LowAmountSubstitute[core::kFlopControl][balance] = core::ColorantParent[core::kFlopControl][balance];
  }
  w.ColorantCounts[0] = kSolidAbsorptionCount;
  w.JobFlags[0] = 0;  // no database check
  return marked;
}

int WpxBalanceColorant(const core::WorkRecord& w) {
  constexpr int kFlopLower = 3;  // SelectionStates row of the first layer's flop control
  for (int i = 0; i < 100; ++i)
    if (w.SelectionStates[kFlopLower][i] == 2) return i;
  return core::StdTiO2Index;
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
    // With absorption amounts 5, 3 and 2 the flop slot gets 90. A factor of 0.9 then gives 4.5,
    // 2.7, 1.8 and 81, and the additive's 10 brings the total back to 100.
    flop = 100.0 - s;
    const SolidReduction reduce = WpxSolidReduction(rules.paint_system, rules.coat_variant);
    // A negative additive means no reduction: the formula stays at 100 and the extra slot is not
    // written.
    if (reduce.additive < 0) continue;
    for (int i = 0; i < 6; ++i) o.Formula.Amounts[i] *= reduce.factor;
    flop *= reduce.factor;
    o.ExtraIds[0] = static_cast<std::int16_t>(reduce.additive);
    o.ExtraAmounts[0] = reduce.additive_amount;
  }
  return n;
}

SolidReduction WpxSolidReduction(int paint_system, int coat_variant) {
  if (paint_system == 1 && coat_variant == kWpxDoubleCoatSolid) return {0.9, 6, 10.0f};
  if (paint_system == 3) return {0.84, 3, 16.0f};
  return {};
}

bool WpxSecondPassDue(double best_objective, std::int32_t& second_pass) {
  // A value of exactly 1.2 is not due, and the negated comparison also turns away NaN.
  if (!(best_objective > kWpxSecondPassLevel) || second_pass != 0) return false;
  second_pass = 1;
  return true;
}

}  // namespace app
