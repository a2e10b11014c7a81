#pragma once
// Metamerism indices of a pair of reflectance curves against the two test illuminants.

namespace core {

// The mean residual difference under the test illuminants after the difference under the
// current illuminant is removed, each illuminant's L*a*b* taken under its SPD in the
// UserIlluminantTable with its own white point. An empty slot (-1) uses its built-in
// fallback (test 1 A, test 2 F10, current D65). `mode` is not consulted. 0 when both test
// slots are empty.
double MetamerismIndex(int mode, int observer, const double* first, const double* second);

// The same through the tristimulus weighting (codes 100, 101, 99, observer 99). Mode 0:
// the change of the pair's difference from test illuminant 1 to test illuminant 2; mode 1:
// the mean residual as above; other modes 0.
double MetamerismIndexPair(int mode, const double* first, const double* second);

}  // namespace core
