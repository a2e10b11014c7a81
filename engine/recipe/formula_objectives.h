#pragma once
// The scores by which a predicted or stored formula is judged against its target: the
// objective the amount optimisers minimise, its appearance terms, simpler spectral and
// tristimulus distances, the user-weighted criterion and the database match scores.
//
// All read the job of CurrentWork and the measuring conditions; none writes anything but
// CriterionObjective, which stores its per-geometry colour differences in the caller's
// array. Reflectances are floored before a logarithm (at 1e-6) and cube roots see no
// negative value, so no score is ever NaN.

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "engine/texture/image_band_values.h"

namespace engine {

// 1 / ((1 - |d / 38|)^2 + 1) with d = detection theta - incidence theta of geometry row i of
// the working geometry (subtracted in single precision).
double GeometryWeight(int i);

// Colour difference and cube-root spectral distance of two curves (bands 410..690 nm).
double SpectralColourDistance(const core::Spectrum31& a, const core::Spectrum31& b);

// Weighted mean over the enabled geometries (entry exactly 1) of a band-weighted cube-root
// distance (mode 0) or the CIELAB difference (mode 1). 0 for another mode or when no
// geometry is enabled.
double MultiAngleSpectralError(const core::AngleSpectra& a, const core::AngleSpectra& b, int mode,
                               const int enabled[10]);

// Weighted sum over the matching geometries of the cube-root distance of the tristimulus
// values (mode 0) or the CIELAB difference (mode 1), divided by the geometry count.
double MultiAngleXyzError(const core::ColourTriple a[10], const core::ColourTriple b[10], int mode, int unused = 0);
double XyzError(const core::ColourTriple& a, const core::ColourTriple& b, int mode);

// The optimisers' objective: the angle-weighted colour differences plus, when the target
// has a spectrum, the weighted spectral and log-spectral distances. With the job's priority
// on it is CriterionObjective, which overwrites `differences`.
double FormulaObjective(double differences[10], const core::AngleSpectra& target, const core::AngleSpectra& prediction);
// The same for many predictions against one target, whose log-spectral terms are computed
// once: the same value to the bit.
struct FormulaObjectiveTarget {
  core::AngleSpectra log_terms;
};
void PrepareFormulaObjectiveTarget(const core::AngleSpectra& target, FormulaObjectiveTarget& prepared);
double FormulaObjective(double differences[10], const core::AngleSpectra& target,
                        const FormulaObjectiveTarget& prepared, const core::AngleSpectra& prediction);

// Distance of the predicted image bands from the measured ones (row 3 of each angle's rows
// part); angle 1 counts for MeasureType 0 and 3 and above, angle 2 only for 0 and above 8.
double ImageBandDifference(const float (&measured_rows)[kImageAngleCount][4][8], const ImageBandValues& predicted);

// Weighted texture distance (target first); with DeltaEVariant 3 the mean of the custom
// texture differences at 15 and 45 degrees.
double TextureValuesDistance(const core::TextureValues& a, const core::TextureValues& b);

// The priority-weighted score; writes each geometry's colour difference (the job's formula
// code) into `differences`. `geometry` is only handed on as the geometry index of the
// colour difference.
double CriterionObjective(int geometry, double differences[10], const core::AngleSpectra& target,
                          const core::AngleSpectra& prediction);

// Ranking of a database hit: colour criterion and texture difference.
double DbMatchScore(double differences[10], const core::AngleSpectra& target, const core::AngleSpectra& candidate,
                    const core::TextureValues& a, const core::TextureValues& b);

// The same with the parts chosen by kind (0 colour, 1 image, 2 texture, 3 colour and image,
// 4 colour and texture, 5 image and texture, 6 all; others none).
double DbMatchScoreByKind(double differences[10], const core::AngleSpectra& target, const core::AngleSpectra& candidate,
                          const float (&measured_rows)[kImageAngleCount][4][8], const ImageBandValues& predicted,
                          const core::TextureValues& a, const core::TextureValues& b, int kind);

}  // namespace engine
