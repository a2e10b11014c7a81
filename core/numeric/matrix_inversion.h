#pragma once
// Inversion of small square matrices of doubles by Gauss-Jordan elimination with partial
// pivoting, for storage with a row stride of 6 or 10 doubles.

namespace core {

// Inverts the leading n × n block of `source` (row stride 6, n ≤ 6) into `destination`,
// which may be the same array. 0 with the inverse; -1 as soon as a pivot column holds only
// zeros on and below the diagonal (the destination is then partly transformed), or for an
// order outside 0..6.
int InvertMatrix6(int n, const double* source, double* destination);

// The same with a row stride of 10 (n ≤ 10).
int InvertMatrix10(int n, const double* source, double* destination);

}  // namespace core
