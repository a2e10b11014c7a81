/*
 * Starts the viewer at display 0 with its 13 image flags clear.
 */
#include "core/data/state/confocal_state.h"

namespace core {

std::int32_t ConfocalViewMode = 0;
std::int32_t ConfocalImageLoaded[13] = {};

}  // namespace core
