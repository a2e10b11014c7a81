#pragma once
// The colour-distribution form of the .pbrdf file: for each of the five measured angles a
// 150 x 150 x 150 block of 16-bit counters over working RGB, counting the colours of one
// measurement image's worth of samples that sweep from the colour halfway to the previous
// angle up to the angle's own colour. No header; the second half of the file is zero.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "appearance/cg/cg_image.h"
#include "appearance/cg/cg_models.h"

namespace appearance {

inline constexpr int kDistributionCells = 150;  // per RGB axis, over 0..1 (1.0 the working white)
inline constexpr int kDistributionPlanes = 5;
inline constexpr int kDistributionColumns = 720;  // one measurement image per plane
inline constexpr int kDistributionLines = 520;
inline constexpr std::size_t kDistributionPlaneBytes = 6750000;
inline constexpr std::size_t kDistributionFileSize = 67500000;

// Byte offset of counter (i, j, k) of plane p: i is the red cell, j the green, k the blue.
constexpr std::size_t DistributionCounterOffset(int p, int i, int j, int k) {
  return static_cast<std::size_t>(p) * kDistributionPlaneBytes +
         (static_cast<std::size_t>(i) * 22500 + static_cast<std::size_t>(j) * 150 + static_cast<std::size_t>(k)) * 2;
}

// The cell of one working-RGB channel: trunc(150 v), values below 0 in cell 0 and from 1.0 up
// in cell 149, so every sample is counted.
int DistributionCell(float channel);

// Clears `image` (kDistributionFileSize bytes) and fills its counters from rows 0 to 4 of the
// spectra; counters stop at 65535.
void FillColourDistribution(const MeasurementRow* spectra, CgImage& image);

// Writes BrdfFolder()/name.pbrdf. Unlike the grid writers it takes an empty name as it stands.
// No output type selects it.
void WritePbrdfColourDistribution(const CgSample& sample, std::string_view name);

}  // namespace appearance
