/*
 * Defines the viewer's display words, all zero at start, and the chosen path, which starts empty.
 */
#include "core/data/state/image_capture_state.h"

namespace core {

std::int32_t ImageDisplayKind = 0;
std::int32_t ImageLoadState = 0;
std::int32_t ImageProcessView = 0;
std::int32_t ImageBlockColumns = 0, ImageBlockRows = 0;
std::string ChosenImagePath;

}  // namespace core
