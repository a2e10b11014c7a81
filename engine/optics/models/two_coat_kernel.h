#pragma once
// The two-coat kernel shared by the two-coat and the three-coat top-layer models.

#include "core/data/spectra.h"
#include "engine/optics/models/model_support.h"

namespace engine::detail {

// flop_needs_effect: the three-coat rule, under which a layer without metallic or pearl
// amount gets the flop-control factor 1.
void RunTwoCoatKernel(const GroupedFormula& formula, core::AngleSpectra& result, const core::AngleSpectra& substrate,
                      int curve_mode, bool flop_needs_effect);

}  // namespace engine::detail
