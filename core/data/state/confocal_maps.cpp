/*
 * Reserves both pixel maps statically, zero at start: 1024 x 768 x 4 elements each, 6 MiB for the
 * scanner and 12 MiB for Lab.
 */
#include "core/data/state/confocal_maps.h"

namespace core {

std::int16_t ConfocalScannerMap[kConfocalWidth][kConfocalHeight][4];
float ConfocalLabMap[kConfocalWidth][kConfocalHeight][4];

}  // namespace core
