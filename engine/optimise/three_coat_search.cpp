/*
 * Searches the amounts of a formula with a base layer and a top layer, changing one slot at a time
 * and keeping the best result. ThreeCoatAmountSearch spreads the caller's four classes over a
 * fixed row of slots and fills a ThreeCoatFrame with limits, fix modes and start amounts.
 * RunGroupedSlotPasses then asks BuildThreeCoatTrial, through a lambda, for the full set of
 * amounts that follows from a step on one slot. The frame must be complete before the passes
 * start, since each trial is derived from it. A trial holds the base layer to the base total and
 * the top layer to 100, and the final amounts go back into the caller's arrays.
 */
#include "engine/optimise/three_coat_search.h"

#include <algorithm>
#include <utility>

#include "core/data/flop_target.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optimise/layered_search_support.h"

namespace engine {
namespace {

// Slots 0 to 3 are the base layer's absorption colorants and 4 and 5 the top layer's. Metallic and
// pearl slots follow, all in the top layer. Slot kFlop0 is the base layer's flop control, and the
// two after it belong to the top layer.
constexpr int kSlots = core::kGroupedSlots;
constexpr int kMet0 = core::kMetallicSlot0, kPearl0 = core::kPearlSlot0, kFlop0 = core::kFlopSlot0;

using Range = SlotRange;

void ClearNoAmount(const ThreeCoatFrame& f, Range r, double trial[kSlots]) {
  for (int i = 0; i < r.count; ++i)
    if (f.no_amount[r.first + i]) trial[r.first + i] = 0;
}

// The step on the moved slot, the floor, the slot maximum and, with enforceLower, the minimum.
void MoveRange(const ThreeCoatFrame& f, Range r, const double current[kSlots], int moved, double step,
               double trial[kSlots]) {
  // Slots other than the moved one pass through the same limits, so a range that does not contain
  // the moved slot still comes out bounded.
  for (int s = r.first; s < r.first + r.count; ++s)
    trial[s] = MovedAmount(current[s], s == moved, step, f.maximum[s], f.minimum[s], f.enforce_lower);
}

// "Ratio": fixed slots at their start proportions of S + step, the others at step / count.
void RatioRange(const ThreeCoatFrame& f, Range r, double fixed_sum, double step, double trial[kSlots]) {
  // Neither current nor the moved slot enters here: a ratio trial depends on the start amounts and
  // the step alone, so the whole group changes together.
  for (int s = r.first; s < r.first + r.count; ++s)
    trial[s] = RatioAmount(f.fixed[s], f.start[s], fixed_sum, step, r.count);
}

// Class maximum, then class minimum, of a group of amounts; a group without amount is left.
void LimitClass(SlotRange r, double maximum, double minimum, double* v) {
  // A limit of 0 means no limit. With a maximum of 10, amounts 8 and 12 are scaled by 10 / 20 to 4
  // and 6, which keeps their proportion. The sum is taken again so that the minimum is compared
  // with the scaled amounts, and a zero sum is skipped because it cannot be scaled up.
  double sum = RangeSum(r, v);
  if (maximum != 0 && maximum < sum) {
    ScaleRange(r, maximum / sum, v);
    sum = RangeSum(r, v);
  }
  if (minimum != 0 && minimum > sum && sum != 0) ScaleRange(r, minimum / sum, v);
}

// The class maximum, then the class minimum, of the job.
void ApplyClassLimits(const ThreeCoatFrame& f, Range r, int colorant_class, double trial[kSlots]) {
  LimitClass(r, f.class_maximum[colorant_class], f.class_minimum[colorant_class], trial);
}

// Modes 2 and 3 move here just like mode 0; what sets them apart is applied at the end of
// BuildThreeCoatTrial, where their fixed slots are held. Slots without amount are cleared before
// the class limits so that they do not count in the class sum.
void BuildTopGroup(const ThreeCoatFrame& f, Range r, int colorant_class, int mode, double fixed_sum,
                   const double current[kSlots], int moved, double step, double trial[kSlots]) {
  if (r.count == 0) return;
  if (mode == 0 || mode == 2 || mode == 3) {
    MoveRange(f, r, current, moved, step, trial);
  } else if (mode == 1) {
    RatioRange(f, r, fixed_sum, step, trial);
  } else {
    return;
  }
  ClearNoAmount(f, r, trial);
  ApplyClassLimits(f, r, colorant_class, trial);
  ClearNoAmount(f, r, trial);
}

// Returns the factor without applying it, because the caller has to weigh two classes against each
// other first. A sum of 8 under a minimum of 10 gives 1.25; a group without amount gives 1.
double JointFactor(const ThreeCoatFrame& f, Range r, int colorant_class, const double trial[kSlots]) {
  const double sum = RangeSum(r, trial);
  if (sum == 0) return 1;
  double factor = 1;
  const double maximum = f.class_maximum[colorant_class], minimum = f.class_minimum[colorant_class];
  if (maximum != 0 && maximum < sum) factor = maximum / sum;
  if (minimum != 0 && minimum > sum) factor = minimum / sum;
  return factor;
}

// A slot that is not fixed is never held. Metallic and pearl slots answer to their own class mode
// or to the joint effect mode in modes[4]; absorption slots use modes[0] and flop slots modes[3].
bool IsHeldMode(const ThreeCoatFrame& f, int s, int held_mode) {
  if (!f.fixed[s]) return false;
  if (s >= kMet0 && s < kFlop0) return f.modes[s < kPearl0 ? 1 : 2] == held_mode || f.modes[4] == held_mode;
  return f.modes[s < kMet0 ? 0 : 3] == held_mode;
}

}  // namespace

// The order matters: the groups are built first, then slot maxima are spread, and the layer totals
// come last so that the earlier steps cannot push a layer past its limit unnoticed.
void BuildThreeCoatTrial(const ThreeCoatFrame& f, const double current[kSlots], int moved, double step,
                         double trial[kSlots]) {
  const Range base{0, f.n_base}, top_abs{4, f.n_top_abs}, met{kMet0, f.n_met}, pearl{kPearl0, f.n_pearl},
      top_flop{kFlop0 + 1, f.n_top_flop};
  const double T = f.base_total;

  // Base absorption, filled up to T by the base flop-control colorant.
  double as_is = 0;
  // The layer is measured in amounts divided by their contents factor. With T = 20, an amount of 6
  // at factor 0.5 and one of 12 at factor 1 count as 12 + 12 = 24, so both are scaled by 20 / 24
  // to 5 and 10.
  for (int s = 0; s < base.count; ++s) {
    const double t = SteppedAmount(current[s], s == moved, step);
    trial[s] = t;
    as_is += t / f.contents_factor[s];
  }
  if (as_is > T) {
    ScaleRange(base, T / as_is, trial);
    as_is = T;
  }
  // The flop control takes what is left of T. Setting as_is to T after scaling makes this exactly
  // 0 instead of negative.
  if (f.n_base_flop) trial[kFlop0] = T - as_is;

  BuildTopGroup(f, top_abs, 0, f.modes[0], f.fixed_top_abs, current, moved, step, trial);

  const int effect = f.modes[4];
  if (effect == 0) {
    BuildTopGroup(f, met, 1, f.modes[1], f.fixed_met, current, moved, step, trial);
    BuildTopGroup(f, pearl, 2, f.modes[2], f.fixed_pearl, current, moved, step, trial);
  } else if (effect >= 1 && effect <= 3) {
    if (effect == 1) {
      // In the joint ratio mode, metallic and pearl share one fixed sum, so the start proportions
      // run across both classes.
      const double fixed_effect = f.fixed_met + f.fixed_pearl;
      RatioRange(f, met, fixed_effect, step, trial);
      RatioRange(f, pearl, fixed_effect, step, trial);
    } else {
      MoveRange(f, met, current, moved, step, trial);
      MoveRange(f, pearl, current, moved, step, trial);
    }
    // Both classes get the same factor, which keeps the proportion between metallic and pearl.
    // With 1.25 for one and 1 for the other, both grow by 1.25.
    const double fm = JointFactor(f, met, 1, trial), fp = JointFactor(f, pearl, 2, trial);
    if (fm != fp) {
      ScaleRange(met, fm > fp ? fm : fp, trial);
      ScaleRange(pearl, fm > fp ? fm : fp, trial);
    }
  }

  BuildTopGroup(f, top_flop, 3, f.modes[3], f.fixed_top_flop, current, moved, step, trial);

  // The part of a top slot above its maximum is spread over the top layer's other slots.
  const Range top[] = {top_abs, met, pearl, top_flop};
  bool capped[kSlots] = {};
  double excess = 0, rest = 0;
  for (Range r : top)
    for (int s = r.first; s < r.first + r.count; ++s) {
      if (trial[s] > f.maximum[s]) {
        excess += trial[s] - f.maximum[s];
        trial[s] = f.maximum[s];
        capped[s] = true;
      } else {
        rest += trial[s];
      }
    }
  // Amounts of 12, 3 and 5 with a maximum of 10 on the first leave an excess of 2 and a rest of 8.
  // The other two are multiplied by 10 / 8 to 3.75 and 6.25, and the sum stays 20. Without any
  // uncapped amount there is nothing to scale, and the check avoids dividing by zero.
  if (excess > 0 && rest > 0)
    for (Range r : top)
      for (int s = r.first; s < r.first + r.count; ++s)
        if (!capped[s]) trial[s] *= (rest + excess) / rest;

  // Base layer at most T, its fixed slots held at their start.
  double kept = 0, free_part = 0;
  // Fixed slots go back to their start here because the steps above may have scaled them along
  // with the others.
  for (int s = 0; s < base.count; ++s) {
    if (f.fixed[s]) {
      trial[s] = f.start[s];
      kept += trial[s];
    } else {
      free_part += trial[s];
    }
  }
  if (f.n_base_flop) free_part += trial[kFlop0];
  if (kept + free_part > T && free_part > 0) {
    // With T = 20, 8 in fixed slots and 16 in free ones, the free part is scaled by 12 / 16 to 12.
    // The flop control counts as free.
    const double factor = (T - kept) / free_part;
    for (int s = 0; s < base.count; ++s)
      if (!f.fixed[s]) trial[s] *= factor;
    if (f.n_base_flop) trial[kFlop0] *= factor;
  }

  // Top layer at most 100, its "Value" slots back at their start, its held slots unscaled.
  ClearNoAmount(f, top_flop, trial);
  bool held[kSlots] = {};
  kept = 0, free_part = 0;
  for (Range r : top)
    for (int s = r.first; s < r.first + r.count; ++s) {
      // Mode 3 restores the start amount, while mode 2 keeps the amount the trial has reached;
      // both are then left out of the scaling to 100.
      if (IsHeldMode(f, s, 3)) {
        trial[s] = f.start[s];
        held[s] = true;
      } else if (IsHeldMode(f, s, 2)) {
        held[s] = true;
      }
      (held[s] ? kept : free_part) += trial[s];
    }
  // With 40 held and 80 free, the free slots are scaled by 60 / 80 to 60, so the layer adds up to
  // 100.
  if (kept + free_part > 100 && free_part > 0)
    for (Range r : top)
      for (int s = r.first; s < r.first + r.count; ++s)
        if (!held[s]) trial[s] *= (100 - kept) / free_part;
}

namespace {

// Indexed by slot, so it must match the slot constants at the top. The layer does not show here:
// both layers' absorption slots have category 0, and both layers' flop slots have category 3.
constexpr int kCategoryOfSlot[core::kGroupedSlots] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};

// The lowest of 100 and `factor` x the third variant level of each colorant of the group
// (from its first entry up to the first empty one). A colorant without that level sets no
// cap: read as 0 it would hold the whole group at 0 in every trial, so an effect colorant
// whose variant panel was never measured could not enter the formula at all.
double EffectCap(int category, const std::int32_t* ids, int count, double factor) {
  // With a factor of 3, levels 5 and 12 give 15 and 36, so the cap is 15; levels 0 and 40 leave it
  // at 100.
  double cap = 100;
  for (int i = 0; i < count; ++i) {
    const double v = factor * EffectVariantLevel(category, ids[i]);
    if (v != 0 && v < cap) cap = v;
  }
  return cap;
}

}  // namespace

// The amounts are changed in place. The counts are ignored and group sizes come from the ids,
// where -1 marks an empty entry. Positions carry meaning: absorption entries 0 to 3 are base and 4
// and 5 top, flop entry 0 is base and 1 and 2 top. An out-of-range CurrentWork returns before
// anything is written.
void ThreeCoatAmountSearch(int job, double total, double /*layerRatio*/, const std::int32_t* absIds, double* absAmounts,
                           int /*absCount*/, const std::int32_t* metIds, double* metAmounts, int /*metCount*/,
                           const std::int32_t* pearlIds, double* pearlAmounts, int /*pearlCount*/,
                           const std::int32_t* flopIds, double* flopAmounts, int /*flopCount*/, int iterationLimit,
                           int enforceLower) {
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  core::WorkRecord& cw = core::WorkTable[core::CurrentWork];
  const SearchTarget target = PrepareLayeredTarget(job);
  // Two works take part: fix modes, fix flags and the class limits on the start amounts come from
  // the current work, while the class limits in the trials and the flop target given to the passes
  // come from the target's job.
  core::WorkRecord& jw = core::WorkTable[target.job];

  ThreeCoatFrame f;
  f.enforce_lower = enforceLower == 1;
  f.n_base = LeadingCount(absIds, 0, 4);
  f.n_base_flop = flopIds[0] != -1 ? 1 : 0;
  f.n_top_abs = LeadingCount(absIds, 4, 2);
  f.n_met = LeadingCount(metIds, 0, 3);
  f.n_pearl = LeadingCount(pearlIds, 0, 3);
  f.n_top_flop = LeadingCount(flopIds, 1, 2);
  const SlotRange base{0, f.n_base}, top_abs{4, f.n_top_abs}, met{kMet0, f.n_met}, pearl{kPearl0, f.n_pearl},
      top_flop{kFlop0 + 1, f.n_top_flop};

  std::int32_t ids[kSlots];
  for (int i = 0; i < kSlots; ++i) ids[i] = -1;
  double given[kSlots] = {};
  // The offset turns a slot into an index of the caller's array: slot kMet0 + 1 reads metIds[1].
  // Absorption slots equal their array index, hence offset 0.
  auto take = [&](SlotRange r, const std::int32_t* group_ids, const double* group_amounts, int offset) {
    for (int s = r.first; s < r.first + r.count; ++s)
      ids[s] = group_ids[s - offset], given[s] = group_amounts[s - offset];
  };
  take(base, absIds, absAmounts, 0);
  take(top_abs, absIds, absAmounts, 0);
  take(met, metIds, metAmounts, kMet0);
  take(pearl, pearlIds, pearlAmounts, kPearl0);
  take({kFlop0, f.n_base_flop}, flopIds, flopAmounts, kFlop0);
  take(top_flop, flopIds, flopAmounts, kFlop0);

  // Fix modes and fixed slots of the current work.
  for (int m = 0; m < 5; ++m) f.modes[m] = core::FixControl(cw)[m];
  if (f.modes[4] != 0) {
    if (f.modes[1] != 0) f.modes[1] = 0;
    if (f.modes[2] != 0) f.modes[2] = 0;
  }
  for (SlotRange r : {base, top_abs, met, pearl, top_flop})
    for (int s = r.first; s < r.first + r.count; ++s) f.fixed[s] = core::FixFlags(cw)[s] != 0;
  const std::pair<SlotRange, int> moded[] = {{top_abs, 0}, {met, 1}, {pearl, 2}, {top_flop, 3}};
  auto any_fixed = [&](SlotRange r) {
    for (int s = r.first; s < r.first + r.count; ++s)
      if (f.fixed[s]) return true;
    return false;
  };
  // Brings modes and flags into agreement. A flagged slot in a group without a mode turns on the
  // value mode, and a mode without any flagged slot counts for the whole group.
  for (const auto& [r, m] : moded) {
    const bool has_fixed = any_fixed(r);
    if (f.modes[m] == 0 && has_fixed) {
      f.modes[m] = core::kFixValue;
    } else if (f.modes[m] != 0 && !has_fixed) {
      for (int s = r.first; s < r.first + r.count; ++s) f.fixed[s] = true;
    }
  }
  // The joint mode looks at both effect classes together, so one flag in either class is enough to
  // keep the flags as they were set.
  if (f.modes[4] != 0 && !any_fixed(met) && !any_fixed(pearl)) {
    for (SlotRange r : {met, pearl})
      for (int s = r.first; s < r.first + r.count; ++s) f.fixed[s] = true;
  }

  // Base total and the given base amounts brought to it, in the caller's arrays.
  double given_base = RangeSum(base, given) + (f.n_base_flop ? given[kFlop0] : 0);
  double T = total != 0 ? total : (given_base != 0 ? given_base : 100);
  if (T > 100) T = 100;
  f.base_total = T;
  double fixed_base = 0;
  for (int s = 0; s < f.n_base; ++s)
    if (f.fixed[s]) fixed_base += given[s];
  if (given_base != T && given_base != 0 && given_base != fixed_base) {
    // Fixed amounts stay out of the scaling. With T = 20, 5 fixed and 10 free, the factor is 15 /
    // 10 and the free part becomes 15. The condition above rules out a base made up of fixed slots
    // alone, which would divide by zero.
    const double factor = (T - fixed_base) / (given_base - fixed_base);
    for (int s = 0; s < f.n_base; ++s)
      if (!f.fixed[s]) absAmounts[s] = given[s] *= factor;
    if (f.n_base_flop) flopAmounts[0] = given[kFlop0] *= factor;
  }

  // Slot limits.
  const double met_cap = EffectCap(core::kMetallic, metIds, f.n_met, 3);
  const double pearl_cap = EffectCap(core::kPearl, pearlIds, f.n_pearl, 3);
  for (int s = 0; s < kSlots; ++s) {
    const int cat = kCategoryOfSlot[s], id = ids[s];
    f.contents_factor[s] = ContentsFactorOf(cat, id);
    f.no_amount[s] = cat == core::kFlopControl && id != -1 && FlopKindOf(id) == 2;
    if (id == -1) continue;
    f.minimum[s] = MinimumLimitOf(cat, id);
    double maximum = MaximumLimitOf(cat, id);
    // A stored maximum of 0 means none, so each class first puts its own default in its place.
    // This must come before std::min, which would otherwise take the 0 as the lowest limit.
    switch (cat) {
      case core::kAbsorption:
        if (maximum == 0) maximum = AbsorptionLevelMaximum(id);
        maximum = std::min(maximum, T);
        break;
      case core::kMetallic:
      case core::kPearl:
        if (maximum == 0) maximum = EffectLevelMaximum(cat, id);
        maximum = std::min(maximum, cat == core::kMetallic ? met_cap : pearl_cap);
        break;
      default:
        if (maximum == 0) maximum = 1.5 * FlopStepMaximum(id);
        maximum = std::min(maximum, T);
        break;
    }
    f.maximum[s] = maximum;
  }
  // Has to follow the loop, which has just limited this slot like any other flop control.
  f.maximum[kFlop0] = 100;  // the base flop control fills the base layer; no limit of its own

  // Start amounts.
  double start[kSlots] = {};
  for (SlotRange r : {base, top_abs, met, pearl})
    for (int s = r.first; s < r.first + r.count; ++s)
      start[s] = f.maximum[s] != 0 ? std::min(given[s], f.maximum[s]) : given[s];
  if (f.n_base_flop) start[kFlop0] = given[kFlop0];
  const float* cmax = core::ClassMaximum(cw);
  const float* cmin = core::ClassMinimum(cw);
  LimitClass(top_abs, cmax[0], cmin[0], start);
  LimitClass(met, cmax[1], cmin[1], start);
  LimitClass(pearl, cmax[2], cmin[2], start);
  const double F = core::FlopTarget(cw);
  int preset = 0;
  // Amounts the caller gave are kept; an empty slot gets a computed start only if there is a flop
  // target and the colorant is of kind 7.
  for (int s = top_flop.first; s < top_flop.first + top_flop.count; ++s) {
    if (F == 0 || given[s] != 0) {
      start[s] = given[s];
    } else {
      start[s] = FlopKindOf(ids[s]) == 7 ? FlopAdjusterStartOf(ids[s], F) : 0;
      ++preset;
    }
  }
  // When both slots were filled in, they share the work: computed starts of 4 and 6 become 2 and
  // 3.
  if (preset == 2) start[kFlop0 + 1] /= 2, start[kFlop0 + 2] /= 2;
  for (int s = top_flop.first; s < top_flop.first + top_flop.count; ++s)
    if (f.maximum[s] != 0) start[s] = std::min(start[s], f.maximum[s]);
  LimitClass(top_flop, cmax[3], cmin[3], start);

  for (int s = 0; s < kSlots; ++s) f.start[s] = start[s];
  auto fixed_sum = [&](SlotRange r) {
    double sum = 0;
    for (int s = r.first; s < r.first + r.count; ++s)
      if (f.fixed[s]) sum += start[s];
    return sum;
  };
  // Summed after all limits on the start amounts, because the ratio mode takes each fixed slot's
  // share of exactly these amounts.
  f.fixed_top_abs = fixed_sum(top_abs), f.fixed_met = fixed_sum(met), f.fixed_pearl = fixed_sum(pearl);
  f.fixed_top_flop = fixed_sum(top_flop);
  for (int c = 0; c < 4; ++c)
    f.class_maximum[c] = core::ClassMaximum(jw)[c], f.class_minimum[c] = core::ClassMinimum(jw)[c];

  // The search.
  double current[kSlots];
  std::copy(start, start + kSlots, current);
  int components[kSlots], count = 0;
  // Collects the slots worth stepping. A fixed slot in value mode is left out, since each trial
  // would return it to its start anyway, and so is a top flop slot that is cleared in each trial.
  auto add = [&](SlotRange r, int mode_of_group, bool effect_group) {
    for (int s = r.first; s < r.first + r.count; ++s) {
      if (r.first == kFlop0 + 1 && f.no_amount[s]) continue;
      if (f.fixed[s] && (mode_of_group == 3 || (effect_group && f.modes[4] == 3))) continue;
      components[count++] = s;
    }
  };
  add(top_abs, f.modes[0], false);
  add(met, f.modes[1], true);
  add(pearl, f.modes[2], true);
  add(top_flop, f.modes[3], false);
  // The base flop control is not listed, because its amount follows from the other base slots.
  for (int s = 0; s < f.n_base; ++s)
    if (!f.fixed[s]) components[count++] = s;

  // current carries the start amounts in and the best amounts out. The passes know nothing of
  // layers or fix modes; the lambda supplies both through the frame.
  RunGroupedSlotPasses(ids, current, target, core::FlopTarget(jw), components, count, iterationLimit,
                       [&](const double* from, int slot, double step, double* trial) {
                         BuildThreeCoatTrial(f, from, slot, step, trial);
                       });

  // The best amounts back into the caller's arrays.
  for (int s = 0; s < f.n_base; ++s) absAmounts[s] = current[s];
  if (f.n_base_flop) flopAmounts[0] = current[kFlop0];
  // Top absorption returns to entries 4 and 5 even when the base has fewer than four colorants, so
  // the entries between them stay untouched.
  for (int s = 4; s < 4 + f.n_top_abs; ++s) absAmounts[s] = current[s];
  for (int i = 0; i < f.n_met; ++i) metAmounts[i] = current[kMet0 + i];
  for (int i = 0; i < f.n_pearl; ++i) pearlAmounts[i] = current[kPearl0 + i];
  for (int i = 0; i < f.n_top_flop; ++i) flopAmounts[1 + i] = current[kFlop0 + 1 + i];
}

}  // namespace engine
