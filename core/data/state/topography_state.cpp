/*
 * Defines the topography viewer's settings, which start at 0 except for Image3LSLevel at 100.
 */
#include "core/data/state/topography_state.h"

namespace core {

std::int32_t Image3ViewMode = 0;
std::int32_t Image3SlotLoaded[4] = {};
std::int32_t Image3GraphKind = 0;
std::int32_t Image3Illuminant = 0;
std::int32_t Image3Zoom = 0;
std::int32_t Image3LSLevel = 100;
std::int32_t Image3PanX = 0, Image3PanY = 0;

}  // namespace core
