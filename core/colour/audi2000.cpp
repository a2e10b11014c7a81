/*
 * Scores a sample against a standard at several aspecular angles: the Lab differences of each
 * geometry are divided by tolerances derived from the standard alone, then reduced to a mean and a
 * maximum. Both scoring functions fill lightness, chroma and angle arrays, take the chroma at 45°
 * and run ToleranceTerms over the whole list before calling Evaluate per geometry, because a
 * tolerance depends on neighbouring angles. DeltaEAudi2000 reads its geometries from the shared
 * settings and can class the result; DeltaEAudi2000ThreeAngle uses six fixed angles and replaces
 * the values at two of them through InterpolateMissingAngles.
 */
#include "core/colour/audi2000.h"

#include <cmath>

#include "core/colour/cielab.h"
#include "core/data/settings_block.h"
#include "core/numeric/matrix_inversion.h"

namespace core {

namespace {

struct Factors {
  double l = 1, a = 1, b = 1, c = 1, h = 1;
};

struct Tolerance {
  double sl = 0, sc = 0, sh = 0;
};

// The tolerance terms of a gradient pair (gL, gC) of one geometry. `transform` is true for
// the gradient geometries (gL^(2/3), 1.478·gC, 0.8·gC); the 110° and −15° geometries pass
// their scaled gradients as they are.
Tolerance TermsOf(double gl, double gc, double c45, bool transform) {
  Tolerance t;
  if (transform) {
    t.sl = std::pow(gl, 2.0 / 3.0) + 0.002 * c45 + 0.33;
    t.sc = 1.478 * gc + 0.014 * c45 + 0.27;
    t.sh = 0.8 * gc + 0.004 * c45 + 0.3;
  } else {
    t.sl = gl + 0.002 * c45 + 0.33;
    t.sc = gc + 0.014 * c45 + 0.27;
    t.sh = gc + 0.004 * c45 + 0.3;
  }
  return t;
}

// Change per degree between two angles, expected in ascending order: L* 60 at 15° and 50 at 25°
// give 1.0. Equal angles give 0 instead of a division by zero.
double Gradient(double v0, double v1, double t0, double t1) {
  const double d = t1 - t0;
  return d != 0.0 ? std::fabs(v0 - v1) / d : 0.0;
}

// The tolerance terms of every geometry from the standard's lightness `l`, chroma `c` and
// aspecular angles `theta`. A geometry inside 15°..75° that is the last of the list takes
// its gradient from the geometry before it; a geometry that is neither in that range nor
// at 110° nor a first −15° gets the terms of a flat standard (gradients 0).
void ToleranceTerms(int n, const double* theta, const double* l, const double* c, double c45, Tolerance* tol) {
  double gl15 = 0, gc15 = 0, gl75 = 0, gc75 = 0;
  for (int g = 0; g < n; ++g) {
    tol[g] = TermsOf(0.0, 0.0, c45, false);
    if (theta[g] >= 15.0 && theta[g] <= 75.0) {
      // The pair is (g, g + 1), or (g - 1, g) for the last geometry. A list of one makes a = -1,
      // and the gradients stay 0.
      const int a = g + 1 < n ? g : g - 1;
      const int b = a + 1;
      double gl = 0.0, gc = 0.0;
      if (a >= 0) {
        gl = Gradient(l[a], l[b], theta[a], theta[b]);
        gc = Gradient(c[a], c[b], theta[a], theta[b]);
      }
      tol[g] = TermsOf(gl, gc, c45, true);
      if (theta[g] == 15.0) {
        gl15 = gl;
        gc15 = gc;
      }
      if (theta[g] == 75.0) {
        gl75 = gl;
        gc75 = gc;
      }
    }
  }
  // Runs after the main loop because 110° borrows half the 75° gradients and the leading -15°
  // borrows 1.2 times those of 15°, which comes later in the list. A 75° lightness gradient of 0.2
  // gives 110° a gradient of 0.1.
  for (int g = 0; g < n; ++g) {
    if (theta[g] == 110.0) tol[g] = TermsOf(0.5 * gl75, 0.5 * gc75, c45, false);
  }
  if (n > 0 && theta[0] == -15.0) tol[0] = TermsOf(1.2 * gl15, 1.2 * gc15, c45, false);
}

struct GeometryResult {
  double de;
  ColourTriple w;
};

GeometryResult Evaluate(const ColourTriple& s, const ColourTriple& r, Tolerance t, const Factors& p,
                        bool near_neutral) {
  // The hue tolerance may not exceed the chroma tolerance; if it does, both take their mean: sc
  // 0.7 and sh 0.9 both become 0.8.
  if (t.sh > t.sc) t.sc = t.sh = (t.sc + t.sh) / 2.0;
  const double dl = s[0] - r[0];
  const double da = s[1] - r[1];
  const double db = s[2] - r[2];
  const double dc = std::sqrt(s[1] * s[1] + s[2] * s[2]) - std::sqrt(r[1] * r[1] + r[2] * r[2]);
  const double de2 = dl * dl + da * da + db * db;
  const double h2 = de2 - dl * dl - dc * dc;
  // The hue part is what remains of the squared Lab distance after lightness and chroma. Rounding
  // can push it slightly below zero, which would make the root NaN.
  const double dh = h2 > 0.0 ? std::sqrt(h2) : 0.0;
  GeometryResult out;
  if (near_neutral) {
    // Near neutral, hue is unstable, so a* and b* are compared with a fixed 0.5 instead. The last
    // two weights then belong to a* and b*, not to chroma and hue.
    out.w = {p.l * t.sl, p.a * 0.5, p.b * 0.5};
    out.de = std::sqrt(std::pow(std::fabs(dl) / out.w[0], 2) + std::pow(std::fabs(da) / out.w[1], 2) +
                       std::pow(std::fabs(db) / out.w[2], 2));
  } else {
    out.w = {p.l * t.sl, p.c * t.sc, p.h * t.sh};
    out.de = std::sqrt(std::pow(std::fabs(dl) / out.w[0], 2) + std::pow(std::fabs(dc) / out.w[1], 2) +
                       std::pow(std::fabs(dh) / out.w[2], 2));
  }
  return out;
}

// Chroma from 10 to 18 counts as neutral only when light enough: C* 15 is neutral at L* 30 but not
// at L* 20.
bool NearNeutral(double l, double c) { return c < 10.0 || (c <= 18.0 && l >= 27.0); }

// The codes are not in order of quality: 1 is within the pass limit, 2 borderline, 0 beyond both.
// A value equal to a limit gets the better class.
int ClassOf(double v, double pass, double borderline) {
  if (v <= pass) return 1;
  if (v <= borderline) return 2;
  return 0;
}

// The upper limit matches the ten-element arrays in DeltaEAudi2000.
int GeometryCount() {
  int n = MeasureConditions.GeometryCount;
  if (n < 0) n = 0;
  if (n > 10) n = 10;
  return n;
}

// The standard's C* at 45°: the geometry exactly at 45°, else the one nearest to it.
double ChromaAt45(int n, const double* theta, const double* c) {
  int best = -1;
  for (int g = 0; g < n; ++g) {
    if (best < 0 || std::fabs(theta[g] - 45.0) < std::fabs(theta[best] - 45.0)) best = g;
  }
  return best >= 0 ? c[best] : 0.0;
}

}  // namespace

int DeltaEAudi2000(double* differences, double result[2], const ColourTriple* sample, const ColourTriple* standard,
                   ColourTriple* weights, int mode, double angle, ColourTriple& weights_at_angle) {
  const int n = GeometryCount();
  Factors p;
  // Larger factors widen the tolerances and so shrink the differences: with l = 2.0 a lightness
  // deviation counts half.
  if (mode == 1) p = {2.0, 1.2, 1.2, 1.8, 1.2};
  double theta[10] = {}, l[10] = {}, c[10] = {};
  for (int g = 0; g < n; ++g) {
    // An incidence of -45 with a detection of 30 gives 15. ToleranceTerms compares these angles
    // exactly with 15, 75, 110 and -15.
    const float t = -SettingsBlock.WorkingGeometry.IncidenceTheta[g] - SettingsBlock.WorkingGeometry.DetectionTheta[g];
    theta[g] = t;
    ColourTriple lch;
    LabToLCh(standard[g], lch);
    l[g] = lch[0];
    c[g] = lch[1];
  }
  const double c45 = ChromaAt45(n, theta, c);
  Tolerance tol[10];
  ToleranceTerms(n, theta, l, c, c45, tol);
  double sum = 0.0, max = 0.0;
  for (int g = 0; g < n; ++g) {
    const GeometryResult r = Evaluate(sample[g], standard[g], tol[g], p, NearNeutral(l[g], c[g]));
    differences[g] = r.de;
    weights[g] = r.w;
    sum += r.de;
    if (g == 0 || r.de > max) max = r.de;
  }
  result[0] = n > 0 ? sum / n : 0.0;
  result[1] = max;
  for (int g = 0; g + 1 < n; ++g) {
    // An angle outside the list matches no pair, and weights_at_angle keeps what the caller put
    // there.
    if (theta[g] <= angle && angle <= theta[g + 1]) {
      const double span = theta[g + 1] - theta[g];
      const double f = span != 0.0 ? (angle - theta[g]) / span : 0.0;
      for (int k = 0; k < 3; ++k) weights_at_angle[k] = weights[g][k] + (weights[g + 1][k] - weights[g][k]) * f;
    }
  }
  if (mode == 0) return ClassOf(result[1], 1.41, 1.73);
  if (mode == 1) {
    const int mean_class = ClassOf(result[0], 1.41, 1.73);
    const int max_class = ClassOf(result[1], 1.73, 2.0);
    // The worse of the two classes wins, with 0 tested first because it is the worst. A mean of
    // 1.5 with a maximum of 1.6 gives classes 2 and 1, so 2 is returned.
    if (mean_class == 0 || max_class == 0) return 0;
    if (mean_class == 2 || max_class == 2) return 2;
    return 1;
  }
  return 0;
}

int DeltaEAudi2000ThreeAngle(double differences[6], double result[2], const ColourTriple* sample,
                             const ColourTriple* standard) {
  constexpr double kTheta[6] = {-15, 15, 25, 45, 75, 110};
  ColourTriple lch_smp[6], lch_std[6];
  for (int g = 0; g < 6; ++g) {
    LabToLCh(sample[g], lch_smp[g]);
    LabToLCh(standard[g], lch_std[g]);
  }
  const double measured[3] = {15.0, 45.0, 105.0};
  const double missing[2] = {25.0, 75.0};
  for (ColourTriple* lch : {lch_smp, lch_std}) {
    for (int k = 0; k < 2; ++k) {
      const double y[3] = {lch[1][k], lch[3][k], lch[5][k]};
      // Starts from the supplied values so that a failed interpolation leaves them in place.
      double out[2] = {lch[2][k], lch[4][k]};
      InterpolateMissingAngles(measured, y, missing, out);
      lch[2][k] = out[0];
      lch[4][k] = out[1];
    }
  }
  const double c45 = lch_std[3][1];
  // The lightness gradient from the standard's L* as supplied, the chroma gradient from its
  // interpolated copy.
  double l[6], c[6];
  for (int g = 0; g < 6; ++g) {
    l[g] = standard[g][0];
    c[g] = lch_std[g][1];
  }
  Tolerance tol[6];
  ToleranceTerms(6, kTheta, l, c, c45, tol);
  double sum = 0.0, max = 0.0;
  const Factors p;
  for (int g = 0; g < 6; ++g) {
    // The differences use the Lab values as supplied; the interpolated standard only affects the
    // tolerances and the neutral test.
    const GeometryResult r = Evaluate(sample[g], standard[g], tol[g], p, NearNeutral(lch_std[g][0], lch_std[g][1]));
    differences[g] = r.de;
    sum += r.de;
    if (g == 0 || r.de > max) max = r.de;
  }
  result[0] = sum / 6.0;
  result[1] = max;
  return 0;
}

int InterpolateMissingAngles(const double x[3], const double y[3], const double targets[2], double out[2]) {
  double bx[3], by[3];
  for (int k = 0; k < 3; ++k) {
    // Flips the axis to measure from the last point, which becomes the origin: x = 15, 45, 105
    // gives bx = 0, 60, 90.
    bx[k] = x[2] - x[2 - k];
    by[k] = y[2 - k] - y[2];
  }
  double t[2] = {x[2] - targets[1], x[2] - targets[0]};
  const double xs = bx[2];
  const double ys = std::fabs(by[1]) > std::fabs(by[2]) ? by[1] : by[2];
  if (ys == 0.0) {
    out[0] = out[1] = y[0];
    return 0;
  }
  if (xs == 0.0 || bx[1] == 0.0 || bx[1] == bx[2]) return -1;
  for (int k = 0; k < 3; ++k) {
    bx[k] /= xs;
    by[k] /= ys;
  }
  t[0] /= xs;
  t[1] /= xs;
  // Slope wanted at the middle point, a blend of the two chord slopes. For y = 60, 40, 30 at those
  // angles the slopes are 0.5 and 2, so m = 1.025.
  const double m = 0.65 * (by[1] - by[0]) / (bx[1] - bx[0]) + 0.35 * (by[2] - by[1]) / (bx[2] - bx[1]);
  const double x1 = bx[1], x2 = bx[2];
  double a[36] = {};
  // Three conditions on a cubic without constant term: slope m at x1, then the values at x1 and
  // x2. Rows are six apart, the stride also used to read inv.
  a[0] = 3.0 * x1 * x1;
  a[1] = 2.0 * x1;
  a[2] = 1.0;
  a[6] = x1 * x1 * x1;
  a[7] = x1 * x1;
  a[8] = x1;
  a[12] = x2 * x2 * x2;
  a[13] = x2 * x2;
  a[14] = x2;
  double inv[36] = {};
  if (InvertMatrix6(3, a, inv) != 0) return -1;
  const double rhs[3] = {m, by[1], by[2]};
  double coef[3];
  for (int r = 0; r < 3; ++r) coef[r] = inv[6 * r] * rhs[0] + inv[6 * r + 1] * rhs[1] + inv[6 * r + 2] * rhs[2];
  auto poly = [&](double v) { return ((coef[0] * v + coef[1]) * v + coef[2]) * v; };
  // The targets were reversed along with the axis, so t[0] belongs to out[1]; scaling by ys and
  // adding y[2] undoes the normalisation.
  out[1] = poly(t[0]) * ys + y[2];
  out[0] = poly(t[1]) * ys + y[2];
  return 0;
}

}  // namespace core
