/*
 * Holds 3 x 7 doubles, narrowed to float only when CgImageBandFloats copies them out.
 */
#include "core/data/state/cg_image_bands.h"

namespace core {

double CgImageBands[kCgImageAngles][kCgImageBandCount] = {};

}  // namespace core
