#pragma once
// The reflectance of a layer of one metallic or pearl colorant alone at a concentration,
// over the white substrate, over the black substrate and over a given background, at
// every geometry and band: its calibration panels (with the clear panel standing for
// concentration 0) interpolated over concentration by piecewise curves chosen by the shape
// of the readings, and the two substrate readings mixed linearly by the background.

#include "core/data/spectra.h"

namespace engine {

// category 0 metallic, 1 pearl; mode 0 the main panel set, 1 the second set, another
// value does nothing. Geometries and bands of the measuring conditions are written.
void ColorantCurveByMode(int category, int colorant, double concentration, core::AngleSpectra& over_background,
                         core::AngleSpectra& over_white, core::AngleSpectra& over_black,
                         const core::AngleSpectra& background, int mode);

// Compresses high values of two curves with exponents chosen by selector 0..4.
void CompressCurvePair(core::Spectrum31& first, core::Spectrum31& second, int selector);

}  // namespace engine
