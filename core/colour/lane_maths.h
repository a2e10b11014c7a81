#pragma once
// The arc tangent, exponential and sine of the colour differences, written so that a loop
// over lanes of doubles can become vector code: no call, no branch, no table, every case a
// selection. Each is within 2 ulps of the C library's over the domain it states, and gives
// the same bits on every processor (no fused multiply-add: the tree builds with
// -ffp-contract=off).

#include <bit>
#include <cmath>
#include <cstdint>

namespace core {

// atan2(y, x) in radians for finite y, x not both 0, with the sign of y as the C library's
// (so atan2(±0, x < 0) = ±π). The rational form of Cody and Waite on [0, 0.66], the argument
// brought there by atan t = π/4 + atan((t - 1)/(t + 1)) and the octants' symmetries.
inline __attribute__((always_inline)) double LaneAtan2(double y, double x) {
  constexpr double kFullPi = 3.14159265358979323846, kHalfPi = 1.57079632679489661923;
  constexpr double kQuarterPi = 0.78539816339744830962;
  constexpr double kHalfPiRest = 6.123233995736765886130e-17;  // π/2 - kHalfPi
  constexpr double p0 = -8.750608600031904122785e-01, p1 = -1.615753718733365076637e+01,
                   p2 = -7.500855792314704667340e+01, p3 = -1.228866684490136173410e+02,
                   p4 = -6.485021904942025371773e+01;
  constexpr double q0 = 2.485846490142306297962e+01, q1 = 1.650270098316988542046e+02, q2 = 4.328810604912902668951e+02,
                   q3 = 4.853903996359136964868e+02, q4 = 1.945506571482613964425e+02;
  const double ax = std::fabs(x), ay = std::fabs(y);
  const bool steep = ay > ax;
  const double num = steep ? ax : ay, den = steep ? ay : ax;  // num / den in [0, 1]
  const bool upper = num > 0.66 * den;
  const double z = upper ? (num - den) / (num + den) : num / den;
  const double z2 = z * z;
  const double ratio = z2 * ((((p0 * z2 + p1) * z2 + p2) * z2 + p3) * z2 + p4) /
                       (((((z2 + q0) * z2 + q1) * z2 + q2) * z2 + q3) * z2 + q4);
  double a = z * ratio + z;
  a = upper ? (kQuarterPi + a) + 0.5 * kHalfPiRest : a;
  a = steep ? (kHalfPi - a) + kHalfPiRest : a;
  a = x < 0.0 ? (kFullPi - a) + 2.0 * kHalfPiRest : a;
  return std::copysign(a, y);
}

// e^x for x in [-700, 700] (beyond, e to the bound): x = n·ln 2 + r with |r| ≤ ln 2 / 2, e^r by
// its Taylor series to r^13, and 2^n put into the exponent field.
inline __attribute__((always_inline)) double LaneExp(double x) {
  constexpr double kLog2e = 1.4426950408889634, kRound = 0x1.8p52, kTwo52 = 0x1.0p52;
  constexpr double kLn2High = 6.93147180369123816490e-01;  // 21 trailing zero bits: n·kLn2High is exact
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  const double v = x < -700.0 ? -700.0 : (x > 700.0 ? 700.0 : x);
  const double n = (v * kLog2e + kRound) - kRound;
  const double r = (v - n * kLn2High) - n * kLn2Low;
  double e = 1.6059043836821613e-10;
  e = e * r + 2.08767569878681e-09;
  e = e * r + 2.505210838544172e-08;
  e = e * r + 2.755731922398589e-07;
  e = e * r + 2.7557319223985893e-06;
  e = e * r + 2.48015873015873e-05;
  e = e * r + 0.0001984126984126984;
  e = e * r + 0.001388888888888889;
  e = e * r + 0.008333333333333333;
  e = e * r + 0.041666666666666664;
  e = e * r + 0.16666666666666666;
  e = e * r + 0.5;
  e = e * r + 1.0;
  e = e * r + 1.0;
  const double scale = std::bit_cast<double>(std::bit_cast<std::uint64_t>((n + 1023.0) + kTwo52) << 52);
  return e * scale;
}

// sin x for |x| ≤ 1.1: its Taylor series to x^19.
inline __attribute__((always_inline)) double LaneSin(double x) {
  const double x2 = x * x;
  double p = -8.22063524662433e-18;
  p = p * x2 + 2.8114572543455206e-15;
  p = p * x2 - 7.647163731819816e-13;
  p = p * x2 + 1.6059043836821613e-10;
  p = p * x2 - 2.505210838544172e-08;
  p = p * x2 + 2.7557319223985893e-06;
  p = p * x2 - 0.0001984126984126984;
  p = p * x2 + 0.008333333333333333;
  p = p * x2 - 0.16666666666666666;
  return x + x * (x2 * p);
}

}  // namespace core
