#pragma once
// The amount search of a three-coat colour (coat types 4 and 5): a base layer of
// absorption colorants filled up to its total by one flop-control colorant, and a top
// layer of absorption, metallic, pearl and flop-control colorants, predicted together.
// Slots are those of the grouped formula (absorption 0..5, metallic 6..8, pearl 9..11,
// flop control 12..14): base absorption 0..3 and flop control 12; top absorption 4, 5,
// metallic, pearl and flop control 13, 14.

#include <cstdint>

#include "core/data/formula_types.h"

namespace engine {

// What one call fixes for all its trials.
struct ThreeCoatFrame {
  int n_base = 0, n_base_flop = 0, n_top_abs = 0, n_met = 0, n_pearl = 0, n_top_flop = 0;
  double base_total = 100;  // T
  double start[core::kGroupedSlots] = {};
  double maximum[core::kGroupedSlots] = {};
  double minimum[core::kGroupedSlots] = {};
  double contents_factor[core::kGroupedSlots] = {};  // ContentsRatio / 100, 1 when not set
  bool fixed[core::kGroupedSlots] = {};
  bool no_amount[core::kGroupedSlots] = {};  // flop-control colorant of layer role 2
  std::int16_t modes[5] = {};                // absorption, metallic, pearl, flop control, effect
  double fixed_top_abs = 0, fixed_met = 0, fixed_pearl = 0, fixed_top_flop = 0;  // S_TopAbs ...
  double class_maximum[4] = {}, class_minimum[4] = {};                           // 0 none
  bool enforce_lower = false;
};

// Builds the trial of step `step` on grouped slot `moved_slot` (-1 none) from `current`.
// `trial` carries over: a group whose mode is outside 0..3 keeps its previous trial.
void BuildThreeCoatTrial(const ThreeCoatFrame& frame, const double current[core::kGroupedSlots], int moved_slot,
                         double step, double trial[core::kGroupedSlots]);

// Optimises the amounts of a three-coat combination against the job's target. The four
// groups are those of the grouped formula (6, 3, 3 and 3 entries); a group's colorants are
// those from its first entry up to the first empty one, whatever the counts say.
// `layerRatio` is not read. With `enforceLower` 1 a stepped top-layer amount is raised to
// its colorant's minimum. Before the search the given base amounts are brought to the base
// total in place; at the end the arrays hold the best amounts found.
void ThreeCoatAmountSearch(int job, double total, double layerRatio, const std::int32_t* absIds, double* absAmounts,
                           int absCount, const std::int32_t* metIds, double* metAmounts, int metCount,
                           const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                           const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit,
                           int enforceLower);

}  // namespace engine
