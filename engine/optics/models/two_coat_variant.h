#pragma once
// An alternative formulation of the two-coat kernel: a fixed underlayer, effect layers at
// each group's own sum, and a correction of the top film by the measured deviation of the
// absorption colorants' mixtures with the standard metallic.

#include <cstdint>

#include "core/data/spectra.h"

namespace engine {

// The ten GroupedFormula arguments and the effect panel set (curve_mode); corrects the
// result by the references itself when ReferenceCorrectionSwitch is 1.
void ComputeTwoCoatReflectanceVariant(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                      const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                      const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                      const std::int32_t flop_ids[3], const double flop_amounts[3],
                                      core::AngleSpectra& result, const core::AngleSpectra& substrate, int curve_mode);

}  // namespace engine
