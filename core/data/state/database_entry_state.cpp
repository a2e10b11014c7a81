/*
 * Starts the editor's words at 0 and marks all eight sample-image slots as not loaded.
 */
#include "core/data/state/database_entry_state.h"

namespace core {

std::int32_t EditedEntryNumber = 0;
std::int32_t EditedStepIndex = 0;
std::int32_t EditImageMode = 0;
std::int32_t EntryImageLoaded[8] = {};

}  // namespace core
