#pragma once
// The colour block of a sample against a work's target: per geometry of the measuring
// conditions ΔL*, Δa*, Δb* (sample minus target) and ΔE*ab.

#include "core/colour/colour_types.h"
#include "core/colour/tristimulus.h"
#include "core/data/work_tables.h"

namespace app {

void ColourBlockAgainstTarget(const core::AngleSpectra& sample, const core::WorkRecord& w, double (&block)[10][4],
                              int illuminant = core::kIlluminantCurrent, int observer = core::kObserverCurrent);

}  // namespace app
