/*
 * Starts the viewer at Lab view, display "CMS", slice L* 0 and a black background.
 */
#include "core/data/state/colour_space_state.h"

namespace core {

std::int32_t CmsViewKind = 0;
std::int32_t CmsDisplayMode = 0;
std::int32_t CmsSliceLevel = 0;
std::int32_t CmsBackground = 0;

}  // namespace core
