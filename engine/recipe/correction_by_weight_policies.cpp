/*
 * Pulls an optimised correction back towards the formula before it. The search steps through blend
 * weights, builds each blend from the same two formulas and passes it to the caller's match
 * function until the goal is met. Each blend is rescaled by coat type before it is matched, so the
 * amounts judged are the amounts returned.
 */
#include "engine/recipe/correction_by_weight_policies.h"

#include "core/data/tables/coat_layout.h"

namespace engine {

namespace {

using core::kFlopSlot0;
using core::kGroupedSlots;

// A layer of a three-coat or candy formula may hold up to 100 %; more is scaled back to 100.
void CapLayer(const std::array<bool, kGroupedSlots>& layer, const SlotIds& ids, SlotValues& a) {
  double sum = 0.0;
  for (int i = 0; i < kGroupedSlots; ++i)
    if (layer[i] && ids[i] != -1) sum += a[i];
  if (sum <= 100.0) return;
  for (int i = 0; i < kGroupedSlots; ++i)
    if (layer[i] && ids[i] != -1) a[i] *= 100.0 / sum;
}

}  // namespace

SlotValues BlendTowardsBefore(int coat_type, const SlotIds& ids, const SlotValues& before, const SlotValues& optimised,
                              double before_total, double ratio, double w) {
  if (!core::IsGroupedCoatType(coat_type)) return optimised;
  const SlotBlocks blocks = BlocksOfCoatType(coat_type);
  SlotValues out = optimised;
  double sum = 0.0;
  for (int i = 0; i < kGroupedSlots; ++i) {
    // Empty slots and slots in neither block keep their optimised amounts.
    if (ids[i] == -1 || !(blocks.first[i] || blocks.second[i])) continue;
    out[i] = w * before[i] + (1.0 - w) * optimised[i];
    if (blocks.first[i]) sum += out[i];
  }
  if (core::IsTwoCoat(coat_type)) {
    if (sum != 0.0)  // an empty blend has nothing to share out
      for (int i = 0; i < kGroupedSlots; ++i)
        if (ids[i] != -1) out[i] *= before_total / sum;
  } else if (core::IsSolid(coat_type)) {
    const double p = ratio == 0.0 ? 100.0 : ratio;
    for (int i = 0; i < kGroupedSlots; ++i) {
      if (!blocks.first[i] || ids[i] == -1) continue;
      // With ratio 60 and a blend summing to 80, an amount of 20 becomes 15. The zero test also
      // avoids a division by zero.
      out[i] = sum != 0.0 ? out[i] * p / sum : (i == kFlopSlot0 ? p : 0.0);
    }
  } else {
    // The layers are capped separately, so together they may hold up to 200.
    CapLayer(blocks.first, ids, out);
    CapLayer(blocks.second, ids, out);
  }
  return out;
}

SlotValues SearchRemakeDamping(const CorrectionPolicy& policy, int coat_type, const SlotIds& ids,
                               const SlotValues& before, const SlotValues& optimised, double before_total, double ratio,
                               int goal, const std::function<int(const SlotValues&)>& match) {
  SlotValues blend = optimised;
  for (int i = 0; i < policy.search.steps; ++i) {
    // With first weight 0 and step 1/30, i = 15 gives w = 0.5, an even mix of both formulas.
    const double w = policy.search.first_weight + i * policy.search.weight_step;
    blend = BlendTowardsBefore(coat_type, ids, before, optimised, before_total, ratio, w);
    if (match(blend) <= goal) break;
  }
  return blend;
}

}  // namespace engine
