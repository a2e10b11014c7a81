#pragma once
// The measured part of a spectra table: its first geometries and bands.

#include <algorithm>
#include <cstddef>

#include "core/data/spectra.h"

namespace core {

// The first `geometries` curves' first `bands` values of `from` into `to` (both clamped to the
// table); the rest of `to` is left as it was.
inline void CopyMeasuredPart(const AngleSpectra& from, AngleSpectra& to, int geometries, int bands) {
  const int n = std::clamp(geometries, 0, static_cast<int>(to.size()));
  const int m = std::clamp(bands, 0, static_cast<int>(to[0].size()));
  for (int g = 0; g < n; ++g)
    std::copy_n(from[static_cast<std::size_t>(g)].begin(), m, to[static_cast<std::size_t>(g)].begin());
}

}  // namespace core
