// The band kernels as they stood before the prediction took cheaper forms (reciprocals and
// rearranged algebra): each lane computes its scalar formula with the operations of the
// scalar code, exp and ln within one unit in the last place of the C library's. The tests and
// the benchmarks put them in place of the program's kernels to compare predictions with.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-trapping-math", "unroll-loops", "vect-cost-model=dynamic")
#endif

#include "engine/optics/tests/reference_band_kernels.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// Each kernel exists for AVX-512, AVX2 and the baseline processor, chosen once at load time;
// the lanes compute the same values at every width (no fused operations, no estimates). The
// clones are internal functions behind the plain ones of the header: clang clones a function
// only where every declaration carries the attribute, and otherwise builds the first target
// alone, which the baseline processor cannot run.
#if defined(__x86_64__)
#define ORBANTH_LANE_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ORBANTH_LANE_KERNEL
#endif
#define ORBANTH_INLINE inline __attribute__((always_inline))

namespace engine::detail::reference {

namespace {

constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer held in the low bits
constexpr double kLog2e = 1.4426950408889634074;
constexpr double kLn2Hi = 6.93147180369123816490e-01;  // ln 2 split so that n ln2_hi is exact
constexpr double kLn2Lo = 1.90821492927058770002e-10;
const double kLogTenth = std::log(0.1);

// exp: x = n ln 2 + r with |r| <= ln 2 / 2, e^r by its Taylor polynomial to r^13 (truncation
// below 1e-17), scaled by 2^n through the exponent bits. Arguments outside [-708, 709]
// (and non-numbers) take the C library's exp.
// One lane's exp for arguments inside [-708, 709]. The polynomial is written out step by
// step, so that the lane loops around it stay straight-line code for the vectoriser.
ORBANTH_INLINE double ExpLane(double v) {
  const double t = v * kLog2e + kShift;
  const double n = t - kShift;
  const double r = (v - n * kLn2Hi) - n * kLn2Lo;
  double p = 1.0 / 6227020800.0;
  p = p * r + 1.0 / 479001600.0;
  p = p * r + 1.0 / 39916800.0;
  p = p * r + 1.0 / 3628800.0;
  p = p * r + 1.0 / 362880.0;
  p = p * r + 1.0 / 40320.0;
  p = p * r + 1.0 / 5040.0;
  p = p * r + 1.0 / 720.0;
  p = p * r + 1.0 / 120.0;
  p = p * r + 1.0 / 24.0;
  p = p * r + 1.0 / 6.0;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  const std::uint64_t k = std::bit_cast<std::uint64_t>(t) - std::bit_cast<std::uint64_t>(kShift);
  return p * std::bit_cast<double>((k + 1023) << 52);
}

ORBANTH_INLINE void ExpN(const double* __restrict x, double* __restrict y, int count) {
  // Lane by lane, each lane's polynomial in registers: the lanes are independent, so the
  // processor runs several lanes' chains side by side.
  for (int i = 0; i < count; ++i) y[i] = ExpLane(x[i]);
  std::int64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    const std::int64_t low = x[i] >= -708.0 ? 0 : 1;
    const std::int64_t high = x[i] <= 709.0 ? 0 : 1;
    outside |= low | high;
  }
  if (outside == 0) return;
  for (int i = 0; i < count; ++i) {
    if (!(x[i] >= -708.0 && x[i] <= 709.0)) y[i] = std::exp(x[i]);
  }
}

// ln: x = 2^e m with m in [sqrt(2)/2, sqrt(2)), ln m = 2 atanh(f / (2 + f)), f = m - 1, by the
// classic minimax polynomial in s² with the f - (hfsq - s (hfsq + R)) arrangement.
// Zero gives minus infinity; negative, subnormal, infinite and non-number arguments take the C
// library's log.
constexpr double kLg1 = 6.666666666666735130e-01, kLg2 = 3.999999999940941908e-01, kLg3 = 2.857142874366239149e-01,
                 kLg4 = 2.222219843214978396e-01, kLg5 = 1.818357216161805012e-01, kLg6 = 1.531383769920937332e-01,
                 kLg7 = 1.479819860511658591e-01;

// One lane's ln for positive normal arguments.
ORBANTH_INLINE double LogLane(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t shifted = bits - 0x3fe6a09e667f3bcdULL;  // minus the bits of sqrt(2)/2
  const std::int64_t e = static_cast<std::int64_t>(shifted) >> 52;
  const double m = std::bit_cast<double>(bits - (static_cast<std::uint64_t>(e) << 52));
  const double dk =
      std::bit_cast<double>(static_cast<std::uint64_t>(e + 4096) | 0x4330000000000000ULL) - (0x1p52 + 4096.0);
  const double f = m - 1.0;
  const double s = f / (2.0 + f);
  const double z = s * s;
  const double w = z * z;
  const double t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
  const double t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
  const double hfsq = 0.5 * f * f;
  return dk * kLn2Hi - ((hfsq - (s * (hfsq + (t2 + t1)) + dk * kLn2Lo)) - f);
}

// Positive normal numbers have bits from 0x0010000000000000 up to, not including, 0x7ff0000000000000.
constexpr std::uint64_t kNormal = 0x0010000000000000ULL, kNormalSpan = 0x7ff0000000000000ULL - kNormal;
ORBANTH_INLINE void LogN(const double* __restrict x, double* __restrict y, int count) {
  for (int i = 0; i < count; ++i) y[i] = LogLane(x[i]);
  std::uint64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    outside |= (std::bit_cast<std::uint64_t>(x[i]) - kNormal >= kNormalSpan) ? 1 : 0;
  }
  if (outside == 0) return;
  // ln 0 is minus infinity, which the library reaches by its slow division-by-zero path (a
  // film without transmission meets it in every band).
  constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < count; ++i) {
    if (std::bit_cast<std::uint64_t>(x[i]) - kNormal >= kNormalSpan)
      y[i] = x[i] == 0.0 ? kMinusInfinity : std::log(x[i]);
  }
}

// R-infinity at c (ConstantScheme), one loop per case so that no lane branches.
ORBANTH_INLINE void RInfinityN(const LevelSet& s, int selector, double c, const double* __restrict y0,
                               const double* __restrict y1, const double* __restrict y2, double* __restrict out,
                               int count) {
  if (c > 100.0) c = 100.0;
  if (s.constant_levels == 1) {
    for (int i = 0; i < count; ++i) out[i] = y0[i];
    return;
  }
  if (s.constant_levels == 2) {
    if (selector == 0) {
      const double cl = c - s.L1;
      const double span = (s.L0 - s.L1) * (s.L0 - s.L1);
      for (int i = 0; i < count; ++i) {
        const double m = (y0[i] + y1[i]) / 2.0;
        const double a = 0.2 * y0[i] + 0.8 * m;
        const double b = 0.2 * y1[i] + 0.8 * m;
        out[i] = b + (a - b) * cl * cl / span;
      }
    } else if (c < s.L0) {
      for (int i = 0; i < count; ++i) out[i] = y0[i];
    } else if (c < s.L1) {
      for (int i = 0; i < count; ++i) out[i] = Line(s.L0, y0[i], s.L1, y1[i], c);
    } else {
      for (int i = 0; i < count; ++i) out[i] = y1[i];
    }
    return;
  }
  const double d0 = (s.L0 - s.L2) * (s.L0 - s.L2);
  const double d1 = (s.L1 - s.L2) * (s.L1 - s.L2);
  const double cl = c - s.L2;
  if (c < s.L1) {
    for (int i = 0; i < count; ++i) {
      const double k = (y0[i] - y1[i]) / (d0 - d1);
      out[i] = k * cl * cl + y0[i] - k * d0;
    }
  } else if (c <= s.L2) {
    for (int i = 0; i < count; ++i) {
      const double k = (y1[i] - y2[i]) / d1;
      out[i] = k * cl * cl + y2[i];
    }
  } else {
    for (int i = 0; i < count; ++i) out[i] = y2[i];
  }
}

// ya (yb / ya)^k for every lane, ya where the ratio's logarithm is 0 (DensityScheme's PowerLaw).
ORBANTH_INLINE void PowerLawN(const double* __restrict ya, const double* __restrict log_ratio, double k,
                              double* __restrict out, int count) {
  alignas(64) double arg[kSetLanes], e[kSetLanes];
  for (int i = 0; i < count; ++i) arg[i] = log_ratio[i] * k;
  ExpN(arg, e, count);
  for (int i = 0; i < count; ++i) out[i] = log_ratio[i] == 0.0 ? ya[i] : ya[i] * e[i];
}

// Optical density at c (DensityScheme), at most 15.
ORBANTH_INLINE void DensityN(const LevelSet& s, const LogPosition& at, const double* __restrict y0,
                             const double* __restrict y1, const double* __restrict y2, double* __restrict out,
                             int count) {
  const double c = at.c;
  alignas(64) double ratio[kSetLanes], lr[kSetLanes], pw[kSetLanes];
  switch (s.density_levels) {
    case 0:
      for (int i = 0; i < count; ++i) out[i] = y0[i] * c / 100.0;
      break;
    case 2: {
      alignas(64) double a[kSetLanes], b[kSetLanes], slope[kSetLanes], proportional[kSetLanes];
      for (int i = 0; i < count; ++i) {
        slope[i] = ((y0[i] + y1[i]) / 2.0) / ((s.L0 + s.L1) / 2.0);
        a[i] = 0.3 * y0[i] + 0.7 * slope[i] * s.L0;
        b[i] = 0.3 * y1[i] + 0.7 * slope[i] * s.L1;
        ratio[i] = b[i] / a[i];
        proportional[i] = slope[i] * c;
      }
      LogN(ratio, lr, count);
      PowerLawN(a, lr, at.k01, pw, count);
      for (int i = 0; i < count; ++i) {
        const double v = a[i] > 0.0 ? pw[i] : proportional[i];
        out[i] = b[i] > 0.0 ? v : proportional[i];
      }
      break;
    }
    case 3: {
      alignas(64) double p[kSetLanes], line[kSetLanes];
      if (c < s.L1) {
        for (int i = 0; i < count; ++i) ratio[i] = y1[i] / y0[i];
        LogN(ratio, lr, count);
        PowerLawN(y0, lr, at.k01, pw, count);
        for (int i = 0; i < count; ++i) p[i] = lr[i] / s.log_l1_l0;
        if (c < s.L0) {
          for (int i = 0; i < count; ++i) line[i] = y0[i] * c / s.L0;
        } else {
          for (int i = 0; i < count; ++i) line[i] = Line(s.L0, y0[i], s.L1, y1[i], c);
        }
      } else {
        for (int i = 0; i < count; ++i) ratio[i] = y2[i] / y1[i];
        LogN(ratio, lr, count);
        PowerLawN(y1, lr, at.k12, pw, count);
        for (int i = 0; i < count; ++i) p[i] = lr[i] / s.log_l2_l1;
        for (int i = 0; i < count; ++i) line[i] = Line(s.L1, y1[i], s.L2, y2[i], c);
      }
      // A falling (or undefined) exponent takes the line.
      for (int i = 0; i < count; ++i) out[i] = p[i] >= 0.0 ? pw[i] : line[i];
      break;
    }
    default: {
      const double level = s.L0 != 0.0 ? s.L0 : 100.0;
      for (int i = 0; i < count; ++i) out[i] = y0[i] * c / level;
      break;
    }
  }
  for (int i = 0; i < count; ++i) out[i] = out[i] > 15.0 ? 15.0 : out[i];
}

// S·X, K·X and `ok` (1 where the band has a solution) of the film with R-infinity r and
// density d over the white substrate gw.
ORBANTH_INLINE void KubelkaFromConstantsN(const double* __restrict r, const double* __restrict d,
                                          const double* __restrict gw, double* __restrict sx, double* __restrict kx,
                                          double* __restrict ok, int count) {
  alignas(64) double arg[kSetLanes], t[kSetLanes], lk[kSetLanes];
  for (int i = 0; i < count; ++i) arg[i] = d[i] * kLogTenth;
  ExpN(arg, t, count);
  for (int i = 0; i < count; ++i) {
    const double rw = (1.0 - t[i]) * r[i] + t[i] * gw[i];
    const double denominator = (r[i] - rw) * (1.0 / r[i] - gw[i]);
    const double ratio = (r[i] - gw[i]) * (1.0 / r[i] - rw) / denominator;
    const bool solved = denominator != 0.0 && ratio > 0.0;
    ok[i] = solved ? 1.0 : 0.0;
    arg[i] = solved ? ratio : 1.0;
  }
  LogN(arg, lk, count);
  for (int i = 0; i < count; ++i) {
    const double s = lk[i] / (1.0 / r[i] - r[i]);
    const double k = s * (1.0 - r[i]) * (1.0 - r[i]) / (2.0 * r[i]);
    sx[i] = ok[i] != 0.0 ? s : 0.0;
    kx[i] = ok[i] != 0.0 ? k : 0.0;
  }
}

// Whether a lane's exp argument or ln argument is one the lanes leave to the C library.
ORBANTH_INLINE bool LeftToTheLibrary(const double* __restrict exp_arg, const double* __restrict log_arg, int count) {
  std::int64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    const std::int64_t low = exp_arg[i] >= -708.0 ? 0 : 1;
    const std::int64_t high = exp_arg[i] <= 709.0 ? 0 : 1;
    outside |= low | high;
  }
  for (int i = 0; i < count; ++i)
    outside |= (std::bit_cast<std::uint64_t>(log_arg[i]) - kNormal >= kNormalSpan) ? 1 : 0;
  return outside != 0;
}

// KubelkaFromConstantsN with each lane's exp and ln in registers, one pass over the lanes:
// the same operations on the same values. Where a lane's exp or ln argument is one the
// lanes leave to the C library, the staged form computes the whole block instead.
ORBANTH_INLINE void KubelkaFromConstantsFused(const double* __restrict r, const double* __restrict d,
                                              const double* __restrict gw, double* __restrict sx, double* __restrict kx,
                                              double* __restrict ok, int count) {
  alignas(64) double exp_arg[kSetLanes], log_arg[kSetLanes];
  for (int i = 0; i < count; ++i) {
    const double arg = d[i] * kLogTenth;
    const double t = ExpLane(arg);
    const double rw = (1.0 - t) * r[i] + t * gw[i];
    const double denominator = (r[i] - rw) * (1.0 / r[i] - gw[i]);
    const double ratio = (r[i] - gw[i]) * (1.0 / r[i] - rw) / denominator;
    const bool solved = denominator != 0.0 && ratio > 0.0;
    const double solved_ratio = solved ? ratio : 1.0;
    const double lk = LogLane(solved_ratio);
    const double s = lk / (1.0 / r[i] - r[i]);
    const double k = s * (1.0 - r[i]) * (1.0 - r[i]) / (2.0 * r[i]);
    exp_arg[i] = arg;
    log_arg[i] = solved_ratio;
    ok[i] = solved ? 1.0 : 0.0;
    sx[i] = solved ? s : 0.0;
    kx[i] = solved ? k : 0.0;
  }
  if (LeftToTheLibrary(exp_arg, log_arg, count)) KubelkaFromConstantsN(r, d, gw, sx, kx, ok, count);
}

// KubelkaFromConstantsFused where R-infinity is the row y whatever the concentration, from
// y's terms formed once (1/y, y - gw, 1/y - gw, 1/y - y, 1 - y, 2y): the same operations on
// the same values.
ORBANTH_INLINE void KubelkaFromTermsFused(const double* __restrict y, const double* __restrict y_inv,
                                          const double* __restrict y_gw, const double* __restrict y_inv_gw,
                                          const double* __restrict y_span, const double* __restrict y_one,
                                          const double* __restrict y_two, const double* __restrict d,
                                          const double* __restrict gw, double* __restrict sx, double* __restrict kx,
                                          double* __restrict ok, int count) {
  alignas(64) double exp_arg[kSetLanes], log_arg[kSetLanes];
  for (int i = 0; i < count; ++i) {
    const double arg = d[i] * kLogTenth;
    const double t = ExpLane(arg);
    const double rw = (1.0 - t) * y[i] + t * gw[i];
    const double denominator = (y[i] - rw) * y_inv_gw[i];
    const double ratio = y_gw[i] * (y_inv[i] - rw) / denominator;
    const bool solved = denominator != 0.0 && ratio > 0.0;
    const double solved_ratio = solved ? ratio : 1.0;
    const double lk = LogLane(solved_ratio);
    const double s = lk / y_span[i];
    const double k = s * y_one[i] * y_one[i] / y_two[i];
    exp_arg[i] = arg;
    log_arg[i] = solved_ratio;
    ok[i] = solved ? 1.0 : 0.0;
    sx[i] = solved ? s : 0.0;
    kx[i] = solved ? k : 0.0;
  }
  if (LeftToTheLibrary(exp_arg, log_arg, count)) KubelkaFromConstantsN(y, d, gw, sx, kx, ok, count);
}

// The Kubelka step at c: S·X and K·X, and `ok` 1 where the band has a solution.
ORBANTH_INLINE void StepN(const LevelSet& levels, int selector, const LogPosition& at, const double* __restrict r0,
                          const double* __restrict r1, const double* __restrict r2, const double* __restrict d0,
                          const double* __restrict d1, const double* __restrict d2, const double* __restrict gw,
                          double* __restrict sx, double* __restrict kx, double* __restrict ok, int count) {
  alignas(64) double r[kSetLanes], d[kSetLanes];
  RInfinityN(levels, selector, at.c, r0, r1, r2, r, count);
  DensityN(levels, at, d0, d1, d2, d, count);
  KubelkaFromConstantsN(r, d, gw, sx, kx, ok, count);
}

// The rows of a KubelkaLaneSet from its block `first` on.
struct PreparedRows {
  const double *r0, *r1, *r2, *d0, *d1, *d2, *gw;
  const double *ri_low, *ri_low_span, *ri_high;
  const double *slope, *a, *b, *lr_a, *lr_01, *p_01, *lr_12, *p_12, *line_01, *line_12;
  const double *y_inv, *y_gw, *y_inv_gw, *y_span, *y_one, *y_two;
  const double *top_s, *top_k, *top_ok;
  int side_01, side_12;
  PreparedRows(const KubelkaLaneSet& set, int first) {
    const int o = first * kLanes;
    r0 = set.r0 + o, r1 = set.r1 + o, r2 = set.r2 + o, d0 = set.d0 + o, d1 = set.d1 + o, d2 = set.d2 + o;
    gw = set.gw + o, ri_low = set.ri_low + o, ri_low_span = set.ri_low_span + o, ri_high = set.ri_high + o;
    slope = set.slope + o, a = set.a + o, b = set.b + o, lr_a = set.lr_a + o;
    lr_01 = set.lr_01 + o, p_01 = set.p_01 + o, lr_12 = set.lr_12 + o, p_12 = set.p_12 + o;
    line_01 = set.line_01 + o, line_12 = set.line_12 + o;
    y_inv = set.y_inv + o, y_gw = set.y_gw + o, y_inv_gw = set.y_inv_gw + o, y_span = set.y_span + o;
    y_one = set.y_one + o, y_two = set.y_two + o;
    top_s = set.top_s + o, top_k = set.top_k + o, top_ok = set.top_ok + o;
    side_01 = set.side_01, side_12 = set.side_12;
  }
};

// The row that R-infinity at c is, where it does not depend on c (one level, or three
// levels above L2, as RInfinityN selects), else none.
ORBANTH_INLINE const double* ConstantRInfinityRow(const LevelSet& s, double c, const PreparedRows& p) {
  if (c > 100.0) c = 100.0;
  if (s.constant_levels == 1) return p.r0;
  if (s.constant_levels == 3 && !(c < s.L1) && !(c <= s.L2)) return p.r2;
  return nullptr;
}

// RInfinityN from the prepared quotients: the same operations on the same values.
ORBANTH_INLINE void PreparedRInfinityN(const LevelSet& s, int selector, double c, const PreparedRows& p,
                                       double* __restrict out, int count) {
  if (c > 100.0) c = 100.0;
  if (s.constant_levels == 1) {
    for (int i = 0; i < count; ++i) out[i] = p.r0[i];
    return;
  }
  if (s.constant_levels == 2) {
    if (selector == 0) {
      const double cl = c - s.L1;
      const double span = (s.L0 - s.L1) * (s.L0 - s.L1);
      for (int i = 0; i < count; ++i) out[i] = p.ri_high[i] + p.ri_low[i] * cl * cl / span;
    } else if (c < s.L0) {
      for (int i = 0; i < count; ++i) out[i] = p.r0[i];
    } else if (c < s.L1) {
      const double from = c - s.L0;
      for (int i = 0; i < count; ++i) out[i] = p.r0[i] + p.ri_low[i] * from;
    } else {
      for (int i = 0; i < count; ++i) out[i] = p.r1[i];
    }
    return;
  }
  const double cl = c - s.L2;
  if (c < s.L1) {
    for (int i = 0; i < count; ++i) out[i] = p.ri_low[i] * cl * cl + p.r0[i] - p.ri_low_span[i];
  } else if (c <= s.L2) {
    for (int i = 0; i < count; ++i) out[i] = p.ri_high[i] * cl * cl + p.r2[i];
  } else {
    for (int i = 0; i < count; ++i) out[i] = p.r2[i];
  }
}

// PowerLawN with each lane's exp in registers; where a lane's argument is one the lanes
// leave to the C library, the staged form computes the block.
ORBANTH_INLINE void PowerLawFused(const double* __restrict ya, const double* __restrict log_ratio, double k,
                                  double* __restrict out, int count) {
  std::int64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    const double arg = log_ratio[i] * k;
    const double e = ExpLane(arg);
    out[i] = log_ratio[i] == 0.0 ? ya[i] : ya[i] * e;
    const std::int64_t low = arg >= -708.0 ? 0 : 1;
    const std::int64_t high = arg <= 709.0 ? 0 : 1;
    outside |= low | high;
  }
  if (outside != 0) PowerLawN(ya, log_ratio, k, out, count);
}

// DensityN from the amount-free lanes that PrepareKubelkaLaneSet formed: the same operations
// on the same values, without the logarithms of the level ratios.
ORBANTH_INLINE void PreparedDensityN(const LevelSet& s, const LogPosition& at, const PreparedRows& p,
                                     double* __restrict out, int count) {
  const double c = at.c;
  alignas(64) double pw[kSetLanes];
  switch (s.density_levels) {
    case 0:
      for (int i = 0; i < count; ++i) out[i] = p.d0[i] * c / 100.0;
      break;
    case 2: {
      alignas(64) double proportional[kSetLanes];
      for (int i = 0; i < count; ++i) proportional[i] = p.slope[i] * c;
      PowerLawFused(p.a, p.lr_a, at.k01, pw, count);
      for (int i = 0; i < count; ++i) {
        const double v = p.a[i] > 0.0 ? pw[i] : proportional[i];
        out[i] = p.b[i] > 0.0 ? v : proportional[i];
      }
      break;
    }
    case 3: {
      // Only the sides that some lane takes are computed.
      alignas(64) double line[kSetLanes];
      const bool low = c < s.L1;
      const int side = low ? p.side_01 : p.side_12;
      double* const power = side == 1 ? out : pw;
      double* const lines = side == -1 ? out : line;
      if (side != -1) {
        if (low) {
          PowerLawFused(p.d0, p.lr_01, at.k01, power, count);
        } else {
          PowerLawFused(p.d1, p.lr_12, at.k12, power, count);
        }
      }
      if (side != 1) {
        if (!low) {
          const double from = c - s.L1;
          for (int i = 0; i < count; ++i) lines[i] = p.d1[i] + p.line_12[i] * from;
        } else if (c < s.L0) {
          for (int i = 0; i < count; ++i) lines[i] = p.d0[i] * c / s.L0;
        } else {
          const double from = c - s.L0;
          for (int i = 0; i < count; ++i) lines[i] = p.d0[i] + p.line_01[i] * from;
        }
      }
      if (side == 0) {
        const double* exponent = low ? p.p_01 : p.p_12;
        for (int i = 0; i < count; ++i) out[i] = exponent[i] >= 0.0 ? pw[i] : line[i];
      }
      break;
    }
    default: {
      const double level = s.L0 != 0.0 ? s.L0 : 100.0;
      for (int i = 0; i < count; ++i) out[i] = p.d0[i] * c / level;
      break;
    }
  }
  for (int i = 0; i < count; ++i) out[i] = out[i] > 15.0 ? 15.0 : out[i];
}

// Values above the top level grow with the 0.4th power of their ratio to the top level's.
ORBANTH_INLINE void CompressN(double* __restrict v, const double* __restrict top, const double* __restrict ok_top,
                              int count) {
  alignas(64) double q[kSetLanes], lq[kSetLanes], arg[kSetLanes], e[kSetLanes];
  for (int i = 0; i < count; ++i) {
    const double ratio = v[i] / top[i];
    q[i] = ratio > 0.0 ? ratio : 1.0;
  }
  LogN(q, lq, count);
  for (int i = 0; i < count; ++i) arg[i] = 0.4 * lq[i];
  ExpN(arg, e, count);
  for (int i = 0; i < count; ++i) {
    const double ratio = v[i] / top[i];
    v[i] = (ok_top[i] != 0.0 && ratio > 0.0) ? top[i] * e[i] : 0.0;
  }
}

// CompressN with each lane's ratio formed once and its ln and exp in registers. A lane whose
// ratio is positive and normal has an exp argument inside the lanes' range (|0.4 ln q| < 284);
// where some lane's is not, the staged form computes the block from the ratios.
ORBANTH_INLINE void CompressFused(double* __restrict v, const double* __restrict top, const double* __restrict ok_top,
                                  int count) {
  alignas(64) double ratio[kSetLanes];
  std::uint64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    const double r = v[i] / top[i];
    const double q = r > 0.0 ? r : 1.0;
    const double e = ExpLane(0.4 * LogLane(q));
    ratio[i] = r;
    outside |= (std::bit_cast<std::uint64_t>(q) - kNormal >= kNormalSpan) ? 1 : 0;
    v[i] = (ok_top[i] != 0.0 && r > 0.0) ? top[i] * e : 0.0;
  }
  if (outside == 0) return;
  alignas(64) double q[kSetLanes], lq[kSetLanes], arg[kSetLanes], e[kSetLanes];
  for (int i = 0; i < count; ++i) q[i] = ratio[i] > 0.0 ? ratio[i] : 1.0;
  LogN(q, lq, count);
  for (int i = 0; i < count; ++i) arg[i] = 0.4 * lq[i];
  ExpN(arg, e, count);
  for (int i = 0; i < count; ++i) v[i] = (ok_top[i] != 0.0 && ratio[i] > 0.0) ? top[i] * e[i] : 0.0;
}

// 1 where exp's argument is one the lanes leave to the C library (ExpN's test).
ORBANTH_INLINE std::uint64_t ExpOutside(double x) { return (x >= -708.0 && x <= 709.0) ? 0 : 1; }

// The film's K / S and the square root's argument.
ORBANTH_INLINE double FilmRatio(double s, double k, double* root_arg) {
  const double ks = k / s;
  *root_arg = ks * ks + 2.0 * ks;
  return ks;
}

// The film's exponent from K / S and the root, with its R-infinity ri and 1 / ri.
ORBANTH_INLINE double FilmExponent(double s, double x_power, double ks, double root, double* ri, double* inv_r) {
  *ri = 1.0 + ks - root;
  *inv_r = 1.0 / *ri;
  const double v = s * x_power * (*inv_r - *ri);
  return v > 700.0 ? 700.0 : v;
}

// The square roots in a pass of their own: the library's sqrt sets errno, which keeps a loop
// around it out of vector lanes.
ORBANTH_INLINE void FilmRoots(const double* __restrict s, const double* __restrict k, double* __restrict ks,
                              double* __restrict root, int count) {
  for (int i = 0; i < count; ++i) ks[i] = FilmRatio(s[i], k[i], &root[i]);
  for (int i = 0; i < count; ++i) root[i] = std::sqrt(root[i]);
}

// The film over rg from e, the exp of its exponent.
ORBANTH_INLINE double FilmFromExp(double s, double k, double x_power, double rg, double ri, double inv_r, double e) {
  const double r = ri;
  const double a1 = e * (inv_r - 1.0);
  const double e_over_r = e / r;
  const double full1 = ((r - 1.0) / r - a1 * r) / (r - 1.0 - a1);
  const double full0 = (1.0 - e) / (r - e_over_r);
  // Hyperbolic terms that overflow belong to a film that hides completely.
  const double finite = (a1 - a1) + (e_over_r - e_over_r);  // 0 when both are finite
  const double r1 = finite == 0.0 ? full1 : r;
  const double r0 = finite == 0.0 ? full0 : r;
  // The hiding split over the ideal white and black backgrounds.
  const double h = 1.0 - (r1 - r0) / (1.0 - 0.0);
  const double rc_inside = (r1 - (1.0 - h) * 1.0) / h;
  double f = h == 1.0 ? 1.0 : h;
  double rc = h == 1.0 ? r1 : 0.0;
  rc = h < 1.0 ? rc_inside : rc;
  rc = h > 0.0 ? rc : 0.0;
  f = r0 > r1 ? 1.0 : f;
  rc = r0 > r1 ? r0 : rc;
  double v = f * rc + (1.0 - f) * rg;
  // No film where the constants or the amount are not positive.
  v = s <= 0.0 ? rg : v;
  v = k <= 0.0 ? rg : v;
  v = x_power == 0.0 ? rg : v;
  return ri <= 0.0 ? rg : v;
}

// LayerOverBackgroundPowered lane by lane, the exp in its own pass (ExpN).
ORBANTH_INLINE void FilmStagedN(const double* __restrict s, const double* __restrict k,
                                const double* __restrict x_power, const double* __restrict rg, double* __restrict out,
                                int count) {
  alignas(64) double ks[kSetLanes], root[kSetLanes], ri[kSetLanes], inv_r[kSetLanes], u[kSetLanes], e[kSetLanes];
  FilmRoots(s, k, ks, root, count);
  for (int i = 0; i < count; ++i) u[i] = FilmExponent(s[i], x_power[i], ks[i], root[i], &ri[i], &inv_r[i]);
  ExpN(u, e, count);
  for (int i = 0; i < count; ++i) out[i] = FilmFromExp(s[i], k[i], x_power[i], rg[i], ri[i], inv_r[i], e[i]);
}

// The same with each lane's exp in registers, one pass over the lanes after the roots; where
// a lane's exp argument is one the lanes leave to the C library, the staged form computes the
// block.
ORBANTH_INLINE void FilmN(const double* __restrict s, const double* __restrict k, const double* __restrict x_power,
                          const double* __restrict rg, double* __restrict out, int count) {
  alignas(64) double ks[kSetLanes], root[kSetLanes], arg[kSetLanes];
  FilmRoots(s, k, ks, root, count);
  for (int i = 0; i < count; ++i) {
    double ri, inv_r;
    const double u = FilmExponent(s[i], x_power[i], ks[i], root[i], &ri, &inv_r);
    arg[i] = u;
    out[i] = FilmFromExp(s[i], k[i], x_power[i], rg[i], ri, inv_r, ExpLane(u));
  }
  std::uint64_t outside = 0;
  for (int i = 0; i < count; ++i) outside |= ExpOutside(arg[i]);
  if (outside != 0) FilmStagedN(s, k, x_power, rg, out, count);
}

// 1 where every exponent is not negative, -1 where none is, 0 otherwise (the selection
// `exponent >= 0` of the density's segments).
inline int Side(const double* exponent, int count) {
  int power = 0;
  for (int i = 0; i < count; ++i) power += exponent[i] >= 0.0 ? 1 : 0;
  return power == count ? 1 : power == 0 ? -1 : 0;
}

}  // namespace

// The clones keep external linkage, so that the compiler builds each of them as the whole
// kernel it stands for, with no calling conventions of its own.
namespace clones {

ORBANTH_LANE_KERNEL void ExpKernel(const double* x, double* y, int count) { ExpN(x, y, count); }

ORBANTH_LANE_KERNEL void LogKernel(const double* x, double* y, int count) { LogN(x, y, count); }

ORBANTH_LANE_KERNEL void KubelkaCurveKernel(const LevelSet& levels, int selector, const LogPosition& at,
                                            const LogPosition& top, const double* r0, const double* r1,
                                            const double* r2, const double* d0, const double* d1, const double* d2,
                                            const double* gw, double* sx, double* kx) {
  constexpr int count = kLanes;
  alignas(64) double ok[kLanes];
  StepN(levels, selector, at, r0, r1, r2, d0, d1, d2, gw, sx, kx, ok, count);
  if (at.c > top.c) {
    alignas(64) double st[kLanes], kt[kLanes], ok_top[kLanes];
    StepN(levels, selector, top, r0, r1, r2, d0, d1, d2, gw, st, kt, ok_top, count);
    CompressN(sx, st, ok_top, count);
    CompressN(kx, kt, ok_top, count);
  }
}

ORBANTH_LANE_KERNEL void PrepareKubelkaKernel(const LevelSet& levels, int selector, const LogPosition& top,
                                              KubelkaLaneSet& p, int blocks) {
  const int count = blocks * kLanes;
  // R-infinity's quotients, as RInfinityN forms them.
  if (levels.constant_levels == 2 && selector == 0) {
    for (int i = 0; i < count; ++i) {
      const double m = (p.r0[i] + p.r1[i]) / 2.0;
      const double a = 0.2 * p.r0[i] + 0.8 * m;
      const double b = 0.2 * p.r1[i] + 0.8 * m;
      p.ri_low[i] = a - b;
      p.ri_high[i] = b;
    }
  } else if (levels.constant_levels == 2) {
    for (int i = 0; i < count; ++i) p.ri_low[i] = (p.r1[i] - p.r0[i]) / (levels.L1 - levels.L0);
  } else if (levels.constant_levels == 3) {
    const double d0 = (levels.L0 - levels.L2) * (levels.L0 - levels.L2);
    const double d1 = (levels.L1 - levels.L2) * (levels.L1 - levels.L2);
    for (int i = 0; i < count; ++i) {
      p.ri_low[i] = (p.r0[i] - p.r1[i]) / (d0 - d1);
      p.ri_low_span[i] = p.ri_low[i] * d0;
      p.ri_high[i] = (p.r1[i] - p.r2[i]) / d1;
    }
  }
  // The Kubelka terms of the R-infinity that stays.
  if (levels.constant_levels == 1 || levels.constant_levels == 3) {
    const double* y = levels.constant_levels == 1 ? p.r0 : p.r2;
    for (int i = 0; i < count; ++i) {
      p.y_inv[i] = 1.0 / y[i];
      p.y_gw[i] = y[i] - p.gw[i];
      p.y_inv_gw[i] = 1.0 / y[i] - p.gw[i];
      p.y_span[i] = 1.0 / y[i] - y[i];
      p.y_one[i] = 1.0 - y[i];
      p.y_two[i] = 2.0 * y[i];
    }
  }
  // The level ratios' logarithms, as DensityN forms them.
  alignas(64) double ratio[kSetLanes];
  switch (levels.density_levels) {
    case 2:
      for (int i = 0; i < count; ++i) {
        p.slope[i] = ((p.d0[i] + p.d1[i]) / 2.0) / ((levels.L0 + levels.L1) / 2.0);
        p.a[i] = 0.3 * p.d0[i] + 0.7 * p.slope[i] * levels.L0;
        p.b[i] = 0.3 * p.d1[i] + 0.7 * p.slope[i] * levels.L1;
        ratio[i] = p.b[i] / p.a[i];
      }
      LogN(ratio, p.lr_a, count);
      break;
    case 3:
      for (int i = 0; i < count; ++i) ratio[i] = p.d1[i] / p.d0[i];
      LogN(ratio, p.lr_01, count);
      for (int i = 0; i < count; ++i) p.p_01[i] = p.lr_01[i] / levels.log_l1_l0;
      for (int i = 0; i < count; ++i) ratio[i] = p.d2[i] / p.d1[i];
      LogN(ratio, p.lr_12, count);
      for (int i = 0; i < count; ++i) p.p_12[i] = p.lr_12[i] / levels.log_l2_l1;
      for (int i = 0; i < count; ++i) p.line_01[i] = (p.d1[i] - p.d0[i]) / (levels.L1 - levels.L0);
      for (int i = 0; i < count; ++i) p.line_12[i] = (p.d2[i] - p.d1[i]) / (levels.L2 - levels.L1);
      p.side_01 = Side(p.p_01, count);
      p.side_12 = Side(p.p_12, count);
      break;
    default:
      break;
  }
  // The top level's step, which every concentration above it is compressed toward.
  StepN(levels, selector, top, p.r0, p.r1, p.r2, p.d0, p.d1, p.d2, p.gw, p.top_s, p.top_k, p.top_ok, count);
}

ORBANTH_LANE_KERNEL void PreparedKubelkaKernel(const LevelSet& levels, int selector, const LogPosition& at,
                                               const LogPosition& top, const KubelkaLaneSet& set, int first, int blocks,
                                               double* sx, double* kx) {
  const int count = blocks * kLanes;
  const PreparedRows p(set, first);
  alignas(64) double r[kSetLanes], d[kSetLanes], ok[kSetLanes];
  PreparedDensityN(levels, at, p, d, count);
  if (const double* y = ConstantRInfinityRow(levels, at.c, p)) {
    KubelkaFromTermsFused(y, p.y_inv, p.y_gw, p.y_inv_gw, p.y_span, p.y_one, p.y_two, d, p.gw, sx, kx, ok, count);
  } else {
    PreparedRInfinityN(levels, selector, at.c, p, r, count);
    KubelkaFromConstantsFused(r, d, p.gw, sx, kx, ok, count);
  }
  if (at.c > top.c) {
    CompressFused(sx, p.top_s, p.top_ok, count);
    CompressFused(kx, p.top_k, p.top_ok, count);
  }
}

ORBANTH_LANE_KERNEL void FilmKernel(const double* s, const double* k, const double* x_power, const double* rg,
                                    double* out, int count) {
  FilmN(s, k, x_power, rg, out, count);
}

ORBANTH_LANE_KERNEL void FilmByAmountKernel(const double* s, const double* k, const double* amount, const double* rg,
                                            double* out, int count) {
  // The amount's 0.6th power (as AmountPowerKernel forms it) and the film, each lane in
  // registers; where a lane's ln or exp argument is one the lanes leave to the C library, the
  // staged forms compute the whole block instead.
  alignas(64) double ks[kSetLanes], root[kSetLanes], power_arg[kSetLanes], film_arg[kSetLanes];
  FilmRoots(s, k, ks, root, count);
  for (int i = 0; i < count; ++i) {
    const double arg = 0.6 * LogLane(amount[i]);
    const double x_power = ExpLane(arg);
    double ri, inv_r;
    const double u = FilmExponent(s[i], x_power, ks[i], root[i], &ri, &inv_r);
    power_arg[i] = arg;
    film_arg[i] = u;
    out[i] = FilmFromExp(s[i], k[i], x_power, rg[i], ri, inv_r, ExpLane(u));
  }
  std::uint64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    outside |= (std::bit_cast<std::uint64_t>(amount[i]) - kNormal >= kNormalSpan) ? 1 : 0;
    outside |= ExpOutside(power_arg[i]) | ExpOutside(film_arg[i]);
  }
  if (outside == 0) return;
  alignas(64) double lx[kSetLanes], x_power[kSetLanes];
  LogN(amount, lx, count);
  for (int i = 0; i < count; ++i) power_arg[i] = 0.6 * lx[i];
  ExpN(power_arg, x_power, count);
  FilmStagedN(s, k, x_power, rg, out, count);
}

ORBANTH_LANE_KERNEL void AmountPowerKernel(const double* x, double* out, int count) {
  alignas(64) double lx[kSetLanes], arg[kSetLanes];
  LogN(x, lx, count);
  for (int i = 0; i < count; ++i) arg[i] = 0.6 * lx[i];
  ExpN(arg, out, count);
}

}  // namespace clones

const BandKernelSet& ReferenceBandKernels() {
  static const BandKernelSet set{clones::ExpKernel,
                                 clones::LogKernel,
                                 clones::KubelkaCurveKernel,
                                 clones::PrepareKubelkaKernel,
                                 clones::PreparedKubelkaKernel,
                                 clones::FilmKernel,
                                 clones::FilmByAmountKernel,
                                 clones::AmountPowerKernel,
                                 false};
  static const bool two_coat_form = (UseTwoCoatBandForm(TwoCoatKernelBands), true);
  (void)two_coat_form;
  return set;
}

}  // namespace engine::detail::reference
