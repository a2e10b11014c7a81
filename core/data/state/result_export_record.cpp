/*
 * Defines the export block with its own defaults, and binder codes that start empty.
 */
#include "core/data/state/result_export_record.h"

namespace core {

ResultExportBlock ResultExportRecord;
char SolidBinderCodes[4][kBinderCodeLength + 1] = {};

}  // namespace core
