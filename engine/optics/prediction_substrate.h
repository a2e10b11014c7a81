#pragma once
// The substrate a work's formula is predicted over. A formulation predicts its candidates so,
// and whatever predicts one of them again (the simulations, the stored prediction after an
// edit) must use the same ground, or the same formula shows another colour.

#include "core/data/spectra.h"

namespace engine {

// The measured substrate, or, when it holds no measurement (its first value is 0), the mean
// of the white and the black calibration panels, geometry by geometry and band by band.
core::AngleSpectra PredictionSubstrate(const core::AngleSpectra& measured);

}  // namespace engine
