// The batch lanes below compute both sides of a selection. Floating-point traps are never
// enabled in this program, so the compiler may do so too; the values are unchanged.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include "core/colour/delta_e.h"

#include <algorithm>
#include <cmath>

#include "core/colour/lane_maths.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"

namespace core {

const char* const DeltaEFormulaNames[kDeltaEFormulaNameCount] = {
    "CIE DE*ab", " DE*cmc  ", "CIE DE*94", "CIE DE*00", "DIN6175-2", "DEaudi2K ", " CUSTOM  ",
};

const char* DeltaEFormulaName(int formula) {
  return formula >= 0 && formula < kDeltaEFormulaNameCount ? DeltaEFormulaNames[formula] : "";
}

namespace {

inline double Sq(double v) { return v * v; }

// 25^7, the knee of the chroma terms of CIEDE2000.
constexpr double k25Pow7 = 6103515625.0;

inline double Pow7(double c) {
  const double c2 = c * c;
  const double c4 = c2 * c2;
  return c4 * c2 * c;
}

// Hue angle in [0, 360) degrees; 0 for the neutral point.
inline double HueDegrees(double b, double a) {
  if (a == 0.0 && b == 0.0) return 0.0;
  double h = std::atan2(b, a) * kRadToDeg;
  if (h < 0.0) h += 360.0;
  return h;
}

struct Common {
  double dl, da, db, c1, c2, dc, de, dh;
};

inline Common CommonTerms(const ColourTriple& s, const ColourTriple& r) {
  Common q;
  q.dl = s[0] - r[0];
  q.da = s[1] - r[1];
  q.db = s[2] - r[2];
  q.c1 = std::sqrt(s[1] * s[1] + s[2] * s[2]);
  q.c2 = std::sqrt(r[1] * r[1] + r[2] * r[2]);
  q.dc = q.c1 - q.c2;
  const double de2 = q.dl * q.dl + q.da * q.da + q.db * q.db;
  q.de = std::sqrt(de2);
  // Rounding can make the radicand slightly negative for near-identical hues.
  const double h2 = de2 - q.dl * q.dl - q.dc * q.dc;
  q.dh = h2 > 0.0 ? std::sqrt(h2) : 0.0;
  return q;
}

// The cosines and sines of the fixed angles of the CIEDE2000 hue function, with this
// system's pi.
struct De2000Constants {
  double cos30, sin30, cos6, sin6, cos63, sin63;
};
const De2000Constants kDe2000Angles = {
    std::cos(30.0 * kDegToRad), std::sin(30.0 * kDegToRad), std::cos(6.0 * kDegToRad),
    std::sin(6.0 * kDegToRad),  std::cos(63.0 * kDegToRad), std::sin(63.0 * kDegToRad),
};

// The hue terms of CIEDE2000: ΔH′ and the mean hue h̄′ (degrees) with its cosine and sine.
struct HueTerms {
  double dH, hbar, cos_hbar, sin_hbar;
};

// As CIE 142-2001 states them, from the two hue angles; used where the vector form below
// loses precision (a neutral colour, or hues nearly opposite). With this system's pi its
// steps of 360° are not whole turns, so beside the vector form it differs by up to 1e-6
// relative; the batch leaves these pairs to the one-pair form.
HueTerms HueTermsFromAngles(double ap1, double b1, double cp1, double ap2, double b2, double cp2) {
  const double hp1 = HueDegrees(b1, ap1);
  const double hp2 = HueDegrees(b2, ap2);
  HueTerms t;
  double dhp = 0.0;
  if (cp1 == 0.0 || cp2 == 0.0) {
    t.hbar = hp1 + hp2;
  } else {
    dhp = hp1 - hp2;
    if (dhp > 180.0) {
      dhp -= 360.0;
    } else if (dhp < -180.0) {
      dhp += 360.0;
    }
    const double sum = hp1 + hp2;
    if (std::fabs(hp1 - hp2) <= 180.0) {
      t.hbar = sum / 2.0;
    } else if (sum < 360.0) {
      t.hbar = (sum + 360.0) / 2.0;
    } else {
      t.hbar = (sum - 360.0) / 2.0;
    }
  }
  t.dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(dhp * kDegToRad / 2.0);
  t.cos_hbar = std::cos(t.hbar * kDegToRad);
  t.sin_hbar = std::sin(t.hbar * kDegToRad);
  return t;
}

// The steps of CIEDE2000, operation for operation the same in the one-pair form and in the
// lanes of a batch; the arc tangent, exponential and sine are the lanes' own (within 2 ulps of
// the C library's), so that a batch gives what the one-pair form gives.
#define ORBANTH_DE_INLINE inline __attribute__((always_inline))

// a′ and C′ of both colours.
struct PrimedChroma {
  double ap1, ap2, cp1, cp2;
};

ORBANTH_DE_INLINE PrimedChroma PrimedChromaOf(double a1, double b1, double a2, double b2) {
  const double cab = (std::sqrt(a1 * a1 + b1 * b1) + std::sqrt(a2 * a2 + b2 * b2)) / 2.0;
  const double cab7 = Pow7(cab);
  const double g = 0.5 * (1.0 - std::sqrt(cab7 / (cab7 + k25Pow7)));
  PrimedChroma p;
  p.ap1 = (1.0 + g) * a1;
  p.ap2 = (1.0 + g) * a2;
  p.cp1 = std::sqrt(p.ap1 * p.ap1 + b1 * b1);
  p.cp2 = std::sqrt(p.ap2 * p.ap2 + b2 * b2);
  return p;
}

// The hue terms from the unit hue vectors u1, u2 (both chromas non-zero): |u1 - u2| =
// 2·|sin(Δh′/2)| with the sign of sin(h′1 - h′2), and u1 + u2 points along the mean hue h̄′ of
// the standard's wrap rules, so one arc tangent replaces two. `w2` = |u1 + u2|² =
// 4·cos²(Δh′/2); the form holds while it is not near 0.
ORBANTH_DE_INLINE HueTerms HueTermsFromVectors(const PrimedChroma& p, double b1, double b2, double& w2) {
  const double u1x = p.ap1 / p.cp1, u1y = b1 / p.cp1;
  const double u2x = p.ap2 / p.cp2, u2y = b2 / p.cp2;
  const double wx = u1x + u2x, wy = u1y + u2y;
  w2 = wx * wx + wy * wy;
  const double chord = std::sqrt((u1x - u2x) * (u1x - u2x) + (u1y - u2y) * (u1y - u2y));
  const double cross = u2x * u1y - u2y * u1x;
  HueTerms hue;
  hue.dH = std::copysign(std::sqrt(p.cp1 * p.cp2) * chord, cross);
  const double wl = std::sqrt(w2);
  hue.cos_hbar = wx / wl;
  hue.sin_hbar = wy / wl;
  const double hbar = LaneAtan2(wy, wx) * kRadToDeg;
  hue.hbar = hbar < 0.0 ? hbar + 360.0 : hbar;
  return hue;
}

// The weighting functions and the total; the cosines of T follow from the multiple-angle
// identities.
ORBANTH_DE_INLINE double De2000Total(double l1, double l2, const PrimedChroma& p, const HueTerms& hue, double& sl,
                                     double& sc, double& sh) {
  const double dlp = l1 - l2;
  const double dcp = p.cp1 - p.cp2;
  const double lbar = (l1 + l2) / 2.0;
  const double cbar = (p.cp1 + p.cp2) / 2.0;

  const De2000Constants& k = kDe2000Angles;
  const double c = hue.cos_hbar;
  const double sn = hue.sin_hbar;
  const double c2h = (c - sn) * (c + sn);
  const double s2h = 2.0 * sn * c;
  const double c3h = c2h * c - s2h * sn;
  const double s3h = s2h * c + c2h * sn;
  const double c4h = (c2h - s2h) * (c2h + s2h);
  const double s4h = 2.0 * s2h * c2h;
  const double t = 1.0 - 0.17 * (c * k.cos30 + sn * k.sin30) + 0.24 * c2h + 0.32 * (c3h * k.cos6 - s3h * k.sin6) -
                   0.20 * (c4h * k.cos63 + s4h * k.sin63);

  const double l50 = Sq(lbar - 50.0);
  sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
  sc = 1.0 + 0.045 * cbar;
  sh = 1.0 + 0.015 * cbar * t;

  // h̄′ lies in [0°, 720°) (the angle form adds the hues where a colour is neutral) and Δθ in
  // [0°, 30°]: inside the domains of LaneExp and LaneSin.
  const double dtheta = 30.0 * LaneExp(-Sq((hue.hbar - 275.0) / 25.0));
  const double cbar7 = Pow7(cbar);
  const double rc = 2.0 * std::sqrt(cbar7 / (cbar7 + k25Pow7));
  const double rt = -LaneSin(2.0 * dtheta * kDegToRad) * rc;

  const double tl = dlp / sl;
  const double tc = dcp / sc;
  const double th = hue.dH / sh;
  return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

// CIEDE2000 (CIE 142-2001) with kL = kC = kH = 1, inside every optimiser loop: the vector
// form of the hue terms, the angle form where it loses precision.
double DeltaE2000(const ColourTriple& s, const ColourTriple& r, ColourTriple& weights) {
  const PrimedChroma p = PrimedChromaOf(s[1], s[2], r[1], r[2]);
  HueTerms hue;
  bool done = false;
  if (p.cp1 != 0.0 && p.cp2 != 0.0) {
    double w2;
    hue = HueTermsFromVectors(p, s[2], r[2], w2);
    done = w2 > 1e-6;
  }
  if (!done) hue = HueTermsFromAngles(p.ap1, s[2], p.cp1, p.ap2, r[2], p.cp2);
  double sl, sc, sh;
  const double d = De2000Total(s[0], r[0], p, hue, sl, sc, sh);
  weights = {sl, sc, sh};
  return d;
}

// A batch is computed eight pairs at a time, every operation done in every lane and the
// branches taken as selections, so that the compiler may turn the lanes into vector code
// (AVX-512 or AVX2 where the processor has it). Each lane gives to the bit what DeltaE2000
// gives; a lane that needs the angle form of the hue terms is computed again by DeltaE2000.
constexpr int kLanes = 8;

#if defined(__x86_64__) && defined(__GNUC__)
#define ORBANTH_DE_LANES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ORBANTH_DE_LANES
#endif

// CIEDE2000 of the kLanes pairs (l1, a1, b1) against (l2, a2, b2): the total and the three
// weights, and in `angle_form` 1 where the lane's pair needs the angle form (its values here
// are then of no use), else 0.
ORBANTH_DE_LANES void De2000Lanes(const double* __restrict l1, const double* __restrict a1, const double* __restrict b1,
                                  const double* __restrict l2, const double* __restrict a2, const double* __restrict b2,
                                  double* __restrict total, double* __restrict sl, double* __restrict sc,
                                  double* __restrict sh, double* __restrict angle_form) {
  for (int l = 0; l < kLanes; ++l) {
    const PrimedChroma given = PrimedChromaOf(a1[l], b1[l], a2[l], b2[l]);
    // A neutral lane still divides by something; its result is replaced. (The conditions are
    // written out where they are used: a truth value kept in a variable stops the vectoriser.)
    PrimedChroma p = given;
    p.cp1 = given.cp1 != 0.0 && given.cp2 != 0.0 ? given.cp1 : 1.0;
    p.cp2 = given.cp1 != 0.0 && given.cp2 != 0.0 ? given.cp2 : 1.0;
    double w2;
    const HueTerms hue = HueTermsFromVectors(p, b1[l], b2[l], w2);
    double wl, wc, wh;
    total[l] = De2000Total(l1[l], l2[l], p, hue, wl, wc, wh);
    sl[l] = wl, sc[l] = wc, sh[l] = wh;
    angle_form[l] = given.cp1 != 0.0 && given.cp2 != 0.0 && w2 > 1e-6 ? 0.0 : 1.0;
  }
}

void DeltaE2000Batch(const ColourTriple* samples, const ColourTriple* standards, std::size_t count, double* differences,
                     ColourTriple* weights) {
  alignas(64) double in[6][kLanes];
  alignas(64) double out[5][kLanes];
  for (std::size_t first = 0; first < count; first += kLanes) {
    const std::size_t n = std::min<std::size_t>(kLanes, count - first);
    // Lanes past the batch's end repeat its last pair; their results are not kept.
    for (std::size_t l = 0; l < static_cast<std::size_t>(kLanes); ++l) {
      const std::size_t i = first + std::min(l, n - 1);
      for (int c = 0; c < 3; ++c) in[c][l] = samples[i][c], in[3 + c][l] = standards[i][c];
    }
    De2000Lanes(in[0], in[1], in[2], in[3], in[4], in[5], out[0], out[1], out[2], out[3], out[4]);
    for (std::size_t l = 0; l < n; ++l) {
      const std::size_t i = first + l;
      ColourTriple w = {out[1][l], out[2][l], out[3][l]};
      differences[i] = out[4][l] == 0.0 ? out[0][l] : DeltaE2000(samples[i], standards[i], w);
      if (weights) weights[i] = w;
    }
  }
}

double DeltaECmc(const ColourTriple& r, const Common& q, ColourTriple& weights) {
  const double h = HueDegrees(r[2], r[1]);
  const double l2 = r[0];
  const double c2 = q.c2;
  const double sl = l2 < 16.0 ? 0.511 : 0.040975 * l2 / (1.0 + 0.01765 * l2);
  const double sc = 0.0638 * c2 / (1.0 + 0.0131 * c2) + 0.638;
  const double c4 = Sq(Sq(c2));
  const double f = std::sqrt(c4 / (c4 + 1900.0));
  const double t = (h > 164.0 && h < 345.0) ? 0.56 + std::fabs(0.2 * std::cos((h + 168.0) * kDegToRad))
                                            : 0.36 + std::fabs(0.4 * std::cos((h + 35.0) * kDegToRad));
  const double sh = sc * (f * t + 1.0 - f);
  weights = {sl, sc, sh};
  return std::sqrt(Sq(q.dl / sl) + Sq(q.dc / sc) + Sq(q.dh / sh));
}

double DeltaE94(const Common& q, ColourTriple& weights) {
  const double cg = std::sqrt(q.c1 * q.c2);
  const double sc = 1.0 + 0.045 * cg;
  const double sh = 1.0 + 0.015 * cg;
  weights = {1.0, sc, sh};
  return std::sqrt(Sq(q.dl) + Sq(q.dc / sc) + Sq(q.dh / sh));
}

// The aspecular angle that DIN 6175-2 divides by: the argument when given, else that of
// the geometry, in single precision as the geometry table holds it.
double DinAspecularAngle(int geometry, double angle) {
  if (angle != 0.0) return std::fabs(angle);
  if (geometry < 0 || geometry >= static_cast<int>(kGeometrySlots)) return 0.0;
  const float t =
      -SettingsBlock.WorkingGeometry.IncidenceTheta[geometry] - SettingsBlock.WorkingGeometry.DetectionTheta[geometry];
  return std::fabs(t);
}

double DeltaEDin(const Common& q, double theta, const ColourTriple& s, const ColourTriple& r, ColourTriple& weights) {
  const double lg = std::sqrt(s[0] * r[0]);
  const double cg = std::sqrt(q.c1 * q.c2);
  const double sqlg = std::sqrt(lg);
  const double sqcg = std::sqrt(cg);
  const double sl = 0.15 * sqlg + 31.5 / theta;
  double sc = 0.48 * sqcg - 0.35 * sqlg + 42.0 / theta;
  if (sc < 0.7) sc = 0.7;
  double sh = 0.14 * sqcg - 0.2 * sqlg + 21.0 / theta + 0.7;
  if (sh < 0.7) sh = 0.7;
  const double e1 = std::sqrt(Sq(q.dl / sl) + Sq(q.da / 0.7) + Sq(q.db / 0.7));
  const double e2 = std::sqrt(Sq(q.dl / sl) + Sq(q.dc / sc) + Sq(q.dh / sh));
  const double ct = 10.0 + 8.0 / (1.0 + std::exp(27.0 - lg));
  double t = 1.0 / (1.0 + std::exp(q.c2 - ct));
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  weights = {sl, 0.7 * t + (1.0 - t) * sc, 0.7 * t + (1.0 - t) * sh};
  return t * e1 + (1.0 - t) * e2;
}

double DeltaECustom(const ColourTriple& s, const ColourTriple& r, const Common& q, bool compress,
                    ColourTriple& weights) {
  const double lbar = (s[0] + r[0]) / 2.0;
  const double cbar = (q.c1 + q.c2) / 2.0;
  const double h1 = std::atan2(s[2], s[1]) * kRadToDeg;
  const double h2 = std::atan2(r[2], r[1]) * kRadToDeg;
  double hbar = (h1 + h2) / 2.0;
  if (hbar < 0.0) hbar += 360.0;
  const double t = 0.8 / (1.3 + 0.6 * std::pow(std::fabs(hbar) / 180.0, 1.8)) -
                   1.3 / (0.8 + 0.2 * std::pow(std::fabs(hbar - 65.0) / 70.0, 1.6)) +
                   1.1 / (1.3 + 0.4 * std::pow(std::fabs(hbar - 180.0) / 120.0, 1.8)) -
                   1.3 / (1.1 + 0.3 * std::pow(std::fabs(hbar - 285.0) / 80.0, 1.7)) +
                   0.3 / (1.3 + 0.6 * std::pow(std::fabs(hbar - 360.0) / 180.0, 1.8)) + 1.1;
  double sl = 0.1 + 0.1 * std::pow(lbar, 0.68) + 0.08 * std::pow(cbar, 0.6);
  double sc = 1.5 * (0.1 + 0.1 * std::pow(lbar, 0.52) + 0.12 * std::pow(cbar, 0.7));
  double sh = t * (0.1 + 0.1 * std::pow(lbar, 0.5) + 0.56 * std::pow(cbar, 0.3));
  if (sl < 0.6) sl = 0.6;
  if (sc < 0.6) sc = 0.6;
  if (sh < 0.6) sh = 0.6;
  const double e = std::sqrt(Sq(q.dl / sl) + Sq(q.dc / sc) + Sq(q.dh / sh));
  weights = {sl, sc, sh};
  if (!compress) return e;
  constexpr double kc = 0.03, ke = 0.25, ks = 0.3;
  static const double x0 = std::pow(10.0, std::log10(ks / ke) / (ke - 1.0)) - kc;
  const double d =
      e < x0 ? std::pow(e + kc, ke) - std::pow(kc, ke) : std::pow(e, ke) - std::pow(kc, ke) - ks * x0 + ks * e;
  const double result = 1.5 * d;
  if (result != 0.0) weights = {sl * e / result, sc * e / result, sh * e / result};
  return result;
}

double DeltaEMaxRatio(const ColourTriple& r, const Common& q, ColourTriple& weights) {
  double h = std::atan2(r[2], r[1]) * kRadToDeg;
  if (h <= 0.0) h += 360.0;
  auto sind = [](double d) { return std::sin(d * kDegToRad); };
  auto cosd = [](double d) { return std::cos(d * kDegToRad); };
  double fh;
  if (h <= 20.0) {
    fh = 0.797 * std::pow(cosd(0.8 * (h - 20.0)), 0.36);
  } else if (h <= 80.0) {
    fh = 1.3 * std::pow(sind(h + 30.0), 2.13);
  } else if (h <= 120.0) {
    fh = 1.44 * std::pow(sind(h - 12.5), 2.93);
  } else if (h <= 180.0) {
    fh = 1.75 - std::pow(sind(h - 60.0), 4.15);
  } else if (h <= 230.0) {
    fh = 1.25 * std::pow(sind(h - 100.0), 2.3);
  } else {
    fh = 0.6;
  }
  double fc;
  if (h <= 20.0) {
    fc = 0.818;
  } else if (h <= 105.0) {
    fc = 0.818 + 0.00738 * (h - 20.0);
  } else if (h <= 190.0) {
    fc = 0.818 + 0.00598 * (210.0 - h);
  } else if (h <= 280.0) {
    fc = 1.77 + cosd((h + 195.0) / 2.6);
  } else {
    fc = 0.818;
  }
  const double l2 = r[0];
  const double c2 = q.c2;
  const double d = l2 < 62.5 ? 62.5 - l2 : l2 - 62.5;
  const double kk = l2 < 62.5 ? 1.65 : 0.95;
  const double b = 0.65 * cosd(kk * d) + c2 * 1.2 * cosd(c2 - 62.5) / 70.0;
  double wl = b * (0.87 - 0.00435 * c2);
  double wc = b * (0.522 + 0.00364 * c2) * fc;
  double wh = b * (0.304 + 0.00307 * c2) / fh;
  // Dark standards drive B below 0, which would let every trial pass: both variants keep
  // their weights at 0.3 or more.
  if (wl < 0.3) wl = 0.3;
  if (wc < 0.3) wc = 0.3;
  if (wh < 0.3) wh = 0.3;
  weights = {wl, wc, wh};
  double m = std::fabs(q.dl) / wl;
  const double rc = std::fabs(q.dc) / wc;
  const double rh = std::fabs(q.dh) / wh;
  if (rc > m) m = rc;
  if (rh > m) m = rh;
  return m;
}

}  // namespace

double ColourDifferenceCore(const ColourTriple& sample, const ColourTriple& standard, ColourTriple& weights,
                            int formula, int geometry, double angle) {
  weights = {1.0, 1.0, 1.0};
  if (formula == kDeltaE2000) return DeltaE2000(sample, standard, weights);
  if (formula == kDeltaEAudi2000 || formula == 10 || formula == 11) return 0.0;
  const Common q = CommonTerms(sample, standard);
  switch (formula) {
    case kDeltaECmc:
      return DeltaECmc(standard, q, weights);
    case kDeltaE94:
      return DeltaE94(q, weights);
    case kDeltaEDin6175: {
      const double theta = DinAspecularAngle(geometry, angle);
      // The formula has no tolerance at the specular direction itself.
      if (!(theta > 0.0)) return q.de;
      return DeltaEDin(q, theta, sample, standard, weights);
    }
    case kDeltaECustom:
      if (DeltaEVariant == 3) return DeltaECustom(sample, standard, q, true, weights);
      break;
    case kDeltaEMaxRatio:
      if (DeltaEVariant == 5) return DeltaEMaxRatio(standard, q, weights);
      break;
    case kDeltaEMaxRatioFloors:
      if (DeltaEVariant == 6) return DeltaEMaxRatio(standard, q, weights);
      break;
    case kDeltaECustomPlain:
      if (DeltaEVariant == 0) return DeltaECustom(sample, standard, q, false, weights);
      break;
    default:
      break;
  }
  return q.de;
}

double ColourDifference(const ColourTriple& sample, const ColourTriple& standard, ColourTriple& weights, int formula,
                        int geometry) {
  return ColourDifferenceCore(sample, standard, weights, formula, geometry, 0.0);
}

void ColourDifferenceBatch(const ColourTriple* samples, const ColourTriple* standards, std::size_t count, int formula,
                           int geometry, double angle, double* differences, ColourTriple* weights) {
  if (formula == kDeltaE2000) {
    DeltaE2000Batch(samples, standards, count, differences, weights);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    ColourTriple w;
    differences[i] = ColourDifferenceCore(samples[i], standards[i], w, formula, geometry, angle);
    if (weights) weights[i] = w;
  }
}

double DeltaEab(const ColourTriple& sample, const ColourTriple& standard) {
  const double dl = sample[0] - standard[0];
  const double da = sample[1] - standard[1];
  const double db = sample[2] - standard[2];
  return std::sqrt(dl * dl + da * da + db * db);
}

double JobColourDifference(const ColourTriple& sample, const ColourTriple& standard, ColourTriple& weights,
                           int geometry) {
  int coat = 0;
  if (CurrentWork >= 0 && CurrentWork < kWorkCount) coat = WorkTable[CurrentWork].CoatType;
  const bool solid = IsSolidColour(coat);
  return ColourDifference(sample, standard, weights, solid ? kDeltaE94 : kDeltaEab, geometry);
}

}  // namespace core
