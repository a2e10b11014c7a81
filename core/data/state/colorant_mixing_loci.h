#pragma once
// The colour loci of colorant mixtures: for every colorant of each category, the colour of
// its mixture with a reference colorant at 51 proportions, written by
// BuildColorantMixingLoci (appearance/colorant_mixing_loci.h) after each load of primary
// data and read by the colorant selection. No locking: the start-up loader writes them
// before the windows read them, and every later run is on the user-interface thread.

#include "core/data/tables/colorant_tables.h"

namespace core {

inline constexpr int kMixingLocusBlocks = 4;  // absorption, metallic, pearl, flop-control
inline constexpr int kMixingLocusSteps = 51;
inline constexpr int kMixingLocusGeometries = 10;

struct ColorantMixingLocusBlock {
  // L*, a*, b* of the mixture at step k, per geometry, current illuminant and observer.
  double lab[kColorantSlots][kMixingLocusGeometries][3][kMixingLocusSteps];
  double flop[kColorantSlots][kMixingLocusSteps];   // lightness flop index of the mixture
  double image[kColorantSlots][kMixingLocusSteps];  // first predicted image-band value
};

// [0] absorption colorants with the standard metallic, [1] metallic and [2] pearl colorants
// with the standard black, [3] flop-control colorants with the standard metallic.
extern ColorantMixingLocusBlock ColorantMixingLoci[kMixingLocusBlocks];

}  // namespace core
