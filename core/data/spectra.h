#pragma once
// The spectral shapes every subsystem passes around.

#include <array>

namespace core {

// One reflectance curve, 400 to 700 nm in 10 nm steps, as a fraction (perfect white Y = 100).
using Spectrum31 = std::array<double, 31>;

// Up to ten curves of one sample, one per measuring geometry.
using AngleSpectra = std::array<Spectrum31, 10>;

}  // namespace core
