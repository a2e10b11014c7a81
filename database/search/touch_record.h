#pragma once
// The one record assembly of the touch database screen: a formula of the current work (its
// current step, or the chosen candidate) written as step 0 of a database entry without
// reflectance, under the texts, tolerance and extra header items the caller put into
// DBSearchCriteria, each group of the formula into its layer's total by the step's coat code.

#include <cstdint>

#include "core/data/formula_types.h"

namespace database {

struct TouchRecordFormula {
  core::GroupedFormula grouped{};
  core::SlotFormula slots{};
  std::int16_t extra_ids[core::kExtraMaterials]{};
  double extra_amounts[core::kExtraMaterials]{};
};

// The step coat code a work coat type is registered with (0 for types without one).
int TouchStepCoatCode(int coat_type);

// The base (total 1) and top (total 2) sums of a formula by the step coat code.
struct LayerTotals {
  double base = 0, top = 0;
};
LayerTotals TouchLayerTotals(const TouchRecordFormula& f, int step_coat_code);

// Fills the record buffers and writes entry `entry` of the set in use (header and comment,
// then the step, then the index); 1 when all three writes succeeded, 0 at the first failure.
int BuildDatabaseRecord(int entry, const TouchRecordFormula& f, int coat_type);

}  // namespace database
