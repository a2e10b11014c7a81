#pragma once
// Smoothing and normalising of one Spectrum31. The routines compute on all 31 positions and
// write back the first n values, n the measurement band count of the measuring conditions
// (at most 31).

#include "core/data/spectra.h"

namespace core {

// Mode 0 divides by the largest absolute value, mode 1 maps smallest..largest onto 0..1;
// a flat curve gives 1.0 everywhere whatever the mode; another mode leaves `output` as it is.
void NormalizeSpectrum(const core::Spectrum31& curve, core::Spectrum31& output, int mode);

// A moving average with one of five rules (0..4) at the ends; another rule changes nothing.
void SmoothSpectrum(core::Spectrum31& curve, int rule);

// Smooths only the stretches of at least four values where the curve dips below `level`
// and comes back (its ends stand at 1000, above any level in use).
void SmoothSpectrumCrossings(core::Spectrum31& curve, double level);

}  // namespace core
