#pragma once
// The cube root of the CIELAB function, inside every optimiser loop: a polynomial start on
// the mantissa and one Halley step, within 1 ulp of the exact cube root (std::cbrt of this
// platform is within 2) and about twice as fast.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace core {

namespace cube_root_detail {
inline constexpr double kRootOf2r[3] = {1.0, 1.2599210498948731648, 1.5874010519681994748};
inline constexpr double k2r[3] = {1.0, 2.0, 4.0};
}  // namespace cube_root_detail

inline double CubeRoot(double x) {
  if (!(x >= DBL_MIN && x <= DBL_MAX)) return std::cbrt(x);  // zero, negative, subnormal, inf, NaN
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>(bits >> 52);  // 1..2046 for normal numbers
  const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);  // [1, 2)
  // exponent = 3q + r with r in 0..2, without a branch on the exponent's sign.
  const int shifted = biased + 3;  // exponent + 1026, 1026 = 3 · 342
  const int q = shifted / 3 - 342;
  const int r = shifted - 3 * (shifted / 3);
  // Degree-5 Chebyshev fit of m^(1/3) on [1, 2], relative error below 1.8e-6.
  double p = 0.0050729533252774918054;
  p = p * m - 0.048318320681661139681;
  p = p * m + 0.1966547970136007771;
  p = p * m - 0.46029772676962090378;
  p = p * m + 0.83174314424793097742;
  p = p * m + 0.47514693623890252999;
  double t = p * cube_root_detail::kRootOf2r[r];
  const double a = m * cube_root_detail::k2r[r];
  // Halley's step as a small correction, so its own rounding stays below half an ulp.
  const double t3 = t * t * t;
  t = t + t * (a - t3) / (t3 + t3 + a);
  return t * std::bit_cast<double>(static_cast<std::uint64_t>(q + 1023) << 52);
}

}  // namespace core
