#pragma once
// The three-coat model: a solid base coat (absorption entries 1..4 with flop-control entry 1
// as its white) under a translucent top layer carrying the effect pigments (absorption
// entries 5 and 6 at 0.9 of their amounts, all metallic and pearl entries, flop-control
// entries 2 and 3).

#include <cstdint>

#include "core/data/spectra.h"

namespace engine {

// variant 0: the top layer over the predicted base coat; 1: the top layer over the
// caller's substrate; 2: the base coat alone, uncorrected. Variants 0 and 1 are corrected
// once at the end (three-coat weighing) when ReferenceCorrectionSwitch is 1, which is held
// at 0 while the base coat is predicted. Another variant does nothing.
void SimulateThreeCoatReflectance(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                  const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                  const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                  const std::int32_t flop_ids[3], const double flop_amounts[3],
                                  core::AngleSpectra& result, const core::AngleSpectra& substrate, int variant);

// The two-coat kernel with one difference: a layer without metallic or pearl amount gets
// the flop-control factor 1.
void ComputeThreeCoatReflectance(const std::int32_t* absorption_ids, const double* absorption_amounts,
                                 int absorption_count, const std::int32_t* metallic_ids,
                                 const double* metallic_amounts, int metallic_count, const std::int32_t* pearl_ids,
                                 const double* pearl_amounts, int pearl_count, const std::int32_t* flop_ids,
                                 const double* flop_amounts, int flop_count, core::AngleSpectra& result,
                                 const core::AngleSpectra& substrate, int curve_mode);

}  // namespace engine
