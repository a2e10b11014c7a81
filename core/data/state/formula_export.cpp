/*
 * Defines the one export record in static storage, shared by every export.
 */
#include "core/data/state/formula_export.h"

namespace core {

FormulaExportRecordType FormulaExportRecord;

}  // namespace core
