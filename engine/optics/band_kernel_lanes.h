// The lane loops behind the band kernels, included by band_kernels.cpp once for each of its
// kernel sets: within the namespace of the set, which gives kFused (whether MulAdd fuses) and
// ORBANTH_LANE_KERNEL (the clones to build). No include guard, on purpose.

namespace {

// a b + c: one rounding in the fused set, two in the other. Only terms that no cancellation
// follows take it, so that the two sets stay within a few units in the last place of each
// other, and every term is written out once, so that the kept and the full runs agree.
ORBANTH_INLINE double MulAdd(double a, double b, double c) {
  if constexpr (kFused) {
    return std::fma(a, b, c);
  } else {
    return a * b + c;
  }
}

constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer held in the low bits
constexpr double kLog2e = 1.4426950408889634074;
constexpr double kLn2Hi = 6.93147180369123816490e-01;  // ln 2 split so that n ln2_hi is exact
constexpr double kLn2Lo = 1.90821492927058770002e-10;
const double kLogTenth = std::log(0.1);

// exp: x = n ln 2 + r with |r| <= ln 2 / 2, e^r = 1 + r + r² g(r) with g of degree 8 fitted
// on that range (within 2e-15 relative, three multiply-adds fewer than the Taylor polynomial
// that reaches the last bit; a shorter one shows in the Kubelka step of thin films, where the
// ratio's logarithm goes to 0 with the density), scaled by 2^n through the exponent bits. Arguments outside [-708, 709]
// (and non-numbers) take the C library's exp.
// One lane's exp for arguments inside [-708, 709]. The polynomial is written out step by
// step, so that the lane loops around it stay straight-line code for the vectoriser.
ORBANTH_INLINE double ExpLane(double v) {
  const double t = MulAdd(v, kLog2e, kShift);
  const double n = t - kShift;
  // n ln2_hi is exact, so that the first step is exact in both sets.
  const double r = MulAdd(-n, kLn2Lo, MulAdd(-n, kLn2Hi, v));
  double p = 2.761380417063004e-07;
  p = MulAdd(p, r, 2.7625112348132093e-06);
  p = MulAdd(p, r, 2.4801536393539694e-05);
  p = MulAdd(p, r, 1.984120873835699e-04);
  p = MulAdd(p, r, 1.3888888905879116e-03);
  p = MulAdd(p, r, 8.333333353726484e-03);
  p = MulAdd(p, r, 4.166666666665136e-02);
  p = MulAdd(p, r, 0.16666666666648292);
  p = MulAdd(p, r, 0.5);
  p = MulAdd(p, r, 1.0);
  p = MulAdd(p, r, 1.0);
  const std::uint64_t k = std::bit_cast<std::uint64_t>(t) - std::bit_cast<std::uint64_t>(kShift);
  return p * std::bit_cast<double>((k + 1023) << 52);
}

ORBANTH_INLINE void ExpN(const double* __restrict x, double* __restrict y, int count) {
  // Lane by lane, each lane's polynomial in registers: the lanes are independent, so the
  // processor runs several lanes' chains side by side.
  std::int64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    y[i] = ExpLane(x[i]);
    const std::int64_t low = x[i] >= -708.0 ? 0 : 1;
    const std::int64_t high = x[i] <= 709.0 ? 0 : 1;
    outside |= low | high;
  }
  if (outside == 0) return;
  for (int i = 0; i < count; ++i) {
    if (!(x[i] >= -708.0 && x[i] <= 709.0)) y[i] = std::exp(x[i]);
  }
}

// ln: x = 2^e m with m in [sqrt(2)/2, sqrt(2)), ln m = 2 atanh(f / (2 + f)), f = m - 1, by a
// polynomial in s² of degree 6 (within 1e-15 relative, one multiply-add fewer than the
// classic minimax one) with the f - (hfsq - s (hfsq + R)) arrangement.
// Zero gives minus infinity; negative, subnormal, infinite and non-number arguments take the C
// library's log.
constexpr double kLg1 = 0.6666666666666208, kLg2 = 0.400000000112122, kLg3 = 0.2857142413651635,
                 kLg4 = 0.22222862476849542, kLg5 = 0.18140185202493248, kLg6 = 0.166219470901774;

// The exponent field of the bits of a positive normal x less those of sqrt(2)/2 (a signed
// exponent e in their top 12 bits, read as unsigned): e + 1024 by a logical shift, which the
// vector units have where the arithmetic one is missing (AVX2), and e's bits in place.
constexpr std::uint64_t kExponentBias = 1ULL << 62, kExponentBits = 0xfff0000000000000ULL;
ORBANTH_INLINE std::uint64_t BiasedExponent(std::uint64_t shifted) { return (shifted + kExponentBias) >> 52; }

// One lane's ln for positive normal arguments.
ORBANTH_INLINE double LogLane(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t shifted = bits - 0x3fe6a09e667f3bcdULL;  // minus the bits of sqrt(2)/2
  const double m = std::bit_cast<double>(bits - (shifted & kExponentBits));
  // e + 4096 is the biased exponent plus 3072.
  const double dk = std::bit_cast<double>((BiasedExponent(shifted) + 3072) | 0x4330000000000000ULL) - (0x1p52 + 4096.0);
  const double f = m - 1.0;
  const double s = f / (2.0 + f);
  const double z = s * s;
  const double w = z * z;
  const double t1 = w * MulAdd(w, MulAdd(w, kLg6, kLg4), kLg2);
  const double t2 = z * MulAdd(w, MulAdd(w, kLg5, kLg3), kLg1);
  const double hfsq = 0.5 * f * f;
  return dk * kLn2Hi - ((hfsq - MulAdd(s, hfsq + (t2 + t1), dk * kLn2Lo)) - f);
}

// Positive normal numbers have bits from 0x0010000000000000 up to, not including, 0x7ff0000000000000.
constexpr std::uint64_t kNormal = 0x0010000000000000ULL, kNormalSpan = 0x7ff0000000000000ULL - kNormal;
ORBANTH_INLINE void LogN(const double* __restrict x, double* __restrict y, int count) {
  std::uint64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    y[i] = LogLane(x[i]);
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

// The divisions by one value for every lane are multiplications by its reciprocal, formed
// once; the kept lanes form their factors in the same way.

// (c - L1)² / (L0 - L1)², the weight of the two-level parabola.
ORBANTH_INLINE double ParabolaWeight(const LevelSet& s, double c) {
  const double cl = c - s.L1;
  return cl * cl * (1.0 / ((s.L0 - s.L1) * (s.L0 - s.L1)));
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
      const double w = ParabolaWeight(s, c);
      for (int i = 0; i < count; ++i) {
        const double m = (y0[i] + y1[i]) / 2.0;
        const double a = 0.2 * y0[i] + 0.8 * m;
        const double b = 0.2 * y1[i] + 0.8 * m;
        out[i] = b + (a - b) * w;
      }
    } else if (c < s.L0) {
      for (int i = 0; i < count; ++i) out[i] = y0[i];
    } else if (c < s.L1) {
      const double inv = 1.0 / (s.L1 - s.L0), from = c - s.L0;
      for (int i = 0; i < count; ++i) out[i] = y0[i] + (y1[i] - y0[i]) * inv * from;
    } else {
      for (int i = 0; i < count; ++i) out[i] = y1[i];
    }
    return;
  }
  const double d0 = (s.L0 - s.L2) * (s.L0 - s.L2);
  const double d1 = (s.L1 - s.L2) * (s.L1 - s.L2);
  const double cl = c - s.L2;
  if (c < s.L1) {
    const double inv = 1.0 / (d0 - d1);
    for (int i = 0; i < count; ++i) {
      const double k = (y0[i] - y1[i]) * inv;
      out[i] = k * cl * cl + y0[i] - k * d0;
    }
  } else if (c <= s.L2) {
    const double inv = 1.0 / d1;
    for (int i = 0; i < count; ++i) {
      const double k = (y1[i] - y2[i]) * inv;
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
      for (int i = 0; i < count; ++i) out[i] = y0[i] * (c / 100.0);
      break;
    case 2: {
      alignas(64) double a[kSetLanes], b[kSetLanes], slope[kSetLanes], proportional[kSetLanes];
      const double inv_mid = 1.0 / ((s.L0 + s.L1) / 2.0);
      for (int i = 0; i < count; ++i) {
        slope[i] = ((y0[i] + y1[i]) / 2.0) * inv_mid;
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
        // Only the exponent's sign is used.
        const double inv_log = 1.0 / s.log_l1_l0;
        for (int i = 0; i < count; ++i) p[i] = lr[i] * inv_log;
        if (c < s.L0) {
          const double scale = c / s.L0;
          for (int i = 0; i < count; ++i) line[i] = y0[i] * scale;
        } else {
          const double inv = 1.0 / (s.L1 - s.L0), from = c - s.L0;
          for (int i = 0; i < count; ++i) line[i] = y0[i] + (y1[i] - y0[i]) * inv * from;
        }
      } else {
        for (int i = 0; i < count; ++i) ratio[i] = y2[i] / y1[i];
        LogN(ratio, lr, count);
        PowerLawN(y1, lr, at.k12, pw, count);
        const double inv_log = 1.0 / s.log_l2_l1;
        for (int i = 0; i < count; ++i) p[i] = lr[i] * inv_log;
        const double inv = 1.0 / (s.L2 - s.L1), from = c - s.L1;
        for (int i = 0; i < count; ++i) line[i] = y1[i] + (y2[i] - y1[i]) * inv * from;
      }
      // A falling (or undefined) exponent takes the line.
      for (int i = 0; i < count; ++i) out[i] = p[i] >= 0.0 ? pw[i] : line[i];
      break;
    }
    default: {
      const double level = s.L0 != 0.0 ? s.L0 : 100.0;
      const double scale = c / level;
      for (int i = 0; i < count; ++i) out[i] = y0[i] * scale;
      break;
    }
  }
  for (int i = 0; i < count; ++i) out[i] = out[i] > 15.0 ? 15.0 : out[i];
}

// ln(n / d) of positive normal n and d with one division: each split into 2^e m with m in
// [sqrt(2)/2, sqrt(2)), the quotient of the m brought into that range by a factor 2, and
// ln q = 2 atanh(s), s = (q - 1) / (q + 1), from the same polynomial as LogLane. The split
// (s, with the exponent in dk_out) and the polynomial are two steps, which the lane loops may
// run in passes of their own.
constexpr double kSqrtTwo = 1.41421356237309504880, kHalfSqrtTwo = 0.70710678118654752440;
ORBANTH_INLINE double LogQuotientSplit(double n, double d, double* dk_out) {
  const std::uint64_t bn = std::bit_cast<std::uint64_t>(n), bd = std::bit_cast<std::uint64_t>(d);
  const std::uint64_t sn = bn - 0x3fe6a09e667f3bcdULL, sd = bd - 0x3fe6a09e667f3bcdULL;
  const double mn0 = std::bit_cast<double>(bn - (sn & kExponentBits));
  const double md = std::bit_cast<double>(bd - (sd & kExponentBits));
  // The biased exponents' difference is the exponents' own.
  const std::uint64_t en = BiasedExponent(sn), ed = BiasedExponent(sd);
  // The factor 2 as arithmetic on 0 and 1, which stays in the lanes where selects would not.
  const double high = mn0 > kSqrtTwo * md ? 1.0 : 0.0, low = mn0 < kHalfSqrtTwo * md ? 1.0 : 0.0;
  const double mn = mn0 * (1.0 - 0.5 * high + low);
  *dk_out = (std::bit_cast<double>((en - ed + 4096) | 0x4330000000000000ULL) - (0x1p52 + 4096.0)) + (high - low);
  return (mn - md) / (mn + md);
}

// ln(n / d) from the split's s and exponent.
ORBANTH_INLINE double LogQuotientTail(double sq, double dk) {
  const double z = sq * sq;
  const double w = z * z;
  const double t1 = w * MulAdd(w, MulAdd(w, kLg6, kLg4), kLg2);
  const double t2 = z * MulAdd(w, MulAdd(w, kLg5, kLg3), kLg1);
  return dk * kLn2Hi + (2.0 * sq + MulAdd(sq, t1 + t2, dk * kLn2Lo));
}

ORBANTH_INLINE double LogQuotientLane(double n, double d) {
  double dk;
  const double sq = LogQuotientSplit(n, d, &dk);
  return LogQuotientTail(sq, dk);
}

// Not 0 where n / d is not a quotient LogQuotientLane takes: either not normal, or so far
// apart that the quotient itself would leave the normal numbers. The tests are on doubles, so
// that the lane loops around them stay vector code.
ORBANTH_INLINE double QuotientOutside(double n, double d) {
  constexpr double kMin = 0x1p-1022, kMax = 0x1.fffffffffffffp1023;
  return (n >= kMin ? 0.0 : 1.0) + (n <= kMax ? 0.0 : 1.0) + (d >= kMin ? 0.0 : 1.0) + (d <= kMax ? 0.0 : 1.0) +
         (n <= d * 0x1p1000 ? 0.0 : 1.0) + (d <= n * 0x1p1000 ? 0.0 : 1.0);
}

// Not 0 where exp's argument is one the lanes leave to the C library, as a double.
ORBANTH_INLINE double ExpOutsideLane(double x) { return (x >= -708.0 ? 0.0 : 1.0) + (x <= 709.0 ? 0.0 : 1.0); }

// Whether some lane's flag is not 0.
ORBANTH_INLINE bool AnyFlag(const double* __restrict flags, int count) {
  std::uint64_t any = 0;
  for (int i = 0; i < count; ++i) any |= flags[i] != 0.0 ? 1 : 0;
  return any != 0;
}

// 1 where a value not below 0 (or a non-number) lies outside [2^-500, 2^500], else 0: on its
// bits, whose order is the values' order.
ORBANTH_INLINE std::uint64_t OutsideMagnitude(double a) {
  constexpr std::uint64_t kLow = 0x20b0000000000000ULL, kSpan = 0x5f30000000000000ULL - kLow;  // 2^-500, 2^500
  return std::bit_cast<std::uint64_t>(a) - kLow > kSpan ? 1 : 0;
}

// The Kubelka terms of R-infinity y over gw: 1/y, y - gw, 1/y - gw, 1 / (1/y - y) and
// (1 - y)² / 2y. Prepared lanes hold them, formed by the same operations. Both reciprocals
// come from one division, q = 1 / (y (1 - y²)): 1/y = q (1 - y²) and 1 / (1/y - y) = q y²
// (y = ±1, where 1 - y² is 0, is its own reciprocal).
ORBANTH_INLINE void KubelkaTerms(double y, double gw, double* inv, double* y_gw, double* inv_gw, double* span_inv,
                                 double* k_factor) {
  const double one = 1.0 - y, sq = one * (1.0 + y);
  const double q = 1.0 / (y * sq);
  const double i = sq != 0.0 ? q * sq : y;
  *inv = i;
  *y_gw = y - gw;
  *inv_gw = i - gw;
  *span_inv = q * y * y;
  *k_factor = one * one * (0.5 * i);
}

// The sizes of the numerator and the denominator of the Kubelka ratio of R-infinity y (its
// terms) over gw, with t = 10^-d; true where the ratio is positive.
ORBANTH_INLINE bool KubelkaReadings(double y, double inv, double y_gw, double inv_gw, double t, double gw, double* an,
                                    double* ad) {
  const double rw = (1.0 - t) * y + t * gw;
  const double denominator = (y - rw) * inv_gw;
  const double numerator = y_gw * (inv - rw);
  *an = std::fabs(numerator), *ad = std::fabs(denominator);
  return numerator * denominator > 0.0;
}

// Not 0 where a lane's arguments are ones that KubelkaPasses leaves to the C library: the
// density's exp outside the lanes' exp, or the ratio's terms outside [2^-500, 2^500] (within,
// the product's sign is the quotient's, and the quotient a normal number).
ORBANTH_INLINE std::uint64_t KubelkaOutside(double y, double inv, double y_gw, double inv_gw, double d, double gw) {
  const double arg = d * kLogTenth;
  double an, ad;
  KubelkaReadings(y, inv, y_gw, inv_gw, ExpLane(arg), gw, &an, &ad);
  return (ExpOutsideLane(arg) != 0.0 ? 1 : 0) | OutsideMagnitude(an) | OutsideMagnitude(ad);
}

// S·X and K·X of the films with R-infinity y (its terms) and density d over gw: the logarithm
// of the ratio of the readings' terms in one division, S and K by factors. Staged in short
// passes, each lane's values in registers within a pass, so that the passes stay within the
// vector registers. False where some lane's arguments are ones the lanes leave to the C
// library (KubelkaOutside tells which). With kFormTerms, the readings' pass forms y's terms
// in registers and writes only the factors that the last pass reads. Densities known to lie in
// [kDensityLow, 15] (`densities_in_range`) keep their exps within the lanes' without a test.
template <bool kFormTerms>
ORBANTH_INLINE bool KubelkaPasses(const double* __restrict y, const double* __restrict inv,
                                  const double* __restrict y_gw, const double* __restrict inv_gw,
                                  std::conditional_t<kFormTerms, double*, const double*> __restrict span_inv,
                                  std::conditional_t<kFormTerms, double*, const double*> __restrict k_factor,
                                  const double* __restrict d, const double* __restrict gw, double* __restrict sx,
                                  double* __restrict kx, double* __restrict ok, int count,
                                  bool densities_in_range = false) {
  alignas(64) double t[kSetLanes], n[kSetLanes], m[kSetLanes], lk[kSetLanes];
  std::uint64_t outside = 0;
  if (densities_in_range) {
    for (int i = 0; i < count; ++i) t[i] = ExpLane(d[i] * kLogTenth);
  } else {
    for (int i = 0; i < count; ++i) {
      const double arg = d[i] * kLogTenth;
      t[i] = ExpLane(arg);
      outside |= ExpOutsideLane(arg) != 0.0 ? 1 : 0;
    }
  }
  alignas(64) double dk[kSetLanes];
  for (int i = 0; i < count; ++i) {
    double an, ad;
    bool solved;
    if constexpr (kFormTerms) {
      double yi, yg, ig;
      KubelkaTerms(y[i], gw[i], &yi, &yg, &ig, &span_inv[i], &k_factor[i]);
      solved = KubelkaReadings(y[i], yi, yg, ig, t[i], gw[i], &an, &ad);
    } else {
      solved = KubelkaReadings(y[i], inv[i], y_gw[i], inv_gw[i], t[i], gw[i], &an, &ad);
    }
    n[i] = solved ? an : 1.0;
    m[i] = solved ? ad : 1.0;
    ok[i] = solved ? 1.0 : 0.0;
    outside |= OutsideMagnitude(an) | OutsideMagnitude(ad);
  }
  // The logarithms in two passes: the quotient's reduction with its division, then the
  // polynomial.
  for (int i = 0; i < count; ++i) lk[i] = LogQuotientSplit(n[i], m[i], &dk[i]);
  for (int i = 0; i < count; ++i) {
    const double s = LogQuotientTail(lk[i], dk[i]) * span_inv[i];
    sx[i] = ok[i] != 0.0 ? s : 0.0;
    kx[i] = ok[i] != 0.0 ? s * k_factor[i] : 0.0;
  }
  return outside == 0;
}

// One lane's Kubelka step by the scalar formula with the C library's exp and ln, for the lanes
// whose arguments the lanes leave to it: lane by lane, so that a lane's value does not depend
// on the lanes computed with it.
inline void KubelkaLaneByLibrary(double r, double d, double gw, double* sx, double* kx, double* ok) {
  const double t = std::exp(d * kLogTenth);
  const double rw = (1.0 - t) * r + t * gw;
  const double denominator = (r - rw) * (1.0 / r - gw);
  const double ratio = (r - gw) * (1.0 / r - rw) / denominator;
  const bool solved = denominator != 0.0 && ratio > 0.0;
  const double s = solved ? std::log(ratio) / (1.0 / r - r) : 0.0;
  *ok = solved ? 1.0 : 0.0;
  *sx = s;
  *kx = solved ? s * (1.0 - r) * (1.0 - r) / (2.0 * r) : 0.0;
}

// The lanes' Kubelka step from R-infinity r and density d, its terms formed lane by lane.
ORBANTH_INLINE void KubelkaFromConstantsFast(const double* __restrict r, const double* __restrict d,
                                             const double* __restrict gw, double* __restrict sx, double* __restrict kx,
                                             double* __restrict ok, int count, bool densities_in_range = false) {
  alignas(64) double span_inv[kSetLanes], k_factor[kSetLanes];
  if (KubelkaPasses<true>(r, nullptr, nullptr, nullptr, span_inv, k_factor, d, gw, sx, kx, ok, count,
                          densities_in_range))
    return;
  for (int i = 0; i < count; ++i) {
    double inv, y_gw, inv_gw, span, factor;
    KubelkaTerms(r[i], gw[i], &inv, &y_gw, &inv_gw, &span, &factor);
    if (KubelkaOutside(r[i], inv, y_gw, inv_gw, d[i], gw[i]) != 0)
      KubelkaLaneByLibrary(r[i], d[i], gw[i], &sx[i], &kx[i], &ok[i]);
  }
}

// The same where R-infinity is the row y whatever the concentration, from y's prepared terms.
ORBANTH_INLINE void KubelkaFromTermsFast(const double* __restrict y, const double* __restrict y_inv,
                                         const double* __restrict y_gw, const double* __restrict y_inv_gw,
                                         const double* __restrict y_span_inv, const double* __restrict y_k,
                                         const double* __restrict d, const double* __restrict gw, double* __restrict sx,
                                         double* __restrict kx, double* __restrict ok, int count,
                                         bool densities_in_range = false) {
  if (KubelkaPasses<false>(y, y_inv, y_gw, y_inv_gw, y_span_inv, y_k, d, gw, sx, kx, ok, count, densities_in_range))
    return;
  for (int i = 0; i < count; ++i)
    if (KubelkaOutside(y[i], y_inv[i], y_gw[i], y_inv_gw[i], d[i], gw[i]) != 0)
      KubelkaLaneByLibrary(y[i], d[i], gw[i], &sx[i], &kx[i], &ok[i]);
}

// The Kubelka step at c: S·X and K·X, `ok` 1 where the band has a solution, and R-infinity
// at c in r.
ORBANTH_INLINE void StepN(const LevelSet& levels, int selector, const LogPosition& at, const double* __restrict r0,
                          const double* __restrict r1, const double* __restrict r2, const double* __restrict d0,
                          const double* __restrict d1, const double* __restrict d2, const double* __restrict gw,
                          double* __restrict sx, double* __restrict kx, double* __restrict ok, double* __restrict r,
                          int count) {
  alignas(64) double d[kSetLanes];
  RInfinityN(levels, selector, at.c, r0, r1, r2, r, count);
  DensityN(levels, at, d0, d1, d2, d, count);
  KubelkaFromConstantsFast(r, d, gw, sx, kx, ok, count);
}

// The rows of a KubelkaLaneSet from its block `first` on.
struct PreparedRows {
  const double *r0, *r1, *r2, *d0, *d1, *d2, *gw;
  const double *ri_low, *ri_low_span, *ri_high;
  const double *slope, *a, *b, *lr_a, *lr_01, *p_01, *lr_12, *p_12, *line_01, *line_12;
  const double *y_inv, *y_gw, *y_inv_gw, *y_span_inv, *y_k;
  const double *top_s, *top_k, *top_ok, *top_r, *top_kf, *top_ln_s;
  double lr_a_bound, lr_01_bound, lr_12_bound;
  unsigned top_same_r0, top_same_r2;
  int side_01, side_12;
  PreparedRows(const KubelkaLaneSet& set, int first) {
    const int o = first * kLanes;
    r0 = set.r0 + o, r1 = set.r1 + o, r2 = set.r2 + o, d0 = set.d0 + o, d1 = set.d1 + o, d2 = set.d2 + o;
    gw = set.gw + o, ri_low = set.ri_low + o, ri_low_span = set.ri_low_span + o, ri_high = set.ri_high + o;
    slope = set.slope + o, a = set.a + o, b = set.b + o, lr_a = set.lr_a + o;
    lr_01 = set.lr_01 + o, p_01 = set.p_01 + o, lr_12 = set.lr_12 + o, p_12 = set.p_12 + o;
    line_01 = set.line_01 + o, line_12 = set.line_12 + o;
    y_inv = set.y_inv + o, y_gw = set.y_gw + o, y_inv_gw = set.y_inv_gw + o, y_span_inv = set.y_span_inv + o;
    y_k = set.y_k + o;
    top_s = set.top_s + o, top_k = set.top_k + o, top_ok = set.top_ok + o, top_r = set.top_r + o;
    top_kf = set.top_kf + o, top_ln_s = set.top_ln_s + o;
    top_same_r0 = set.top_same_r0 >> first, top_same_r2 = set.top_same_r2 >> first;
    lr_a_bound = set.lr_a_bound, lr_01_bound = set.lr_01_bound, lr_12_bound = set.lr_12_bound;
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
      const double w = ParabolaWeight(s, c);
      for (int i = 0; i < count; ++i) out[i] = p.ri_high[i] + p.ri_low[i] * w;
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
// leave to the C library, the staged form computes the block. `bound` is at least every
// |log_ratio|: where it keeps every argument within the lanes' exp, no lane is tested.
ORBANTH_INLINE void PowerLawFused(const double* __restrict ya, const double* __restrict log_ratio, double k,
                                  double* __restrict out, int count,
                                  double bound = std::numeric_limits<double>::infinity()) {
  if (bound * std::fabs(k) <= 708.0) {
    for (int i = 0; i < count; ++i) {
      const double e = ExpLane(log_ratio[i] * k);
      out[i] = log_ratio[i] == 0.0 ? ya[i] : ya[i] * e;
    }
    return;
  }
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

// The least density whose Kubelka exp, 10^-d, stays within the lanes' exp (as do all up to 15).
constexpr double kDensityLow = -300.0;

// DensityN from the amount-free lanes that PrepareKubelkaLaneSet formed: the same operations
// on the same values, without the logarithms of the level ratios. True where every density
// lies in [kDensityLow, 15].
ORBANTH_INLINE bool PreparedDensityN(const LevelSet& s, const LogPosition& at, const PreparedRows& p,
                                     double* __restrict out, int count) {
  const double c = at.c;
  alignas(64) double pw[kSetLanes];
  switch (s.density_levels) {
    case 0:
      for (int i = 0; i < count; ++i) out[i] = p.d0[i] * (c / 100.0);
      break;
    case 2: {
      alignas(64) double proportional[kSetLanes];
      for (int i = 0; i < count; ++i) proportional[i] = p.slope[i] * c;
      PowerLawFused(p.a, p.lr_a, at.k01, pw, count, p.lr_a_bound);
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
          PowerLawFused(p.d0, p.lr_01, at.k01, power, count, p.lr_01_bound);
        } else {
          PowerLawFused(p.d1, p.lr_12, at.k12, power, count, p.lr_12_bound);
        }
      }
      if (side != 1) {
        if (!low) {
          const double from = c - s.L1;
          for (int i = 0; i < count; ++i) lines[i] = p.d1[i] + p.line_12[i] * from;
        } else if (c < s.L0) {
          const double scale = c / s.L0;
          for (int i = 0; i < count; ++i) lines[i] = p.d0[i] * scale;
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
      const double scale = c / level;
      for (int i = 0; i < count; ++i) out[i] = p.d0[i] * scale;
      break;
    }
  }
  std::uint64_t low = 0;  // a density below kDensityLow, or no number
  for (int i = 0; i < count; ++i) {
    out[i] = out[i] > 15.0 ? 15.0 : out[i];
    low |= out[i] >= kDensityLow ? 0 : 1;
  }
  return low == 0;
}

// One lane's value v above the top level by the C library's ln and exp: top (v / top)^0.4, 0
// where the top level has no solution or the ratio is not positive.
inline double CompressByLibrary(double v, double top, double ok_top) {
  const double ratio = v / top;
  return (ok_top != 0.0 && ratio > 0.0) ? top * std::exp(0.4 * std::log(ratio)) : 0.0;
}

// Values above the top level grow with the 0.4th power of their ratio to the top level's:
// each lane's logarithm of the ratio in one division (LogQuotientLane), its exp in registers; a lane whose quotient is
// one the lanes leave to the C library takes the library's ln and exp. From the values v into out.
ORBANTH_INLINE void CompressFast(const double* __restrict v, double* __restrict out, const double* __restrict top,
                                 const double* __restrict ok_top, int count) {
  alignas(64) double outside[kSetLanes], args[kSetLanes], on[kSetLanes];
  // The logarithms and the exps in passes of their own: one lane's chain through both is too
  // long for the processor to overlap enough lanes.
  for (int i = 0; i < count; ++i) {
    const bool positive = (v[i] > 0.0 && top[i] > 0.0) || (v[i] < 0.0 && top[i] < 0.0);
    const double n = positive ? std::fabs(v[i]) : 1.0, d = positive ? std::fabs(top[i]) : 1.0;
    args[i] = 0.4 * LogQuotientLane(n, d);
    outside[i] = QuotientOutside(n, d);
    on[i] = (ok_top[i] != 0.0 && positive) ? 1.0 : 0.0;
  }
  for (int i = 0; i < count; ++i) {
    const double e = ExpLane(args[i]);
    out[i] = on[i] != 0.0 ? top[i] * e : 0.0;
  }
  if (!AnyFlag(outside, count)) return;
  for (int i = 0; i < count; ++i) {
    if (outside[i] != 0.0) out[i] = CompressByLibrary(v[i], top[i], ok_top[i]);
  }
}

// CompressFast of S·X and K·X at once where R-infinity at c is the top level's: K·X is then
// S·X times the same factor at c and at the top, K / S of the top level (`top_kf`), so that
// K·X is S·X's compressed value times that factor (one logarithm and one exp per lane for
// two). The ratio's logarithm is S·X's less the top level's (`top_ln_s`, ln |S·X| there),
// which the prepared lanes form once. A lane whose S·X is not a normal number, whose factor
// is not a finite number, or whose ratio lies beyond 2^±1000 (where CompressFast leaves the
// quotient to the C library), takes the library's ln and exp for both, as CompressFast's
// lanes do.
ORBANTH_INLINE void CompressPairFast(const double* __restrict s_in, const double* __restrict k_in,
                                     double* __restrict sx, double* __restrict kx, const double* __restrict top_s,
                                     const double* __restrict top_k, const double* __restrict top_kf,
                                     const double* __restrict top_ln_s, const double* __restrict ok_top, int count) {
  constexpr double kMin = 0x1p-1022, kMax = 0x1.fffffffffffffp1023;
  constexpr double kArgMax = 0.4 * 1000.0 * 0.69314718055994530942;  // 0.4 ln 2^1000
  alignas(64) double outside[kSetLanes], args[kSetLanes], on_lanes[kSetLanes];
  // The logarithms and the exps in passes of their own, as in CompressFast.
  for (int i = 0; i < count; ++i) {
    const bool positive = (s_in[i] > 0.0 && top_s[i] > 0.0) || (s_in[i] < 0.0 && top_s[i] < 0.0);
    const double n = positive ? std::fabs(s_in[i]) : 1.0, ln_d = positive ? top_ln_s[i] : 0.0;
    const double arg = 0.4 * (LogLane(n) - ln_d);
    const double on = (ok_top[i] != 0.0 && positive) ? 1.0 : 0.0;
    // Not within the bounds fails for infinities and non-numbers alike.
    outside[i] = (n >= kMin ? 0.0 : 1.0) + (n <= kMax ? 0.0 : 1.0) + (std::fabs(arg) <= kArgMax ? 0.0 : 1.0) +
                 on * (std::fabs(top_kf[i]) <= kMax ? 0.0 : 1.0);
    args[i] = arg;
    on_lanes[i] = on;
  }
  for (int i = 0; i < count; ++i) {
    const double on = on_lanes[i];
    const double v = top_s[i] * ExpLane(args[i]);
    sx[i] = on != 0.0 ? v : 0.0;
    kx[i] = on != 0.0 ? v * top_kf[i] : 0.0;
  }
  if (!AnyFlag(outside, count)) return;
  for (int i = 0; i < count; ++i) {
    if (outside[i] == 0.0) continue;
    sx[i] = CompressByLibrary(s_in[i], top_s[i], ok_top[i]);
    kx[i] = CompressByLibrary(k_in[i], top_k[i], ok_top[i]);
  }
}

// The blocks (bit b for block b, one geometry's lanes) whose lanes of a and b are the same
// bits.
ORBANTH_INLINE unsigned SameBlocks(const double* __restrict a, const double* __restrict b, int blocks) {
  unsigned same = 0;
  for (int k = 0; k < blocks; ++k)
    if (std::memcmp(a + k * kLanes, b + k * kLanes, kLanes * sizeof(double)) == 0) same |= 1u << k;
  return same;
}

// Both curves above the top level, from the step's s_in and k_in into sx and kx, block by
// block: the blocks of `shared` (those whose R-infinity at c is, bit for bit, the top level's)
// take the pair's form. The choice is the block's own, so that a block comes out the same
// whichever blocks it is computed with.
ORBANTH_INLINE void CompressCurves(const double* __restrict s_in, const double* __restrict k_in, double* __restrict sx,
                                   double* __restrict kx, unsigned shared, const double* __restrict top_s,
                                   const double* __restrict top_k, const double* __restrict top_kf,
                                   const double* __restrict top_ln_s, const double* __restrict ok_top, int count) {
  const int blocks = count / kLanes;
  const unsigned all = (1u << blocks) - 1u;
  shared &= all;
  if (shared == all) {
    CompressPairFast(s_in, k_in, sx, kx, top_s, top_k, top_kf, top_ln_s, ok_top, count);
  } else if (shared == 0) {
    CompressFast(s_in, sx, top_s, ok_top, count);
    CompressFast(k_in, kx, top_k, ok_top, count);
  } else {
    for (int b = 0; b < blocks; ++b) {
      const int o = b * kLanes;
      if ((shared >> b) & 1u) {
        CompressPairFast(s_in + o, k_in + o, sx + o, kx + o, top_s + o, top_k + o, top_kf + o, top_ln_s + o, ok_top + o,
                         kLanes);
      } else {
        CompressFast(s_in + o, sx + o, top_s + o, ok_top + o, kLanes);
        CompressFast(k_in + o, kx + o, top_k + o, ok_top + o, kLanes);
      }
    }
  }
}

// K / S of the top level's step and ln |S·X| there, lane by lane.
ORBANTH_INLINE void TopFactors(const double* __restrict top_s, const double* __restrict top_k, double* __restrict kf,
                               double* __restrict ln_s, int count) {
  alignas(64) double magnitude[kSetLanes];
  for (int i = 0; i < count; ++i) {
    kf[i] = top_k[i] / top_s[i];
    magnitude[i] = std::fabs(top_s[i]);
  }
  LogN(magnitude, ln_s, count);
}

// The film's K / S and the square root's argument.
ORBANTH_INLINE double FilmRatio(double s, double k, double* root_arg) {
  const double ks = k / s;
  // Not fused: 1 + K/S - root cancels for dark films.
  *root_arg = ks * ks + 2.0 * ks;
  return ks;
}

// The square roots in a pass of their own.
ORBANTH_INLINE void FilmRoots(const double* __restrict s, const double* __restrict k, double* __restrict ks,
                              double* __restrict root, int count) {
  for (int i = 0; i < count; ++i) ks[i] = FilmRatio(s[i], k[i], &root[i]);
  for (int i = 0; i < count; ++i) root[i] = std::sqrt(root[i]);
}

// The exponent u = S x^0.6 (1/r - r) of a film (K / S and its root formed) with R-infinity
// r, at most 700.
ORBANTH_INLINE double FilmExponent(double s, double x_power, double ks, double root) {
  const double ri = 1.0 + ks - root;
  const double u = s * x_power * (1.0 / ri - ri);
  return u > 700.0 ? 700.0 : u;
}

// One lane's film of S and K (K / S and its root formed, its exponent u and e = exp(u)) with
// the amount raised to 0.6 over rg. With u = S x^0.6 (1/r - r) for R-infinity r, the film
// over white and over black are r1 = (1 + re) / (r + e) and r0 = r (e - 1) / (e - r²), both
// from one division; from u = 300 on they equal r to the double's precision (the film hides
// completely). The hiding split over those two backgrounds is f rc + (1 - f) rg with f = h,
// rc = (r1 - (1 - h)) / h, formed without the division. Each term that a thin or a nearly
// white film makes ill-conditioned (1/r - r, e - 1, r1 - (1 - h)) is formed as the scalar
// formula forms it, so that the film keeps the scalar formula's value.
ORBANTH_INLINE double FilmLane(double s, double k, double x_power, double rg, double ks, double root, double u,
                               double e) {
  const double ri = 1.0 + ks - root;
  const bool thick = u > 300.0;
  const double ee = thick ? 1.0 : e;  // keeps the products below finite
  const double over_white = ri + ee, over_black = ee - ri * ri;
  const double q = 1.0 / (over_white * over_black);
  const double r1 = thick ? ri : MulAdd(ri, ee, 1.0) * over_black * q;
  const double r0 = thick ? ri : ri * (ee - 1.0) * over_white * q;
  const double h = 1.0 - (r1 - r0);
  const double shown = 1.0 - h;
  double v = h > 0.0 ? MulAdd(shown, rg, r1 - shown) : shown * rg;
  v = r0 > r1 ? r0 : v;
  // No film where the constants or the amount are not positive.
  v = s <= 0.0 ? rg : v;
  v = k <= 0.0 ? rg : v;
  v = x_power == 0.0 ? rg : v;
  return ri <= 0.0 ? rg : v;
}

// The films of `count` lanes in passes of short chains (the exponent, its exp, the film), so
// that the processor runs many lanes' chains side by side.
ORBANTH_INLINE void FilmPasses(const double* __restrict s, const double* __restrict k, const double* __restrict x_power,
                               const double* __restrict rg, const double* __restrict ks, const double* __restrict root,
                               double* __restrict out, int count) {
  alignas(64) double u[kSetLanes], e[kSetLanes];
  for (int i = 0; i < count; ++i) u[i] = FilmExponent(s[i], x_power[i], ks[i], root[i]);
  for (int i = 0; i < count; ++i) e[i] = ExpLane(u[i]);
  for (int i = 0; i < count; ++i) out[i] = FilmLane(s[i], k[i], x_power[i], rg[i], ks[i], root[i], u[i], e[i]);
}

// LayerOverBackgroundPowered lane by lane. The exponent lies in [0, 700] wherever a film is
// formed, so every lane stays in the lanes' exp.
ORBANTH_INLINE void FilmN(const double* __restrict s, const double* __restrict k, const double* __restrict x_power,
                          const double* __restrict rg, double* __restrict out, int count) {
  alignas(64) double ks[kSetLanes], root[kSetLanes];
  FilmRoots(s, k, ks, root, count);
  FilmPasses(s, k, x_power, rg, ks, root, out, count);
}

// 1 where every exponent is not negative, -1 where none is, 0 otherwise (the selection
// `exponent >= 0` of the density's segments).
inline int Side(const double* exponent, int count) {
  int power = 0;
  for (int i = 0; i < count; ++i) power += exponent[i] >= 0.0 ? 1 : 0;
  return power == count ? 1 : power == 0 ? -1 : 0;
}

// A count of lanes that is not a whole number of vectors ends each lane loop in single lanes,
// which cost more than a whole vector (the curves of five geometries are 155 lanes). Where no
// output overlaps an input, `lanes` runs the loops over the whole vectors first and then over
// the last kTailLanes lanes as one block of a count the compiler knows, which ends the count
// and is straight vector code: the lanes it shares with the first run come out with the same
// bits, since each lane is computed on its own. An output that overlaps an input (exp in
// place) would take the shared lanes' outputs as their inputs: such a run keeps the single
// lanes. `lanes(first, count)` computes lanes first..first+count-1.
constexpr int kTailLanes = 8;
template <typename Lanes>
ORBANTH_INLINE void InWholeVectors(int count, bool apart, Lanes&& lanes) {
  const int rest = count % kTailLanes;
  if (rest == 0 || count < kTailLanes || !apart) {
    lanes(0, count);
    return;
  }
  lanes(0, count - rest);
  lanes(count - kTailLanes, kTailLanes);
}

// Whether [a, a + count) and [b, b + count) do not overlap.
inline bool Apart(const double* a, const double* b, int count) { return a + count <= b || b + count <= a; }

}  // namespace

// The clones keep external linkage, so that the compiler builds each of them as the whole
// kernel it stands for, with no calling conventions of its own.
namespace clones {

ORBANTH_LANE_KERNEL void ExpKernel(const double* x, double* y, int count) {
  InWholeVectors(count, Apart(x, y, count),
                 [&](int first, int n) ORBANTH_INLINE_BODY { ExpN(x + first, y + first, n); });
}

ORBANTH_LANE_KERNEL void LogKernel(const double* x, double* y, int count) {
  InWholeVectors(count, Apart(x, y, count),
                 [&](int first, int n) ORBANTH_INLINE_BODY { LogN(x + first, y + first, n); });
}

}  // namespace clones

namespace {

// ExpN of the products factor x, each formed in the lane that takes its exp.
ORBANTH_INLINE void ScaledExpN(const double* __restrict x, double factor, double* __restrict y, int count) {
  std::int64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    const double a = x[i] * factor;
    y[i] = ExpLane(a);
    const std::int64_t low = a >= -708.0 ? 0 : 1;
    const std::int64_t high = a <= 709.0 ? 0 : 1;
    outside |= low | high;
  }
  if (outside == 0) return;
  for (int i = 0; i < count; ++i) {
    const double a = x[i] * factor;
    if (!(a >= -708.0 && a <= 709.0)) y[i] = std::exp(a);
  }
}

// LogN's logarithms times factor.
ORBANTH_INLINE void ScaledLogN(const double* __restrict x, double factor, double* __restrict y, int count) {
  std::uint64_t outside = 0;
  for (int i = 0; i < count; ++i) {
    y[i] = LogLane(x[i]) * factor;
    outside |= (std::bit_cast<std::uint64_t>(x[i]) - kNormal >= kNormalSpan) ? 1 : 0;
  }
  if (outside == 0) return;
  constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < count; ++i) {
    if (std::bit_cast<std::uint64_t>(x[i]) - kNormal >= kNormalSpan)
      y[i] = (x[i] == 0.0 ? kMinusInfinity : std::log(x[i])) * factor;
  }
}

}  // namespace

namespace clones {

ORBANTH_LANE_KERNEL void ScaledExpKernel(const double* x, double factor, double* y, int count) {
  InWholeVectors(count, true,
                 [&](int first, int n) ORBANTH_INLINE_BODY { ScaledExpN(x + first, factor, y + first, n); });
}

ORBANTH_LANE_KERNEL void ScaledLogKernel(const double* x, double factor, double* y, int count) {
  InWholeVectors(count, true,
                 [&](int first, int n) ORBANTH_INLINE_BODY { ScaledLogN(x + first, factor, y + first, n); });
}

ORBANTH_LANE_KERNEL void KubelkaCurveKernel(const LevelSet& levels, int selector, const LogPosition& at,
                                            const LogPosition& top, const double* r0, const double* r1,
                                            const double* r2, const double* d0, const double* d1, const double* d2,
                                            const double* gw, double* sx, double* kx) {
  constexpr int count = kLanes;
  alignas(64) double ok[kLanes], r[kLanes], s_step[kLanes], k_step[kLanes];
  // Above the top level the step's curves are the compression's input, beside its output.
  const bool above = at.c > top.c;
  StepN(levels, selector, at, r0, r1, r2, d0, d1, d2, gw, above ? s_step : sx, above ? k_step : kx, ok, r, count);
  if (above) {
    alignas(64) double st[kLanes], kt[kLanes], ok_top[kLanes], rt[kLanes], kf[kLanes], ln_s[kLanes];
    StepN(levels, selector, top, r0, r1, r2, d0, d1, d2, gw, st, kt, ok_top, rt, count);
    const unsigned shared = SameBlocks(r, rt, 1);
    if (shared != 0) TopFactors(st, kt, kf, ln_s, count);
    CompressCurves(s_step, k_step, sx, kx, shared, st, kt, kf, ln_s, ok_top, count);
  }
}

}  // namespace clones

namespace {

// The parts of a prepared set that concentrations ask for: the Kubelka terms of the
// R-infinity that stays, and the three-level density's segment below L1 and from L1 on.
struct PreparedParts {
  bool terms = true, low = true, high = true;
};

// The parts that the concentration c asks for, as ConstantRInfinityRow and PreparedDensityN
// select them.
inline PreparedParts PartsAt(const LevelSet& s, double c) {
  PreparedParts parts;
  const double clamped = c > 100.0 ? 100.0 : c;
  parts.terms = s.constant_levels == 1 || (s.constant_levels == 3 && !(clamped < s.L1) && !(clamped <= s.L2));
  parts.low = c < s.L1;
  parts.high = !parts.low;
  return parts;
}

// The largest |v| of the lanes, infinity where one is no number: eight lanes' largest side by
// side (one vector, no chain through one value), then the largest of those.
ORBANTH_INLINE double MagnitudeBound(const double* __restrict v, int count) {
  constexpr int kSide = 8;
  alignas(64) double largest[kSide] = {}, other[kSide] = {};
  int i = 0;
  for (; i + kSide <= count; i += kSide) {
    for (int j = 0; j < kSide; ++j) {
      const double a = std::fabs(v[i + j]);
      largest[j] = a > largest[j] ? a : largest[j];
      other[j] += a == a ? 0.0 : 1.0;
    }
  }
  for (; i < count; ++i) {
    const double a = std::fabs(v[i]);
    largest[0] = a > largest[0] ? a : largest[0];
    other[0] += a == a ? 0.0 : 1.0;
  }
  double bound = 0.0, others = 0.0;
  for (int j = 0; j < kSide; ++j) bound = largest[j] > bound ? largest[j] : bound, others += other[j];
  return others == 0.0 ? bound : std::numeric_limits<double>::infinity();
}

// The three-level density's segment from level a to level b, as DensityN forms it: the
// logarithm of the levels' ratio with its bound, the power law's exponent (of which only the
// sign is used) and the line's slope.
ORBANTH_INLINE void PrepareDensitySegment(const double* __restrict da, const double* __restrict db, double log_levels,
                                          double la, double lb, double* __restrict lr, double* lr_bound,
                                          double* __restrict exponent, double* __restrict line, int* side, int count) {
  alignas(64) double ratio[kSetLanes];
  for (int i = 0; i < count; ++i) ratio[i] = db[i] / da[i];
  LogN(ratio, lr, count);
  *lr_bound = MagnitudeBound(lr, count);
  const double inv_log = 1.0 / log_levels;
  for (int i = 0; i < count; ++i) exponent[i] = lr[i] * inv_log;
  const double inv = 1.0 / (lb - la);
  for (int i = 0; i < count; ++i) line[i] = (db[i] - da[i]) * inv;
  *side = Side(exponent, count);
}

// What PrepareKubelkaLaneSet forms of the first `count` lanes but the top level's step, of
// the parts asked for.
ORBANTH_INLINE void PrepareLevelRows(const LevelSet& levels, int selector, KubelkaLaneSet& p, int count,
                                     PreparedParts parts = {}) {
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
    const double inv = 1.0 / (levels.L1 - levels.L0);
    for (int i = 0; i < count; ++i) p.ri_low[i] = (p.r1[i] - p.r0[i]) * inv;
  } else if (levels.constant_levels == 3) {
    const double d0 = (levels.L0 - levels.L2) * (levels.L0 - levels.L2);
    const double d1 = (levels.L1 - levels.L2) * (levels.L1 - levels.L2);
    const double inv_low = 1.0 / (d0 - d1), inv_high = 1.0 / d1;
    for (int i = 0; i < count; ++i) {
      p.ri_low[i] = (p.r0[i] - p.r1[i]) * inv_low;
      p.ri_low_span[i] = p.ri_low[i] * d0;
    }
    // Below L1 (no part from L1 on) the parabola above L1 is not read, nor level 2's values.
    if (parts.high) {
      for (int i = 0; i < count; ++i) p.ri_high[i] = (p.r1[i] - p.r2[i]) * inv_high;
    }
  }
  // The Kubelka terms of the R-infinity that stays.
  if (parts.terms && (levels.constant_levels == 1 || levels.constant_levels == 3)) {
    const double* y = levels.constant_levels == 1 ? p.r0 : p.r2;
    for (int i = 0; i < count; ++i) {
      KubelkaTerms(y[i], p.gw[i], &p.y_inv[i], &p.y_gw[i], &p.y_inv_gw[i], &p.y_span_inv[i], &p.y_k[i]);
      p.y_span[i] = p.y_inv[i] - y[i];
      p.y_one[i] = 1.0 - y[i];
      p.y_two[i] = 2.0 * y[i];
    }
  }
  // The level ratios' logarithms, as DensityN forms them.
  alignas(64) double ratio[kSetLanes];
  switch (levels.density_levels) {
    case 2: {
      const double inv_mid = 1.0 / ((levels.L0 + levels.L1) / 2.0);
      for (int i = 0; i < count; ++i) {
        p.slope[i] = ((p.d0[i] + p.d1[i]) / 2.0) * inv_mid;
        p.a[i] = 0.3 * p.d0[i] + 0.7 * p.slope[i] * levels.L0;
        p.b[i] = 0.3 * p.d1[i] + 0.7 * p.slope[i] * levels.L1;
        ratio[i] = p.b[i] / p.a[i];
      }
      LogN(ratio, p.lr_a, count);
      p.lr_a_bound = MagnitudeBound(p.lr_a, count);
      break;
    }
    case 3: {
      if (parts.low)
        PrepareDensitySegment(p.d0, p.d1, levels.log_l1_l0, levels.L0, levels.L1, p.lr_01, &p.lr_01_bound, p.p_01,
                              p.line_01, &p.side_01, count);
      if (parts.high)
        PrepareDensitySegment(p.d1, p.d2, levels.log_l2_l1, levels.L1, levels.L2, p.lr_12, &p.lr_12_bound, p.p_12,
                              p.line_12, &p.side_12, count);
      break;
    }
    default:
      break;
  }
}

// The top level's step, which every concentration above it is compressed toward.
ORBANTH_INLINE void PrepareTopStep(const LevelSet& levels, int selector, const LogPosition& top, KubelkaLaneSet& p,
                                   int count) {
  StepN(levels, selector, top, p.r0, p.r1, p.r2, p.d0, p.d1, p.d2, p.gw, p.top_s, p.top_k, p.top_ok, p.top_r, count);
  TopFactors(p.top_s, p.top_k, p.top_kf, p.top_ln_s, count);
  // The rows that R-infinity is wherever it does not depend on the concentration.
  p.top_same_r0 = SameBlocks(p.r0, p.top_r, count / kLanes);
  p.top_same_r2 = SameBlocks(p.r2, p.top_r, count / kLanes);
}

// KubelkaCurvePreparedLaneSet of `count` lanes from the rows p.
ORBANTH_INLINE void PreparedCurvesN(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                                    const PreparedRows& p, double* sx, double* kx, int count) {
  alignas(64) double r[kSetLanes], d[kSetLanes], ok[kSetLanes], s_step[kSetLanes], k_step[kSetLanes];
  // Above the top level the step's curves are the compression's input, beside its output.
  const bool above = at.c > top.c;
  double* const step_s = above ? s_step : sx;
  double* const step_k = above ? k_step : kx;
  const bool in_range = PreparedDensityN(levels, at, p, d, count);
  const double* y = ConstantRInfinityRow(levels, at.c, p);
  if (y != nullptr) {
    KubelkaFromTermsFast(y, p.y_inv, p.y_gw, p.y_inv_gw, p.y_span_inv, p.y_k, d, p.gw, step_s, step_k, ok, count,
                         in_range);
  } else {
    PreparedRInfinityN(levels, selector, at.c, p, r, count);
    KubelkaFromConstantsFast(r, d, p.gw, step_s, step_k, ok, count, in_range);
  }
  if (above) {
    const unsigned shared = y == p.r0   ? p.top_same_r0
                            : y == p.r2 ? p.top_same_r2
                                        : SameBlocks(r, p.top_r, count / kLanes);
    CompressCurves(s_step, k_step, sx, kx, shared, p.top_s, p.top_k, p.top_kf, p.top_ln_s, p.top_ok, count);
  }
}

// The powers from arg = 0.6 ln amount, AmountPowersN's second pass.
ORBANTH_INLINE void AmountPowersFromLogs(const double* __restrict amount, const double* __restrict arg,
                                         double* __restrict x_power, double* __restrict outside, int count) {
  for (int i = 0; i < count; ++i) {
    x_power[i] = amount[i] == 0.0 ? 0.0 : ExpLane(arg[i]);
    const double normal = (amount[i] >= 0x1p-1022 ? 0.0 : 1.0) + (amount[i] <= 0x1.fffffffffffffp1023 ? 0.0 : 1.0);
    outside[i] = amount[i] == 0.0 ? 0.0 : normal;
  }
}

// The amounts' 0.6th powers: no amount (0, whose power is 0) stays in the lanes, since the
// layers of a formula leave many entries empty. `outside` is not 0 where an amount is neither 0
// nor a positive normal number, whose power AmountPowerByLibrary forms lane by lane. The
// power's argument of a positive normal amount always lies within the lanes' exp.
ORBANTH_INLINE void AmountPowersN(const double* __restrict amount, double* __restrict x_power,
                                  double* __restrict outside, int count) {
  alignas(64) double arg[kSetLanes];
  for (int i = 0; i < count; ++i) arg[i] = 0.6 * LogLane(amount[i]);
  AmountPowersFromLogs(amount, arg, x_power, outside, count);
}

// One amount's power from the C library's logarithm, and the lanes' exp where its argument
// lies within it.
inline double AmountPowerByLibrary(double amount) {
  alignas(64) double x[1] = {amount}, lx[1], arg[1], power[1];
  LogN(x, lx, 1);
  arg[0] = 0.6 * lx[0];
  ExpN(arg, power, 1);
  return power[0];
}

}  // namespace

namespace clones {

ORBANTH_LANE_KERNEL void PrepareKubelkaKernel(const LevelSet& levels, int selector, const LogPosition& top,
                                              KubelkaLaneSet& p, int blocks) {
  const int count = blocks * kLanes;
  PrepareLevelRows(levels, selector, p, count);
  PrepareTopStep(levels, selector, top, p, count);
}

ORBANTH_LANE_KERNEL void PreparedKubelkaKernel(const LevelSet& levels, int selector, const LogPosition& at,
                                               const LogPosition& top, const KubelkaLaneSet& set, int first, int blocks,
                                               double* sx, double* kx) {
  PreparedCurvesN(levels, selector, at, top, PreparedRows(set, first), sx, kx, blocks * kLanes);
}

ORBANTH_LANE_KERNEL void KubelkaCurvesKernel(const LevelSet& levels, int selector, const LogPosition* at, int amounts,
                                             const LogPosition& top, KubelkaLaneSet& set, int blocks, double* const* sx,
                                             double* const* kx) {
  const int count = blocks * kLanes;
  // Only the parts that the amounts ask for, as the unprepared kernel forms only those.
  PreparedParts parts{false, false, false};
  bool above = false;
  for (int a = 0; a < amounts; ++a) {
    const PreparedParts at_parts = PartsAt(levels, at[a].c);
    parts.terms = parts.terms || at_parts.terms;
    parts.low = parts.low || at_parts.low;
    parts.high = parts.high || at_parts.high;
    above = above || at[a].c > top.c;
  }
  PrepareLevelRows(levels, selector, set, count, parts);
  if (above) PrepareTopStep(levels, selector, top, set, count);
  const PreparedRows rows(set, 0);
  for (int a = 0; a < amounts; ++a) PreparedCurvesN(levels, selector, at[a], top, rows, sx[a], kx[a], count);
}

ORBANTH_LANE_KERNEL void FilmKernel(const double* s, const double* k, const double* x_power, const double* rg,
                                    double* out, int count) {
  const bool apart =
      Apart(s, out, count) && Apart(k, out, count) && Apart(x_power, out, count) && Apart(rg, out, count);
  InWholeVectors(count, apart, [&](int first, int n) ORBANTH_INLINE_BODY {
    FilmN(s + first, k + first, x_power + first, rg + first, out + first, n);
  });
}

ORBANTH_LANE_KERNEL void FilmByAmountKernel(const double* s, const double* k, const double* amount, const double* rg,
                                            double* out, int count) {
  // The amount's 0.6th power in a pass of its own, then the film, in whole vectors.
  const bool apart = Apart(s, out, count) && Apart(k, out, count) && Apart(amount, out, count) && Apart(rg, out, count);
  InWholeVectors(count, apart, [&](int first, int n) ORBANTH_INLINE_BODY {
    const double *s_n = s + first, *k_n = k + first, *amount_n = amount + first, *rg_n = rg + first;
    double* out_n = out + first;
    alignas(64) double ks[kSetLanes], root[kSetLanes], arg[kSetLanes];
    for (int i = 0; i < n; ++i) ks[i] = FilmRatio(s_n[i], k_n[i], &root[i]);
    // The square roots, which wait on the divider, in one pass with the amounts' logarithms,
    // chains of multiply-adds: the processor keeps both busy.
    for (int i = 0; i < n; ++i) {
      root[i] = std::sqrt(root[i]);
      arg[i] = 0.6 * LogLane(amount_n[i]);
    }
    alignas(64) double outside[kSetLanes], x_power[kSetLanes];
    AmountPowersFromLogs(amount_n, arg, x_power, outside, n);
    FilmPasses(s_n, k_n, x_power, rg_n, ks, root, out_n, n);
    if (!AnyFlag(outside, n)) return;
    for (int i = 0; i < n; ++i) {
      if (outside[i] != 0.0) {
        alignas(64) const double power[1] = {AmountPowerByLibrary(amount_n[i])};
        FilmPasses(s_n + i, k_n + i, power, rg_n + i, ks + i, root + i, out_n + i, 1);
      }
    }
  });
}

ORBANTH_LANE_KERNEL void AmountPowerKernel(const double* x, double* out, int count) {
  InWholeVectors(count, Apart(x, out, count), [&](int first, int n) ORBANTH_INLINE_BODY {
    alignas(64) double outside[kSetLanes];
    AmountPowersN(x + first, out + first, outside, n);
    if (!AnyFlag(outside, n)) return;
    for (int i = 0; i < n; ++i)
      if (outside[i] != 0.0) out[first + i] = AmountPowerByLibrary(x[first + i]);
  });
}

}  // namespace clones

inline const BandKernelSet& LaneKernels() {
  static const BandKernelSet set{clones::ExpKernel,
                                 clones::LogKernel,
                                 clones::KubelkaCurveKernel,
                                 clones::PrepareKubelkaKernel,
                                 clones::PreparedKubelkaKernel,
                                 clones::FilmKernel,
                                 clones::FilmByAmountKernel,
                                 clones::AmountPowerKernel,
                                 true,
                                 clones::KubelkaCurvesKernel,
                                 clones::ScaledExpKernel,
                                 clones::ScaledLogKernel};
  return set;
}
