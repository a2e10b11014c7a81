/*
 * Defines the four locus blocks, which read zero until the first build.
 */
#include "core/data/state/colorant_mixing_loci.h"

namespace core {

ColorantMixingLocusBlock ColorantMixingLoci[kMixingLocusBlocks];

}  // namespace core
