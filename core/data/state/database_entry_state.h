#pragma once
// What the database entry editor and the list windows keep of the entry shown. User-interface
// thread.

#include <cstdint>

namespace core {

// The values the editor reads of its caller.
extern std::int32_t EditedEntryNumber;
extern std::int32_t EditedStepIndex;
extern std::int32_t EditImageMode;
// The load flags of the list windows' sample-image slots 1-8 (1-4 the entry's target images,
// 5-8 its step's trial images), one array for both windows.
extern std::int32_t EntryImageLoaded[8];

}  // namespace core
