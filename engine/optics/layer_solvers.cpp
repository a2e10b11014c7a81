/*
 * Solves the Kubelka-Munk film in both directions. For the constants, two readings give
 * R-infinity, KubelkaScatter turns it into S·X, and WriteConstants derives K·X from both. Most
 * film-over-background variants share another path: FilmRInfinity turns away non-positive S, K or
 * R-infinity, then HidingSplit makes a hiding fraction f and a covered reflectance rc from the
 * exponential term, and the result is f·rc + (1 - f)·background. The functions keep no state; the
 * array forms take their length from the current band or geometry count.
 */
#include "engine/optics/layer_solvers.h"

#include <cmath>

#include "engine/optics/km_primitives.h"
#include "engine/optics/optical_tables.h"

namespace engine {

namespace {

// S·X from R-infinity and one reading r over a background g; false when the ratio of the
// Kubelka formula is not positive (a reading at R-infinity makes its divisor 0).
bool KubelkaScatter(double r_infinity, double r, double g, double* sx) {
  const double denominator = (r_infinity - r) * (1.0 / r_infinity - g);
  if (denominator == 0.0) return false;
  const double ratio = (r_infinity - g) * (1.0 / r_infinity - r) / denominator;
  if (!(ratio > 0.0)) return false;
  *sx = std::log(ratio) / (1.0 / r_infinity - r_infinity);
  return true;
}

// K·X follows from K/S = (1 - R∞)² / (2·R∞). Negative values are written as they are, and only the
// status reports them.
int WriteConstants(double r_infinity, double sx, double* sx_out, double* kx_out) {
  *sx_out = sx;
  *kx_out = sx * (1.0 - r_infinity) * (1.0 - r_infinity) / (2.0 * r_infinity);
  return (*sx_out < 0.0 || *kx_out < 0.0) ? -1 : 0;
}

// R-infinity of K/S, or false for the guards of the film formulas.
bool FilmRInfinity(double s, double k, double* r_infinity) {
  if (s <= 0.0 || k <= 0.0) return false;
  const double x = k / s;
  *r_infinity = 1.0 + x - std::sqrt(x * x + 2.0 * x);
  // For K/S near 1e8 and above the subtraction can cancel to 0, and the callers divide by
  // R-infinity.
  return *r_infinity > 0.0;
}

// The film of exp-term e over the ideal white and black backgrounds, split into a hiding
// fraction and the covered reflectance.
void HidingSplit(double r_infinity, double e, double* f, double* rc) {
  const double a1 = e * (1.0 / r_infinity - 1.0);
  double r1 = r_infinity, r0 = r_infinity;  // what a film too thick for the hyperbolic terms shows
  if (std::isfinite(a1) && std::isfinite(e / r_infinity)) {
    r1 = ((r_infinity - 1.0) / r_infinity - a1 * r_infinity) / (r_infinity - 1.0 - a1);
    r0 = (1.0 - e) / (r_infinity - e / r_infinity);
  }
  *f = 0.0;
  *rc = 0.0;
  // The status is ignored on purpose. A film too thick for the hyperbolic terms gives r1 = r0, for
  // which the split returns -1 but still writes f = 1 and rc = R-infinity, the values needed. At
  // amount 0, e is 1 and f becomes 0, which leaves the background.
  HidingFractionFromTwoBackgrounds(r1, r0, 1.0, 0.0, f, rc);
}

double GridError(double sx, double kx, double reading_a, double reading_b, double background_a, double background_b) {
  const double pa = KubelkaMunkLayerReflectance(sx, kx, background_a);
  const double pb = KubelkaMunkLayerReflectance(sx, kx, background_b);
  return ((pa - reading_a) * (pa - reading_a) + (pb - reading_b) * (pb - reading_b)) * 10000.0;
}

}  // namespace

int KubelkaMunkLayerConstants(double rw, double rb, double gw, double gb, double r_infinity, double* sx, double* kx,
                              int pair) {
  const double r = pair == 0 ? rw : rb;
  const double g = pair == 0 ? gw : gb;
  double s = 0.0;
  if (!KubelkaScatter(r_infinity, r, g, &s)) {
    *sx = 0.0;
    *kx = 0.0;
    return -1;
  }
  return WriteConstants(r_infinity, s, sx, kx);
}

namespace {

// A band without solution gets S·X = K·X = 0 (no film) as well as the status, so that a
// caller never carries the values of an earlier band.
int NoSolution(double* sx, double* kx) {
  *sx = 0.0;
  *kx = 0.0;
  return -1;
}

}  // namespace

int KubelkaMunkLayerConstantsFromTwoBackgrounds(double rw, double rb, double gw, double gb, double* sx, double* kx) {
  // Readings 0.5 over 1 and 0.4 over 0 give R-infinity 0.4313, then a ratio of 11.41, S·X = 1.29
  // and K·X = 0.484. Exactly equal readings pass the first step but make the divisor in
  // KubelkaScatter 0, so a film that hides completely has no solution.
  double r_infinity = 0.0, s = 0.0;
  if (RInfinityFromTwoBackgrounds(rw, rb, gw, gb, &r_infinity) != 0) return NoSolution(sx, kx);
  if (!KubelkaScatter(r_infinity, rw, gw, &s)) return NoSolution(sx, kx);
  return WriteConstants(r_infinity, s, sx, kx);
}

int KubelkaMunkLayerConstantsStrict(double rw, double rb, double gw, double gb, double* sx, double* kx) {
  double r_infinity = 0.0, s = 0.0;
  if (RInfinityFromTwoBackgroundsStrict(rw, rb, gw, gb, &r_infinity) != 0) return NoSolution(sx, kx);
  if (!KubelkaScatter(r_infinity, rw, gw, &s)) return NoSolution(sx, kx);
  return WriteConstants(r_infinity, s, sx, kx);
}

int RInfinityOrHidingFraction(double a, double b, double c, double d, double* first, double* second, int mode) {
  const double bl = b <= a ? b : a;
  const double dl = d <= c ? d : c;
  if (mode == 0) return RInfinityFromTwoBackgroundsStrict(a, bl, c, dl, first);
  if (mode != 1) return 0;
  const double f = 1.0 - (a - bl) / (c - dl);
  // Equal backgrounds divide by 0 and give an infinite value or NaN. NaN fails both comparisons,
  // hence the extra test.
  if (f > 1.0 || f < 0.0 || std::isnan(f)) return -1;
  const double rc = (a - (1.0 - f) * c) / f;
  if (rc < 0.0 || std::isnan(rc)) return -1;
  *first = rc;
  *second = f;
  return 0;
}

void FitLayerConstantsByGrid(double reading_a, double reading_b, double background_a, double background_b, double* sx,
                             double* kx) {
  double best_s = 0.0, best_k = 0.0, best_error = 0.0;
  bool first = true;
  for (int i = 0; i < 25; ++i) {
    // S·X runs from 1.5e-6 to about 0.025 and K·X from 1.5e-7 to about 0.0025, each step 1.5 times
    // the last.
    const double s = 1e-6 * std::pow(1.5, i + 1);
    for (int j = 0; j < 25; ++j) {
      const double k = 1e-7 * std::pow(1.5, j + 1);
      const double error = GridError(s, k, reading_a, reading_b, background_a, background_b);
      if (first || error < best_error) {
        best_s = s, best_k = k, best_error = error;
        first = false;
      }
    }
  }
  // The refinement searches around the best pair as it moves; a candidate replaces the
  // incumbent only when it is strictly better, so the fit never ends worse than the grid.
  for (int i = 0; i < 20; ++i) {
    // The factors run from 0.5 to 1.45. Because a better pair rescales the candidates that follow
    // it, the result depends on the loop order.
    for (int j = 0; j < 20; ++j) {
      const double s = (0.5 + 0.05 * i) * best_s;
      const double k = (0.5 + 0.05 * j) * best_k;
      const double error = GridError(s, k, reading_a, reading_b, background_a, background_b);
      if (error < best_error) best_s = s, best_k = k, best_error = error;
    }
  }
  *sx = best_s;
  *kx = best_k;
}

int LayerAmountForReading(double target, double background, double s, double k, double* amount) {
  double r_infinity = 0.0;
  if (!FilmRInfinity(s, k, &r_infinity)) {
    *amount = 0.0;
    return -1;
  }
  // Each round cuts the interval to a tenth, so seven rounds narrow 0..10 to a width of 1e-6. The
  // lowest step that brackets the target wins. The amount enters the exponent linearly, without
  // the power 0.6 of LayerReflectanceOverBackground.
  double lo = 0.0, hi = 10.0;
  for (int round = 0; round < 7; ++round) {
    double readings[11];
    double amounts[11];
    for (int p = 0; p <= 10; ++p) {
      amounts[p] = lo + (hi - lo) * p / 10.0;
      double f, rc;
      HidingSplit(r_infinity, std::exp(s * amounts[p] * (1.0 / r_infinity - r_infinity)), &f, &rc);
      readings[p] = f * rc + (1.0 - f) * background;
    }
    int found = -1;
    for (int p = 0; p < 10 && found < 0; ++p) {
      // The readings rise or fall with the amount depending on the background, so the bracket
      // accepts either order.
      const double low = std::fmin(readings[p], readings[p + 1]);
      const double high = std::fmax(readings[p], readings[p + 1]);
      if (low <= target && target <= high) found = p;
    }
    if (found < 0) {
      *amount = 0.0;
      return -1;
    }
    lo = amounts[found];
    hi = amounts[found + 1];
  }
  *amount = (lo + hi) / 2.0;
  return 0;
}

double LayerReflectanceOverBackgroundExp(double s, double k, double x, double rg, double amount_exponent,
                                         double hiding_exponent) {
  double r_infinity;
  if (!FilmRInfinity(s, k, &r_infinity)) return rg;
  double u = s * std::pow(x, amount_exponent) * (1.0 / r_infinity - r_infinity);
  if (u > 700.0) u = 700.0;
  double f, rc;
  HidingSplit(r_infinity, std::exp(u), &f, &rc);
  // With an amount exponent of 0.6 and a hiding exponent of 1 this is the film of
  // LayerReflectanceOverBackground. A hiding exponent of 2 turns f = 0.9 into 0.99.
  const double fh = 1.0 - std::pow(1.0 - f, hiding_exponent);
  return fh * rc + (1.0 - fh) * rg;
}

double LayerReflectanceOverBackgroundDamped(double s, double k, double x, double rg) {
  double r_infinity;
  if (!FilmRInfinity(s, k, &r_infinity)) return rg;
  double f, rc;
  HidingSplit(r_infinity, std::exp(s * x * (1.0 / r_infinity - r_infinity)), &f, &rc);
  // For f between 0 and 1 the power raises the hiding: 0.25 becomes 0.54.
  const double fd = std::pow(f, 0.45);
  return fd * rc + (1.0 - fd) * rg;
}

namespace {

// `scatter` enters only the exponent, while R-infinity comes from s and k, so a caller can change
// how thick the film acts without changing its colour.
double BackgroundUnder(double scatter, double s, double k, double x, double reading) {
  double r_infinity;
  if (!FilmRInfinity(s, k, &r_infinity)) return reading;
  double f, rc;
  HidingSplit(r_infinity, std::exp(scatter * x * (1.0 / r_infinity - r_infinity)), &f, &rc);
  // A film that hides completely leaves nothing of the background to recover.
  if (f >= 1.0) return reading;
  return (reading - f * rc) / (1.0 - f);
}

}  // namespace

double BackgroundUnderLayer(double s, double k, double x, double reading) {
  return BackgroundUnder(s, s, k, x, reading);
}

double BackgroundUnderLayerDamped(double s, double k, double x, double reading) {
  return BackgroundUnder(s > 0.0 ? std::pow(s, 0.98) : s, s, k, x, reading);
}

void LayerReflectanceOverBackgroundBands(const double* s, const double* k, const double* x, double* out,
                                         const double* background) {
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    double r_infinity;
    if (!FilmRInfinity(s[b], k[b], &r_infinity)) {
      out[b] = background[b];
      continue;
    }
    double f, rc;
    // `out` may be the same array as `background`, because each band is read before it is written.
    // The exponent has no cap here; HidingSplit deals with an overflow.
    HidingSplit(r_infinity, std::exp(s[b] * x[b] * (1.0 / r_infinity - r_infinity)), &f, &rc);
    out[b] = f * rc + (1.0 - f) * background[b];
  }
}

int KubelkaMunkLayerOverGeometries(const double* s, const double* k, const double* x, const double* background,
                                   double* out) {
  const int geometries = OpticsGeometryCount();
  bool usable = true, any_above_0 = false, any_below_10000 = false;
  for (int g = 0; g < geometries; ++g) {
    if (s[g] <= 0.0 || k[g] <= 0.0) usable = false;
    if (background[g] > 0.0) any_above_0 = true;
    if (background[g] < 10000.0) any_below_10000 = true;
  }
  // One geometry with non-positive S or K leaves the film out at every geometry, while a
  // non-positive R-infinity further down leaves it out at that geometry alone; both give -1. The
  // amounts must be above 0, since the film formula divides by s·x.
  if (!usable || !any_above_0 || !any_below_10000) {
    for (int g = 0; g < geometries; ++g) out[g] = background[g];
    return -1;
  }
  int status = 0;
  for (int g = 0; g < geometries; ++g) {
    const double ks = k[g] / s[g];
    const double r_infinity = 1.0 + ks - std::sqrt(ks * ks + 2.0 * ks);
    if (r_infinity <= 0.0) {
      out[g] = background[g];
      status = -1;
    } else {
      out[g] = KubelkaMunkLayerReflectance(s[g] * x[g], k[g] * x[g], background[g]);
    }
  }
  return status;
}

double LayerTransmissionOverBackground(double s, double k, double x, double rg) {
  // Without scattering K acts as an absorbance and x plays no part: k = 0.3 passes about half of
  // rg.
  if (s == 0.0) return rg * std::pow(10.0, -k);
  double r_infinity;
  if (!FilmRInfinity(s, k, &r_infinity)) return rg;
  return rg * KubelkaMunkLayerReflectance(s * x, k * x, 1.0);
}

double BackgroundUnderKubelkaMunkLayer(double s, double k, double x, double reading) {
  double result;
  if (s == 0.0) {
    result = reading / std::pow(0.1, k);
  } else {
    double r_infinity;
    if (!FilmRInfinity(s, k, &r_infinity)) {
      result = reading;
    } else {
      const double e = std::exp(s * x * (1.0 / r_infinity - r_infinity));
      // This is KubelkaMunkLayerReflectance solved for its background: with S·X = 1.29 and K·X =
      // 0.484, a reading of 0.5 leads back to 1. A reading darker than the film over black can
      // solve to a negative background, which the floor below lifts to 0.0005.
      result = (1.0 - e - reading * r_infinity + e * reading / r_infinity) /
               (e * reading - reading + 1.0 / r_infinity - e * r_infinity);
    }
  }
  return result < 0.0005 ? 0.0005 : result;
}

}  // namespace engine
