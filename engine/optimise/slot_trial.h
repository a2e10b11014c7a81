#pragma once
// The trial formula of one move of the slot-formula amount search: the step on the moved
// slot, every slot group of both layers rebuilt under the fix modes ("Ratio", "Volume",
// "Value"), the slot and class limits, the excess over slot maxima spread over the rest of
// its layer, the base layer brought to its total and the top layer to at most 100.

#include <cstdint>

#include "core/data/formula_types.h"

namespace engine {

// Slot groups by layer and class: group = 4 x layer + class (0 base absorption ... 7 top
// flop control).
inline constexpr int kSlotGroups = 8;
inline constexpr int SlotGroupOf(int layer, int colorant_class) { return 4 * layer + colorant_class; }

// Fix modes per layer, in this order; each 0 none, 1 "Ratio", 2 "Volume", 3 "Value".
inline constexpr int kModeAbsorption = 0, kModeMetallic = 1, kModePearl = 2, kModeFlop = 3, kModeEffect = 4;

// What one search call fixes for all its trials.
struct SlotTrialFrame {
  int group_count[kSlotGroups] = {};
  int group_slots[kSlotGroups][core::kSlotCount] = {};  // in ascending slot order
  double start[core::kSlotCount] = {};
  double maximum[core::kSlotCount] = {};
  double minimum[core::kSlotCount] = {};
  bool flagged[core::kSlotCount] = {};
  bool no_amount[core::kSlotCount] = {};  // flop-control colorant of layer role 2: always 0
  std::int16_t modes[2][5] = {};
  double group_fixed_sum[kSlotGroups] = {};  // S: start amounts of the group's flagged slots
  double effect_fixed_sum[2] = {};           // S_E of each layer
  double effect_start_sum[2] = {};           // E0: start amounts of all metallic and pearl slots
  double base_total = 100;
  bool enforce_lower = false;
  // The class limits bind the base layer only; 0 is no limit.
  double class_maximum[4] = {};
  double class_minimum[4] = {};
};

// The reference sums S, S_E and E0 from the frame's start amounts and flags.
void SetSlotReferenceSums(SlotTrialFrame& frame);

// Builds the trial of a step `step` on slot `moved_slot` of group `moved_group` from the
// current amounts. `trial` carries over: a group whose mode is outside 0..3 keeps the
// values of the previous trial. Slots outside every group are left as they are (0).
void BuildSlotTrial(const SlotTrialFrame& frame, const double current[core::kSlotCount], int moved_group,
                    int moved_slot, double step, double trial[core::kSlotCount]);

}  // namespace engine
