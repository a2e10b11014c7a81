#pragma once
// The Audi 2000 multi-angle colour difference: per-geometry tolerances that grow with the
// standard's lightness and chroma gradients over the aspecular angle.

#include "core/colour/colour_types.h"

namespace core {

// Over the geometry count of the measuring conditions: the per-geometry differences and
// weights, (mean, maximum), and the weights interpolated at `angle` into
// `weights_at_angle` (left as the caller filled it when no pair of geometries brackets
// the angle). Mode 0 judges the maximum, mode 1 the mean and the maximum (parametric
// factors 2.0, 1.2, 1.2, 1.8, 1.2). Returns the pass class: 1 pass, 2 borderline, 0 fail
// (always 0 for another mode, whose differences use the factors of mode 0).
int DeltaEAudi2000(double* differences, double result[2], const ColourTriple* sample, const ColourTriple* standard,
                   ColourTriple* weights, int mode, double angle, ColourTriple& weights_at_angle);

// The variant for a three-angle measurement (15°, 45°, 105°) laid out in positions 1, 3
// and 5 of a six-angle block (−15, 15, 25, 45, 75, 110). Returns 0.
int DeltaEAudi2000ThreeAngle(double differences[6], double result[2], const ColourTriple* sample,
                             const ColourTriple* standard);

// Values at the two `targets` of a constrained cubic through (x[k], y[k]). Returns 0, or
// -1 with `out` unchanged when the cubic's system cannot be solved.
int InterpolateMissingAngles(const double x[3], const double y[3], const double targets[2], double out[2]);

}  // namespace core
