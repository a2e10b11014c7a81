#pragma once
// The band regions the models' loops run over: every geometry's first `bands` bands of a curve
// array, which with every band are one block of storage.

#include <cstring>

#include "core/data/spectra.h"
#include "engine/optics/optical_tables.h"

#ifndef ORBANTH_INLINE_LAMBDA
#define ORBANTH_INLINE_LAMBDA __attribute__((always_inline))
#endif

namespace engine::detail {

// The values of every geometry's first `bands` bands, at their index in a curve array's
// storage; with every band they are one block, which the band loops run over in lanes. A body
// reads and writes the arrays at its own index only, so no two indices depend on each other.
template <typename Body>
ORBANTH_INLINE_LAMBDA inline void EachBand(int geometries, int bands, Body&& body) {
  if (bands == kMaxBands) {
    const int n = geometries * kMaxBands;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
    for (int i = 0; i < n; ++i) body(i);
    return;
  }
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) body(g * kMaxBands + b);
}

inline double* Flat(core::AngleSpectra& a) { return a[0].data(); }
inline const double* Flat(const core::AngleSpectra& a) { return a[0].data(); }

// The geometries' first `bands` bands; with every band the region is one block.
inline void CopyRegion(const core::AngleSpectra& from, core::AngleSpectra& to, int geometries, int bands) {
  if (bands == kMaxBands) {
    std::memcpy(to[0].data(), from[0].data(), sizeof(double) * kMaxBands * geometries);
    return;
  }
  for (int g = 0; g < geometries; ++g) std::memcpy(to[g].data(), from[g].data(), sizeof(double) * bands);
}

// The same region of two arrays, to the bit.
inline bool SameRegion(const core::AngleSpectra& a, const core::AngleSpectra& b, int geometries, int bands) {
  if (bands == kMaxBands) return std::memcmp(a[0].data(), b[0].data(), sizeof(double) * kMaxBands * geometries) == 0;
  for (int g = 0; g < geometries; ++g)
    if (std::memcmp(a[g].data(), b[g].data(), sizeof(double) * bands) != 0) return false;
  return true;
}

}  // namespace engine::detail
