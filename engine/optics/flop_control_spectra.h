#pragma once
// The flop-control factor of the last two-coat prediction of a stored formula on this
// thread: every SimulateTwoCoatReflectance rewrites it for the geometries and bands of the
// measuring conditions, 1 where the formula holds no flop-control amount, otherwise
// 10^-(the flop-control colorants' interpolated coefficients), at least 0.01. The check
// graphs plot it for a flop-control colorant. Unlike the layer quantities of the kernels,
// no other model and no reference correction writes it.

#include "core/data/spectra.h"

namespace engine {

extern thread_local core::AngleSpectra FlopControlSpectra;

}  // namespace engine
