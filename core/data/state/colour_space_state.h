#pragma once
// The colour-space viewer's words, kept for the program run. User-interface thread.

#include <cstdint>

namespace core {

extern std::int32_t CmsViewKind;     // 0 Lab, 1 La, 2 Lb, 3 ab, 4 RGB, 5 RG, 6 RB, 7 GB; not reset
extern std::int32_t CmsDisplayMode;  // 0 "CMS", 1 "CMS with Data", 2 "Gamut"
extern std::int32_t CmsSliceLevel;   // 0..200, the slice at L* = value / 2
extern std::int32_t CmsBackground;   // 0 black, 1 grey, 2 white

}  // namespace core
