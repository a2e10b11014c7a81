/*
 * Gauss-Jordan elimination that builds the inverse in the same storage as the matrix it reduces.
 * The source is copied first; each pivot step then swaps, scales and clears rows in the
 * destination. The row swaps are recorded and undone on the columns at the end.
 */
#include "core/numeric/matrix_inversion.h"

#include <cmath>

namespace core {

namespace {

template <int Stride>
int Invert(int n, const double* source, double* d) {
  if (n < 0 || n > Stride) return -1;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) d[r * Stride + c] = source[r * Stride + c];
  }
  int pivot_row[Stride];
  for (int p = 0; p < n; ++p) {
    // The largest absolute value on or below the diagonal; ties keep the upper row.
    int chosen = -1;
    double pivot = 0.0;
    for (int q = p; q < n; ++q) {
      if (std::fabs(d[q * Stride + p]) > std::fabs(pivot)) {
        pivot = d[q * Stride + p];
        chosen = q;
      }
    }
    pivot_row[p] = chosen;
    if (chosen < 0) return -1;
    if (chosen != p) {
      for (int k = 0; k < n; ++k) {
        const double t = d[p * Stride + k];
        d[p * Stride + k] = d[chosen * Stride + k];
        d[chosen * Stride + k] = t;
      }
    }
    // The pivot's slot takes the identity's 1 before the row is divided, so it ends as 1 / pivot.
    d[p * Stride + p] = 1.0;
    for (int k = 0; k < n; ++k) d[p * Stride + k] /= pivot;
    for (int q = 0; q < n; ++q) {
      if (q == p) continue;
      const double f = d[q * Stride + p];
      // Cleared before the subtraction, which then leaves -f / pivot here, the inverse's entry.
      d[q * Stride + p] = 0.0;
      for (int k = 0; k < n; ++k) d[q * Stride + k] -= d[p * Stride + k] * f;
    }
  }
  // Row interchanges become column interchanges, last first.
  for (int index = n - 2; index >= 0; --index) {
    // The last pivot can only choose its own row, so the walk starts at n - 2.
    const int other = pivot_row[index];
    if (other == index) continue;
    for (int r = 0; r < n; ++r) {
      const double t = d[r * Stride + index];
      d[r * Stride + index] = d[r * Stride + other];
      d[r * Stride + other] = t;
    }
  }
  return 0;
}

}  // namespace

int InvertMatrix6(int n, const double* source, double* destination) { return Invert<6>(n, source, destination); }

int InvertMatrix10(int n, const double* source, double* destination) { return Invert<10>(n, source, destination); }

}  // namespace core
