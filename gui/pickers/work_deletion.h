#pragma once
// Deleting marked works from the picture-faced target picker: each work emptied with its
// edition's defaults and stored empty (target, candidates and the ten history steps). The
// output and history tables in memory belong to the current work, so they are emptied only
// for the writes and put back afterwards unless the current work was among those deleted.
//
// The defaults themselves are shared with the eight-language window, which empties a work
// and fills in a missing colorant total the same way.

#include <cstdint>
#include <span>

#include "core/data/work_tables.h"

namespace gui::pickers {

struct DeletionResult {
  int deleted = 0;  // works emptied
  int failed = 0;   // of them, works whose files could not all be written
};

// Works j (0..199) with marks[j] == 1, in ascending order.
DeletionResult DeleteMarkedWorks(const std::int32_t (&marks)[200]);

// What a work starts from in the editions whose paint systems set defaults; an edition
// without a row sets none but the batch quantity.
struct PaintSystemDefaults {
  std::int32_t edition = -1;
  // The colorant total (percent) of a work without one, by paint system; a paint system past
  // the list leaves the total as it is.
  std::span<const double> colorant_totals = {};
  int solid_paint_system = -1;    // the paint system whose works are all solid colours; -1 none
  bool batch_correction = false;  // an emptied work is corrected for batch production
  bool effect_value_fix = false;  // and by the "Effect Value Fix" correction mode
};
const PaintSystemDefaults& PaintSystemDefaultsFor(std::int32_t edition);

// The colorant total a work of `paint_system` takes when it has none; 0 where none is given.
double DefaultColorantTotal(std::int32_t edition, int paint_system);
// Whether every work of `paint_system` is a solid colour.
bool IsSolidPaintSystem(std::int32_t edition, int paint_system);

// The defaults of a work just cleared (ClearWorkSlot) under `edition` and `paint_system`.
void SetEmptiedWorkDefaults(core::WorkRecord& w, std::int32_t edition, int paint_system);

}  // namespace gui::pickers
