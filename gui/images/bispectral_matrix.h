#pragma once
// The bispectral reflectance matrix of a guide instrument's measurement: reflectance in
// percent over excitation (rows) and emission (columns) wavelengths 360..700 nm by 5 nm, from
// the twelve emission spectra and the two reflectance rows of the measuring program's side
// record, with the rows between measured ones interpolated, the reflectance on the diagonal
// and the diagonal's neighbourhood filled and smoothed into a continuous map.

#include <cstdint>
#include <span>

namespace gui::images::topography {

inline constexpr int kBispectralSize = 69;
using BispectralMatrix = float[kBispectralSize][kBispectralSize];

// The matrix rows of the twelve excitation wavelengths (360, 385, ... 650 nm).
inline constexpr int kExcitationRows[12] = {0, 5, 10, 15, 20, 25, 31, 37, 42, 47, 52, 58};

// Builds `m` (cleared first) from `side`, the 7,392 bytes of the side record; a shorter
// record reads as zeros past its end.
void BuildBispectralMatrix(std::span<const std::uint8_t> side, BispectralMatrix& m);

}  // namespace gui::images::topography
