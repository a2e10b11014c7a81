/*
 * Defines the one entry record, all zero at program start.
 */
#include "core/data/state/remain_entry_values.h"

namespace core {

RemainEntryRecord RemainEntryValues = {};

}  // namespace core
