#pragma once
// Small helpers the optics engine shares: checks that keep every table index in range, the
// position of a background between the calibration substrates, and the fields of the
// current work that the models read.

#include <cstdint>

#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace engine::detail {

inline bool ValidColorant(int colorant) { return colorant >= 0 && colorant < core::kColorantSlots; }

// Where a background b lies between the black (gb) and white (gw) calibration substrates,
// 0 at black and 1 at white, not clamped. Equal substrates cannot place it; they give the
// mean of both readings.
inline double SubstratePosition(double b, double gw, double gb) {
  const double span = gw - gb;
  return span != 0.0 ? (b - gb) / span : 0.5;
}

inline const core::WorkRecord* CurrentWorkRecord() {
  const int w = core::CurrentWork;
  return (w >= 0 && w < core::kWorkCount) ? &core::WorkTable[w] : nullptr;
}

inline int CurrentDualCondition() {
  const core::WorkRecord* w = CurrentWorkRecord();
  return w ? w->DualCondition : 0;
}

// The current work's dual condition, but 0 for a pair whose partner lies outside the work
// table: the database stage stored that job's references singly, so they are weighed so.
inline int CurrentPairedDualCondition() {
  const int dual = CurrentDualCondition();
  if ((dual == 1 || dual == 2) && core::LinkedDualCondition(core::CurrentWork) == 0) return 0;
  return dual;
}

// The first flop-control colorant that the current work selects with state 3, or -1.
inline int SelectedFlopControlColorant() {
  const core::WorkRecord* w = CurrentWorkRecord();
  if (!w) return -1;
  for (int k = 0; k < core::kColorantSlots; ++k) {
    if (w->SelectionStates[core::kFlopControl][k] == 3) return k;
  }
  return -1;
}

}  // namespace engine::detail
