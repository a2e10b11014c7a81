/*
 * Gives the per-side spectra, image statistics and effect values static, zero-initialised storage.
 */
#include "core/data/measure_sides.h"

namespace core {

double SideSpectra[kSideCount][kSideRows][kSideRowValues];
ImageStatFields SideImageStats[kSideCount];
SideEffectValuesRecord SideEffectValues[kSideCount];

}  // namespace core
