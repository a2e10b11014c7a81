#pragma once
// Builds the colour loci of colorant mixtures (core/data/state/colorant_mixing_loci.h): every
// usable colorant mixed with its reference colorant in 51 steps, predicted through the
// two-coat model and the image-band prediction. Run once after each load of primary data and
// of the optical constants.

namespace appearance {

// Without a standard metallic that has data and a first amount, or without a standard
// black, leaves the tables as they are; otherwise clears and rewrites all four blocks.
void BuildColorantMixingLoci();

}  // namespace appearance
