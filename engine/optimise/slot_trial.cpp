/*
 * Turns one step on one slot into a complete two-layer formula. The groups are first rebuilt from
 * the current amounts, or from the start amounts under the Ratio mode; then amounts above a slot
 * maximum are cut and the excess spread within the layer, and last the layer sums are corrected.
 * The frame is not changed during a trial, so its reference sums must have been set from the flags
 * and start amounts beforehand. What passes from one trial to the next is the trial array itself.
 */
#include "engine/optimise/slot_trial.h"

#include <initializer_list>

#include "engine/optimise/layered_search_support.h"

namespace engine {
namespace {

constexpr int kSlots = core::kSlotCount;

bool IsEffectClass(int colorant_class) { return colorant_class == 1 || colorant_class == 2; }

double GroupSum(const SlotTrialFrame& f, int group, const double trial[kSlots]) {
  double sum = 0;
  for (int i = 0; i < f.group_count[group]; ++i) sum += trial[f.group_slots[group][i]];
  return sum;
}

void ScaleGroup(const SlotTrialFrame& f, int group, double factor, double trial[kSlots]) {
  for (int i = 0; i < f.group_count[group]; ++i) trial[f.group_slots[group][i]] *= factor;
}

void ClearNoAmountSlots(const SlotTrialFrame& f, int group, double trial[kSlots]) {
  for (int i = 0; i < f.group_count[group]; ++i) {
    const int s = f.group_slots[group][i];
    if (f.no_amount[s]) trial[s] = 0;
  }
}

// Class maximum of the base layer; the top layer has no class limits.
void ApplyClassMaximum(const SlotTrialFrame& f, int group, double trial[kSlots]) {
  if (group >= 4) return;
  const double maximum = f.class_maximum[group];
  const double sum = GroupSum(f, group, trial);
  // All slots of the class shrink alike: a maximum of 30 against a sum of 40 multiplies them by
  // 0.75.
  if (maximum != 0 && maximum < sum) ScaleGroup(f, group, maximum / sum, trial);
}

// Steps 1 to 3 of the moving rule: the step, the floor, the slot maximum, the minimum.
void MoveSlots(const SlotTrialFrame& f, int group, const double current[kSlots], int moved_group, int moved_slot,
               double step, double trial[kSlots]) {
  // Starts from the accepted amounts, not from the last trial, so a rejected step leaves no trace.
  // The unmoved slots go through MovedAmount too, with their own limits.
  for (int i = 0; i < f.group_count[group]; ++i) {
    const int s = f.group_slots[group][i];
    trial[s] = MovedAmount(current[s], group == moved_group && s == moved_slot, step, f.maximum[s], f.minimum[s],
                           f.enforce_lower);
  }
}

// Steps 1 and 2 of the ratio rule with the reference sum `fixed_sum`.
void RatioSlots(const SlotTrialFrame& f, int group, double fixed_sum, double step, double trial[kSlots]) {
  // The current amounts play no part: the group is built anew from its start amounts and the step,
  // whichever group holds the moved slot.
  const int count = f.group_count[group];
  for (int i = 0; i < count; ++i) {
    const int s = f.group_slots[group][i];
    trial[s] = RatioAmount(f.flagged[s], f.start[s], fixed_sum, step, count);
  }
}

void BuildGroup(const SlotTrialFrame& f, int group, int mode, const double current[kSlots], int moved_group,
                int moved_slot, double step, double trial[kSlots]) {
  if (f.group_count[group] == 0) return;
  // Modes 0, 2 and 3 move alike here; they part in ApplyLayerTotal, which holds the flagged slots
  // of modes 2 and 3.
  if (mode == 0 || mode == 2 || mode == 3) {
    MoveSlots(f, group, current, moved_group, moved_slot, step, trial);
  } else if (mode == 1) {
    RatioSlots(f, group, f.group_fixed_sum[group], step, trial);
  } else {
    return;  // not rebuilt: the previous trial's amounts stand
  }
  // Slots that must stay at 0 are cleared before the class maximum, so that they do not count in
  // the sum it compares.
  ClearNoAmountSlots(f, group, trial);
  ApplyClassMaximum(f, group, trial);
  ClearNoAmountSlots(f, group, trial);
}

// The factor that brings a class sum within its limits of the base layer, 1 otherwise.
double JointFactor(const SlotTrialFrame& f, int group, const double trial[kSlots]) {
  if (group >= 4) return 1;
  const double sum = GroupSum(f, group, trial);
  if (sum == 0) return 1;  // nothing a factor could raise
  double factor = 1;
  const double maximum = f.class_maximum[group], minimum = f.class_minimum[group];
  if (maximum != 0 && maximum < sum) factor = maximum / sum;
  if (minimum != 0 && minimum > sum) factor = minimum / sum;
  return factor;
}

void BuildEffectPair(const SlotTrialFrame& f, int layer, const double current[kSlots], int moved_group, int moved_slot,
                     double step, double trial[kSlots]) {
  const int effect = f.modes[layer][kModeEffect];
  const int met = SlotGroupOf(layer, 1), pearl = SlotGroupOf(layer, 2);
  // Under the joint Ratio mode both groups use the layer's common reference sum, so metallic and
  // pearl amounts are handled as one set.
  if (effect == 1) {
    RatioSlots(f, met, f.effect_fixed_sum[layer], step, trial);
    RatioSlots(f, pearl, f.effect_fixed_sum[layer], step, trial);
  } else if (effect == 2 || effect == 3) {
    MoveSlots(f, met, current, moved_group, moved_slot, step, trial);
    MoveSlots(f, pearl, current, moved_group, moved_slot, step, trial);
  } else {
    return;
  }
  const double fm = JointFactor(f, met, trial), fp = JointFactor(f, pearl, trial);
  if (fm != fp) {
    // One factor for both groups keeps the ratio of metallic to pearl: factors of 1 and 2 double
    // both.
    const double factor = fm > fp ? fm : fp;
    ScaleGroup(f, met, factor, trial);
    ScaleGroup(f, pearl, factor, trial);
  }
  // The joint Volume mode holds the combined effect amount at its start sum: with 20 at the start
  // and 25 in the trial, both groups are multiplied by 0.8.
  if (effect == 2) {
    const double sum = GroupSum(f, met, trial) + GroupSum(f, pearl, trial);
    const double e0 = f.effect_start_sum[layer];
    if (sum != 0 && e0 != 0) {
      ScaleGroup(f, met, e0 / sum, trial);
      ScaleGroup(f, pearl, e0 / sum, trial);
    }
  }
}

void BuildLayer(const SlotTrialFrame& f, int layer, const double current[kSlots], int moved_group, int moved_slot,
                double step, double trial[kSlots]) {
  const std::int16_t* modes = f.modes[layer];
  BuildGroup(f, SlotGroupOf(layer, 0), modes[kModeAbsorption], current, moved_group, moved_slot, step, trial);
  if (modes[kModeEffect] != 0) {
    BuildEffectPair(f, layer, current, moved_group, moved_slot, step, trial);
  } else {
    BuildGroup(f, SlotGroupOf(layer, 1), modes[kModeMetallic], current, moved_group, moved_slot, step, trial);
    BuildGroup(f, SlotGroupOf(layer, 2), modes[kModePearl], current, moved_group, moved_slot, step, trial);
  }
  BuildGroup(f, SlotGroupOf(layer, 3), modes[kModeFlop], current, moved_group, moved_slot, step, trial);
}

// An amount above its slot maximum is cut to it and the excess spread over the layer's
// other slots, so the layer keeps its sum.
void RedistributeExcess(const SlotTrialFrame& f, int layer, double trial[kSlots]) {
  bool marked[kSlots] = {};
  double excess = 0, rest = 0;
  for (int c = 0; c < 4; ++c) {
    const int g = SlotGroupOf(layer, c);
    for (int i = 0; i < f.group_count[g]; ++i) {
      const int s = f.group_slots[g][i];
      if (trial[s] > f.maximum[s]) {
        excess += trial[s] - f.maximum[s];
        trial[s] = f.maximum[s];
        marked[s] = true;
      } else {
        rest += trial[s];
      }
    }
  }
  if (excess <= 0 || rest <= 0) return;
  // With 60 in a slot of maximum 50 and 40 in the others, the factor is 50/40 and the layer stays
  // at 100. Without other amounts the function has already returned, which also keeps the divisor
  // above 0.
  const double factor = (rest + excess) / rest;
  for (int c = 0; c < 4; ++c) {
    const int g = SlotGroupOf(layer, c);
    for (int i = 0; i < f.group_count[g]; ++i) {
      const int s = f.group_slots[g][i];
      if (!marked[s]) trial[s] *= factor;
    }
  }
}

// Brings the layer to its total: the base layer to T whenever it differs, the top layer to
// 100 only when it is above. Held slots keep their amounts; a layer without free amount is
// left as built.
void ApplyLayerTotal(const SlotTrialFrame& f, int layer, double trial[kSlots]) {
  const std::int16_t* modes = f.modes[layer];
  bool held[kSlots] = {};
  double held_sum = 0, free_sum = 0;
  for (int c = 0; c < 4; ++c) {
    const int g = SlotGroupOf(layer, c);
    for (int i = 0; i < f.group_count[g]; ++i) {
      const int s = f.group_slots[g][i];
      // A Value slot is set back to its start amount, undoing what the class limits and the excess
      // spreading did to it; a Volume slot is held at the amount just built. Both are left out of
      // the free sum that the factor is worked out from.
      if (f.flagged[s] && (modes[c] == 3 || (IsEffectClass(c) && modes[kModeEffect] == 3))) {
        trial[s] = f.start[s];
        held[s] = true;
      } else if (f.flagged[s] && (modes[c] == 2 || (IsEffectClass(c) && modes[kModeEffect] == 2))) {
        held[s] = true;
      }
      (held[s] ? held_sum : free_sum) += trial[s];
    }
  }
  if (free_sum == 0) return;
  double factor;
  if (layer == 0) {
    if (held_sum + free_sum == f.base_total) return;
    // With T 100, 20 held and 60 free the factor is 80/60, worked out to bring the free part to
    // 80.
    factor = (f.base_total - held_sum) / free_sum;
  } else {
    if (held_sum + free_sum <= 100) return;
    // With 30 held and 90 free the factor is 70/90; a top layer of 90 in all is left alone.
    factor = (100 - held_sum) / free_sum;
  }
  for (int c = 0; c < 4; ++c) {
    const int g = SlotGroupOf(layer, c);
    for (int i = 0; i < f.group_count[g]; ++i) {
      const int s = f.group_slots[g][i];
      // The base layer scales its unflagged slots, the top layer every slot it does not hold.
      if (layer == 0 ? !f.flagged[s] : !held[s]) trial[s] *= factor;
    }
  }
}

}  // namespace

void SetSlotReferenceSums(SlotTrialFrame& f) {
  for (int g = 0; g < kSlotGroups; ++g) {
    f.group_fixed_sum[g] = 0;
    for (int i = 0; i < f.group_count[g]; ++i) {
      const int s = f.group_slots[g][i];
      if (f.flagged[s]) f.group_fixed_sum[g] += f.start[s];
    }
  }
  for (int layer = 0; layer < 2; ++layer) {
    const int met = SlotGroupOf(layer, 1), pearl = SlotGroupOf(layer, 2);
    // Uses the group sums, so these are completed for all eight groups first.
    f.effect_fixed_sum[layer] = f.group_fixed_sum[met] + f.group_fixed_sum[pearl];
    f.effect_start_sum[layer] = 0;
    for (int g : {met, pearl})
      for (int i = 0; i < f.group_count[g]; ++i) f.effect_start_sum[layer] += f.start[f.group_slots[g][i]];
  }
}

void BuildSlotTrial(const SlotTrialFrame& frame, const double current[kSlots], int moved_group, int moved_slot,
                    double step, double trial[kSlots]) {
  BuildLayer(frame, 0, current, moved_group, moved_slot, step, trial);
  BuildLayer(frame, 1, current, moved_group, moved_slot, step, trial);
  // Spreading the excess also changes amounts that the total step may hold, so the total step
  // comes last: it restores the Value slots and then corrects the layer sum around them.
  RedistributeExcess(frame, 0, trial);
  RedistributeExcess(frame, 1, trial);
  ApplyLayerTotal(frame, 0, trial);
  ApplyLayerTotal(frame, 1, trial);
}

}  // namespace engine
