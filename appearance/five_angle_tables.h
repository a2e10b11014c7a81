#pragma once
// Dense tables over the aspecular angle (0..180 degrees in 1-degree steps) built from a
// five-angle measurement (nominally 15, 25, 45, 75 and 110 degrees), in the table types of
// aspecular_lookups.h. Values are interpolated piecewise linearly in log10 between the
// measured angles, extrapolated along the outermost pairs, and the steps below 15 degrees
// are a damped continuation of the step from 15 to 14.

#include <span>

#include "appearance/aspecular_lookups.h"
#include "appearance/geometry_log_tables.h"
#include "core/colour/colour_types.h"

namespace appearance {

// Each damped step below 15 degrees keeps this share of the one before.
inline constexpr double kFiveAngleDamping = 0.83;

// The five measured aspecular angles, from the first five-angle row of the current
// instrument on: 2 (theta-out + theta-in) for models 22 and 23, else -theta-in - theta-out.
void FiveAngleAspecularAngles(int first_row, float angles[5]);

// First geometry row of the five angles for the colour builder and for the spectral builder.
int FiveAngleColourFirstRow();
int FiveAngleSpectralFirstRow();

// Modes: 0 the XYZ of each row's spectrum (current illuminant and observer, written into
// `xyz`) stored as working RGB; 1 the caller's XYZ stored as working RGB; 2 as 0 stored as
// XYZ; 3 the caller's XYZ stored as XYZ. Any other mode writes no interpolated entry (the
// damping and the weights still run). `weights` get the gradation factor of the
// interpolated L* of every step. Rows the span does not hold read as zero.
void BuildFiveAngleColorTable(std::span<const MeasurementRow> spectra, core::ColourTriple xyz[5], int mode,
                              AspecularColorTable& table, AspecularWeights& weights);
// The same on the 31 bands of each row, without XYZ and weights.
void BuildFiveAngleSpectralTable(std::span<const MeasurementRow> spectra, AspecularSpectralTable& table);
// Angles 15, 45 and 75; channel 0 from record values 2, 8 and 4, channel 1 from 5, 1 and 7.
void BuildThreeAngleTable(const float record[9], int unused, AspecularPairTable& table);

}  // namespace appearance
