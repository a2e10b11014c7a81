#pragma once
// The transmission curve of a metallic or pearl colorant's layer (1 hides nothing, 0 hides
// the background completely) at one geometry and an arbitrary concentration, from the
// factors fitted at its two transmission panels.
//
// Category 0 reads the metallic tables, 1 the pearl tables (another value only applies the
// final limits to what the curve holds); background 0 the factors fitted over white, any
// other value those fitted over black. Bands 0 to the calculation band count minus 1.

#include "core/data/spectra.h"

namespace engine {

// Lines through the panels with a blend toward 1 below the first panel; limited to 0..1.
void ColorantCoefficientCurves(core::Spectrum31& curve, int colorant, int geometry, double concentration, int category,
                               int background);
// The same at every geometry of the measuring conditions, in one pass where the lane forms are
// in place.
void ColorantCoefficientCurveSet(core::AngleSpectra& curves, int colorant, double concentration, int category,
                                 int background);

// The hidden part 1 - T as a power law of concentration; limited to 0.01..0.99.
void ColorantTransmissionPowerCurve(core::Spectrum31& curve, int colorant, int geometry, double concentration,
                                    int category, int background);

}  // namespace engine
