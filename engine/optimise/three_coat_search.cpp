#include "engine/optimise/three_coat_search.h"

#include "engine/optimise/layered_search_support.h"

namespace engine {
namespace {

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
  for (int s = r.first; s < r.first + r.count; ++s) {
    double t = current[s];
    if (s == moved) {
      t += step;
      if (t < 0) t = 0.001;
    }
    if (t > f.maximum[s]) t = f.maximum[s];
    if (f.enforce_lower && t < f.minimum[s]) t = f.minimum[s];
    trial[s] = t;
  }
}

// "Ratio": fixed slots at their start proportions of S + step, the others at step / count.
void RatioRange(const ThreeCoatFrame& f, Range r, double fixed_sum, double step, double trial[kSlots]) {
  for (int s = r.first; s < r.first + r.count; ++s) {
    double t = (fixed_sum != 0 && f.fixed[s]) ? (fixed_sum + step) * f.start[s] / fixed_sum : step / r.count;
    if (t < 0) t = 0.001;
    trial[s] = t;
  }
}

// The class maximum, then the class minimum, of the job; a group without amount is left.
void ApplyClassLimits(const ThreeCoatFrame& f, Range r, int colorant_class, double trial[kSlots]) {
  double sum = RangeSum(r, trial);
  const double maximum = f.class_maximum[colorant_class], minimum = f.class_minimum[colorant_class];
  if (maximum != 0 && maximum < sum) {
    ScaleRange(r, maximum / sum, trial);
    sum = RangeSum(r, trial);
  }
  if (minimum != 0 && minimum > sum && sum != 0) ScaleRange(r, minimum / sum, trial);
}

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

double JointFactor(const ThreeCoatFrame& f, Range r, int colorant_class, const double trial[kSlots]) {
  const double sum = RangeSum(r, trial);
  if (sum == 0) return 1;
  double factor = 1;
  const double maximum = f.class_maximum[colorant_class], minimum = f.class_minimum[colorant_class];
  if (maximum != 0 && maximum < sum) factor = maximum / sum;
  if (minimum != 0 && minimum > sum) factor = minimum / sum;
  return factor;
}

bool IsHeldMode(const ThreeCoatFrame& f, int s, int held_mode) {
  if (!f.fixed[s]) return false;
  if (s >= kMet0 && s < kFlop0)
    return f.modes[s < kPearl0 ? 1 : 2] == held_mode || f.modes[4] == held_mode;
  return f.modes[s < kMet0 ? 0 : 3] == held_mode;
}

}  // namespace

void BuildThreeCoatTrial(const ThreeCoatFrame& f, const double current[kSlots], int moved, double step,
                         double trial[kSlots]) {
  const Range base{0, f.n_base}, top_abs{4, f.n_top_abs}, met{kMet0, f.n_met}, pearl{kPearl0, f.n_pearl},
      top_flop{kFlop0 + 1, f.n_top_flop};
  const double T = f.base_total;

  // Base absorption, filled up to T by the base flop-control colorant.
  double as_is = 0;
  for (int s = 0; s < base.count; ++s) {
    double t = current[s];
    if (s == moved) {
      t += step;
      if (t < 0) t = 0.001;
    }
    trial[s] = t;
    as_is += t / f.contents_factor[s];
  }
  if (as_is > T) {
    ScaleRange(base, T / as_is, trial);
    as_is = T;
  }
  if (f.n_base_flop) trial[kFlop0] = T - as_is;

  BuildTopGroup(f, top_abs, 0, f.modes[0], f.fixed_top_abs, current, moved, step, trial);

  const int effect = f.modes[4];
  if (effect == 0) {
    BuildTopGroup(f, met, 1, f.modes[1], f.fixed_met, current, moved, step, trial);
    BuildTopGroup(f, pearl, 2, f.modes[2], f.fixed_pearl, current, moved, step, trial);
  } else if (effect >= 1 && effect <= 3) {
    if (effect == 1) {
      const double fixed_effect = f.fixed_met + f.fixed_pearl;
      RatioRange(f, met, fixed_effect, step, trial);
      RatioRange(f, pearl, fixed_effect, step, trial);
    } else {
      MoveRange(f, met, current, moved, step, trial);
      MoveRange(f, pearl, current, moved, step, trial);
    }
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
  if (excess > 0 && rest > 0)
    for (Range r : top)
      for (int s = r.first; s < r.first + r.count; ++s)
        if (!capped[s]) trial[s] *= (rest + excess) / rest;

  // Base layer at most T, its fixed slots held at their start.
  double kept = 0, free_part = 0;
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
      if (IsHeldMode(f, s, 3)) {
        trial[s] = f.start[s];
        held[s] = true;
      } else if (IsHeldMode(f, s, 2)) {
        held[s] = true;
      }
      (held[s] ? kept : free_part) += trial[s];
    }
  if (kept + free_part > 100 && free_part > 0)
    for (Range r : top)
      for (int s = r.first; s < r.first + r.count; ++s)
        if (!held[s]) trial[s] *= (100 - kept) / free_part;
}

}  // namespace engine
