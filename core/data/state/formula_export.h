#pragma once
// The working record the formulation text export fills with the shown formula before it writes
// its lines: the grouped ids and amounts, the additives (kept, not written) and the slot form.
// User-interface thread.

#include <cstdint>

#include "core/data/formula_types.h"

namespace core {

struct FormulaExportRecordType {
  GroupedFormula Grouped{};
  std::int16_t AdditiveIds[kExtraMaterials]{};
  float AdditiveAmounts[kExtraMaterials]{};
  SlotFormula Slots{};
};
extern FormulaExportRecordType FormulaExportRecord;

}  // namespace core
