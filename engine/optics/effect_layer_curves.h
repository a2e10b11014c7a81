#pragma once
// The remaining per-colorant curves: a flop-control colorant's offset and flop coefficient
// at a concentration, the layer of one metallic or pearl colorant over white, black and a
// background from its fitted curves, and two curve operations over the geometries.

#include "core/data/spectra.h"

namespace engine {

// Offset of a flop-control colorant: proportional below its first level, linear between
// the levels, flat above the top one.
void FlopControlOffsetCurves(core::AngleSpectra& output, int colorant, double concentration);

// Flop coefficient: 1 at concentration 0 and everywhere for a colorant without levels,
// linear between its seven-level coefficients, flat above the last one.
void FlopCoefficientCurves(core::AngleSpectra& output, int colorant, double concentration);

void MetallicLayerReflectance(int colorant, double concentration, core::AngleSpectra& over_background,
                              core::AngleSpectra& over_white, core::AngleSpectra& over_black,
                              const core::AngleSpectra& background);
void PearlLayerReflectance(int colorant, double concentration, core::AngleSpectra& over_background,
                           core::AngleSpectra& over_white, core::AngleSpectra& over_black,
                           const core::AngleSpectra& background);

// The reference curve toward which AttenuateTowardReference pulls; 0 until a caller sets it.
extern core::AngleSpectra AttenuationReference;

// Pulls each value of `curve` toward AttenuationReference by a Kubelka-Munk factor of
// `value`, with constants for geometries 0..4 (the others are left as they are).
void AttenuateTowardReference(core::AngleSpectra& curve, const core::AngleSpectra& value);

// The spectrum at `angle` from five geometries at increasing `angles`: method 0 linear,
// 1 the quartic through the five, 2 linear on a power-transformed scale.
void AngleSpectraAtAngle(const core::AngleSpectra& spectra, const double angles[5], core::Spectrum31& output,
                         double angle, int method);

}  // namespace engine
