#pragma once
// The amount search of a candy colour (coat types 6 and 7): a base layer that carries the
// effect (absorption 0..3, metallic, pearl and flop control 12, 13 of the grouped formula)
// and a top layer of absorption 4, 5 and flop control 14, predicted together. The base
// layer is brought back to its total on every trial, the top layer is held to at most 100.

#include <cstdint>

#include "core/data/formula_types.h"

namespace engine {

// What one call fixes for all its trials.
struct CandyFrame {
  int n_base = 0, n_met = 0, n_pearl = 0, n_base_flop = 0, n_top_abs = 0, n_top_flop = 0;
  double base_total = 100;  // T
  double start[core::kGroupedSlots] = {};
  double maximum[core::kGroupedSlots] = {};  // base slots only
  double minimum[core::kGroupedSlots] = {};
  double contents_factor[core::kGroupedSlots] = {};  // ContentsRatio / 100, 1 when not set
  bool fixed[core::kGroupedSlots] = {};
  bool no_amount[core::kGroupedSlots] = {};  // flop-control colorant of layer role 2
  double class_maximum[4] = {};              // 0 none
  bool enforce_lower = false;
};

// Builds the trial of step `step` on grouped slot `moved_slot` (-1 none) from `current`.
void BuildCandyTrial(const CandyFrame& frame, const double current[core::kGroupedSlots], int moved_slot, double step,
                     double trial[core::kGroupedSlots]);

// Optimises the amounts of a candy combination against the job's target; arguments as for
// ThreeCoatAmountSearch. Fixed slots (FixFlags) are held; the fix modes play no part. With
// `enforceLower` 1 a stepped base-layer amount is raised to its colorant's minimum.
void CandyAmountSearch(int job, double total, double layerRatio, const std::int32_t* absIds, double* absAmounts,
                       int absCount, const std::int32_t* metIds, double* metAmounts, int metCount,
                       const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount, const std::int32_t* flopIds,
                       double* flopAmounts, int flopCount, int iterationLimit, int enforceLower);

}  // namespace engine
