#pragma once
// The correction policy of the five-language editions and the damped REMAKE search it asks
// for: a first REMAKE correction is blended back towards the formula before it, step by step,
// until the blend matches no better than the goal set for that formula (ScaleMatchPercent),
// so that a colourist's first correction never jumps past what the trial could promise.

#include <functional>

#include "engine/recipe/correction_by_weight.h"

namespace engine {

// 24 blends w = i / 30 after a 20-iteration optimisation; the initial-charge warning above 1.5.
constexpr CorrectionPolicy VldCorrectionPolicy() {
  CorrectionPolicy p;
  p.warning_level = 1.5;
  p.search.steps = 24;
  p.search.first_weight = 0.0;
  p.search.weight_step = 1.0 / 30.0;
  p.search.iterations = 20;
  return p;
}
inline constexpr CorrectionPolicy kVldCorrectionPolicy = VldCorrectionPolicy();

// One blend of the coat type's positions, w x before + (1 - w) x optimised, scaled into the
// formula: coat types 0..2 every position to `before_total`; 3 (solid) the absorption slots and
// flop-control slot 0 to `ratio` (100 when 0; all of it to flop control 0 when the blend is
// empty), the others keep their optimised amounts; 4..7 each layer kept up to 100 and scaled to
// 100 above; any other code the optimised amounts unblended.
SlotValues BlendTowardsBefore(int coat_type, const SlotIds& ids, const SlotValues& before, const SlotValues& optimised,
                              double before_total, double ratio, double w);

// The search of `policy.search`: the first blend whose `match` (a match percent) is not above
// `goal`, else the last one tried. No steps: the optimised amounts.
SlotValues SearchRemakeDamping(const CorrectionPolicy& policy, int coat_type, const SlotIds& ids,
                               const SlotValues& before, const SlotValues& optimised, double before_total, double ratio,
                               int goal, const std::function<int(const SlotValues&)>& match);

}  // namespace engine
