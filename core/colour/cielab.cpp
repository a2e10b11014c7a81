// The batch lanes below compute both sides of a selection. Floating-point traps are never
// enabled in this program, so the compiler may do so too; the values are unchanged.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include "core/colour/cielab.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/colour/cube_root.h"
#include "core/colour/tristimulus.h"

namespace core {

namespace {

inline double F(double t) { return t > kLabThreshold ? CubeRoot(t) : kLabSlope * t + kLabOffset; }

// L* = 116·y^(1/3) - 16 above the threshold and 903.29·y below: the two branches differ
// by 5e-5 at the threshold, as the system's constants have it. `fy` is f(y).
inline double LightnessOf(double y, double fy) { return y > kLabThreshold ? 116.0 * fy - 16.0 : kLabKappa * y; }
inline double LightnessOf(double y) { return LightnessOf(y, F(y)); }

// Inverse of L*: y from L*, with the threshold where 116·y^(1/3) - 16 meets it.
inline double RelativeYOf(double l) {
  static const double kLightnessAtThreshold = 116.0 * CubeRoot(kLabThreshold) - 16.0;
  if (l > kLightnessAtThreshold) {
    const double t = (l + 16.0) / 116.0;
    return t * t * t;
  }
  return l / kLabKappa;
}

// Inverse of f: t from f(t), the linear branch again with the slope 7.78.
inline double LabFInverse(double f) {
  static const double kFAtThreshold = CubeRoot(kLabThreshold);
  return f > kFAtThreshold ? f * f * f : (f - kLabOffset) / kLabSlope;
}

// A batch is converted eight values at a time, every operation done in every lane and the
// branches taken as selections, so that the compiler may turn the lanes into vector code
// (AVX-512 or AVX2 where the processor has it). Each lane gives to the bit what XYZToLabWhite
// gives.
constexpr int kLanes = 8;

#if defined(__x86_64__) && defined(__GNUC__)
#define ORBANTH_LAB_LANES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ORBANTH_LAB_LANES
#endif
#define ORBANTH_LAB_INLINE inline __attribute__((always_inline))

// CubeRoot of x in [DBL_MIN, DBL_MAX], its operations in its order; the exponent's
// arithmetic is done on small integers held exactly in doubles.
ORBANTH_LAB_INLINE double CubeRootInRange(double x) {
  constexpr double kTwo52 = 0x1.0p52, kRound = 0x1.8p52;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const double biased = std::bit_cast<double>((bits >> 52) | 0x4330000000000000ull) - kTwo52;
  const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const double shifted = biased + 3.0;
  // shifted / 3 rounded down: (shifted - 1) / 3 is an integer or a third away from one.
  const double third = ((shifted - 1.0) / 3.0 + kRound) - kRound;
  const double r = shifted - 3.0 * third;
  double p = 0.0050729533252774918054;
  p = p * m - 0.048318320681661139681;
  p = p * m + 0.1966547970136007771;
  p = p * m - 0.46029772676962090378;
  p = p * m + 0.83174314424793097742;
  p = p * m + 0.47514693623890252999;
  const double root = r == 0.0 ? cube_root_detail::kRootOf2r[0]
                               : (r == 1.0 ? cube_root_detail::kRootOf2r[1] : cube_root_detail::kRootOf2r[2]);
  const double power =
      r == 0.0 ? cube_root_detail::k2r[0] : (r == 1.0 ? cube_root_detail::k2r[1] : cube_root_detail::k2r[2]);
  double t = p * root;
  const double a = m * power;
  const double t3 = t * t * t;
  t = t + t * (a - t3) / (t3 + t3 + a);
  // 2^q with q + 1023 = third - 342 + 1023, put into the exponent field.
  const double scale = std::bit_cast<double>(std::bit_cast<std::uint64_t>((third + 681.0) + kTwo52) << 52);
  return t * scale;
}

// F of t in every lane: above the threshold t is positive, so only +inf (CubeRoot's own
// answer) lies outside the range of CubeRootInRange.
ORBANTH_LAB_INLINE double FLane(double t) {
  const bool in_range = t >= DBL_MIN && t <= DBL_MAX;
  const double root = CubeRootInRange(in_range ? t : 1.0);
  const double linear = kLabSlope * t + kLabOffset;
  return t > kLabThreshold ? (in_range ? root : t) : linear;
}

ORBANTH_LAB_LANES void LabLanes(const double* __restrict xs, const double* __restrict ys, const double* __restrict zs,
                                double wx, double wy, double wz, double* __restrict ls, double* __restrict as,
                                double* __restrict bs) {
  for (int l = 0; l < kLanes; ++l) {
    const double x = xs[l] / wx;
    const double y = ys[l] / wy;
    const double z = zs[l] / wz;
    const double fy = FLane(y);
    const double fx = FLane(x);
    const double fz = FLane(z);
    const double upper = 116.0 * fy - 16.0;
    const double lower = kLabKappa * y;
    ls[l] = y > kLabThreshold ? upper : lower;
    as[l] = 500.0 * (fx - fy);
    bs[l] = 200.0 * (fy - fz);
  }
}

}  // namespace

double LabF(double t) { return F(t); }

void XYZToLabWhite(const ColourTriple& xyz, const ColourTriple& white, ColourTriple& lab) {
  if (white[0] == 0.0 || white[1] == 0.0 || white[2] == 0.0) {
    lab = {0.0, 0.0, 0.0};
    return;
  }
  const double x = xyz[0] / white[0];
  const double y = xyz[1] / white[1];
  const double z = xyz[2] / white[2];
  const double fy = F(y);
  lab = {LightnessOf(y, fy), 500.0 * (F(x) - fy), 200.0 * (fy - F(z))};
}

void XYZToLab(const ColourTriple& xyz, ColourTriple& lab, int illuminant, int observer) {
  XYZToLabWhite(xyz, IlluminantWhitePoint(illuminant, observer), lab);
}

void XYZToLabBatch(const ColourTriple* xyz, std::size_t count, ColourTriple* lab, int illuminant, int observer) {
  const ColourTriple white = IlluminantWhitePoint(illuminant, observer);
  if (white[0] == 0.0 || white[1] == 0.0 || white[2] == 0.0) {
    for (std::size_t i = 0; i < count; ++i) lab[i] = {0.0, 0.0, 0.0};
    return;
  }
  alignas(64) double in[3][kLanes];
  alignas(64) double out[3][kLanes];
  for (std::size_t first = 0; first < count; first += kLanes) {
    const std::size_t n = std::min<std::size_t>(kLanes, count - first);
    // Lanes past the batch's end repeat its last value; their results are not kept.
    for (std::size_t l = 0; l < static_cast<std::size_t>(kLanes); ++l) {
      const ColourTriple& v = xyz[first + std::min(l, n - 1)];
      in[0][l] = v[0], in[1][l] = v[1], in[2][l] = v[2];
    }
    LabLanes(in[0], in[1], in[2], white[0], white[1], white[2], out[0], out[1], out[2]);
    for (std::size_t l = 0; l < n; ++l) lab[first + l] = {out[0][l], out[1][l], out[2][l]};
  }
}

void LabToXYZ(const ColourTriple& lab, ColourTriple& xyz, int illuminant, int observer) {
  const double y = RelativeYOf(lab[0]);
  const double fy = F(y);
  const double fx = lab[1] / 500.0 + fy;
  const double fz = fy - lab[2] / 200.0;
  const ColourTriple white = IlluminantWhitePoint(illuminant, observer);
  const double floor = 1e-7;
  const double x = LabFInverse(fx) * white[0];
  const double yy = y * white[1];
  const double z = LabFInverse(fz) * white[2];
  xyz = {x < floor ? floor : x, yy < floor ? floor : yy, z < floor ? floor : z};
}

void XYZToLuv(const ColourTriple& xyz, ColourTriple& luv, int illuminant, int observer) {
  const double yn = IlluminantWhitePoint(illuminant, observer)[1];
  const double d = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
  // A black XYZ has no chromaticity; it is reported as u' = v' = 0 rather than NaN.
  const double u = d != 0.0 ? 4.0 * xyz[0] / d : 0.0;
  const double v = d != 0.0 ? 9.0 * xyz[1] / d : 0.0;
  luv = {yn != 0.0 ? LightnessOf(xyz[1] / yn) : 0.0, u, v};
}

void LuvToXYZ(const ColourTriple& luv, ColourTriple& xyz, int illuminant, int observer) {
  const double y = RelativeYOf(luv[0]) * IlluminantWhitePoint(illuminant, observer)[1];
  const double u = luv[1];
  const double v = luv[2];
  const double x = v != 0.0 ? 2.25 * y * u / v : 0.0;
  const double z = u != 0.0 ? ((4.0 / u - 1.0) * x - 15.0 * y) / 3.0 : 0.0;
  xyz = {x, y, z};
}

void XYZLuvConvert(int direction, ColourTriple& xyz, ColourTriple& luv) {
  if (direction == 0) {
    const double d = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
    luv = {LightnessOf(xyz[1] / 100.0), d != 0.0 ? 4.0 * xyz[0] / d : 0.0, d != 0.0 ? 9.0 * xyz[1] / d : 0.0};
  } else if (direction == 1) {
    const double y = RelativeYOf(luv[0]) * 100.0;
    const double x = luv[2] != 0.0 ? 2.25 * y * luv[1] / luv[2] : 0.0;
    const double z = luv[1] != 0.0 ? ((4.0 / luv[1] - 1.0) * x - 15.0 * y) / 3.0 : 0.0;
    xyz = {x, y, z};
  }
}

void LabToLCh(const ColourTriple& lab, ColourTriple& lch) {
  double h = std::atan2(lab[2], lab[1]) * 180.0 / kPi;
  if (h < 0.0) h += 360.0;
  lch = {lab[0], std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]), h};
}

void LChToLab(const ColourTriple& lch, ColourTriple& lab) {
  const double h = lch[2] * kPi / 180.0;
  lab = {lch[0], lch[1] * std::cos(h), lch[1] * std::sin(h)};
}

}  // namespace core
