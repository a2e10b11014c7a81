/*
 * Finds 39 coefficients k and offsets o that bring cut + (full - cut) * k + o onto a fluorescent
 * standard's target. MakeFit first chooses the threshold and locates the largest difference
 * between the two spectra, and FitUvComponent then picks a method by the step character. Step '0'
 * solves each band directly from the certified reflectance; steps '1' to '3' search for a ramp of
 * coefficients whose adjusted spectrum has the wanted tint, whiteness or both, and leave the
 * offsets at 0. A Fit only borrows the caller's arrays, so they must outlive it.
 */
#include "sensorlib/library/uv_fit.h"

#include <cmath>
#include <cstdlib>

namespace sensorlib {
namespace {

// b is the first band that may get a coefficient other than 1 in a ramp, g the smallest difference
// that counts as fluorescence, u the band of the largest difference from b on, and t that
// difference. The tables pointer may be null as long as only the differences are used.
struct Fit {
  const float* f;
  const float* c;
  int b;
  double g;
  int u;
  double t;
  const UvFitTables* tables;

  double D(int i) const { return static_cast<double>(f[i]) - c[i]; }

  // Ramp coefficients and the adjusted spectrum; false when a value passes 200.
  bool Ramp(double level, double slope, float (&k)[39], float (&a)[39]) const {
    // The ramp passes through level at band u and changes by slope per band: with level 2, slope
    // 0.01 and u = 10, band 15 gets 2.05. Bands before b or below the threshold keep 1, which
    // reproduces the full spectrum, and negative values are raised to 0.
    for (int i = 0; i < 39; ++i) {
      if (i < b || D(i) < g) {
        k[i] = 1;
      } else {
        const double v = level + (i - u) * slope;
        k[i] = static_cast<float>(v < 0 ? 0 : v);
      }
    }
    // Three ones in a row beyond the peak force the next to 1, and this carries on from band to
    // band, so stray differences further out are not scaled. The bound 35 keeps j + 3 inside the
    // array.
    for (int j = u + 1; j <= 35; ++j)
      if (k[j] == 1 && k[j + 1] == 1 && k[j + 2] == 1) k[j + 3] = 1;
    for (int i = 0; i < 39; ++i) {
      a[i] = static_cast<float>(c[i] + D(i) * k[i]);
      if (a[i] > 200) return false;
    }
    return true;
  }

  // Builds the full spectrum with its fluorescence doubled: cut 80 and full 84 give 88 where the
  // difference counts, and 84 elsewhere. TintDirection uses it to see which way more UV moves the
  // tint.
  void Blend(float (&out)[39]) const {
    int s[39];
    int m = b;
    for (int i = 0; i < 39; ++i) s[i] = (i >= b && D(i) >= g) ? 2 : 1;
    for (int i = b; i <= 38; ++i)
      if (D(i) > D(m)) m = i;
    for (int j = m + 1; j <= 35; ++j)
      if (s[j] == 1 && s[j + 1] == 1 && s[j + 2] == 1) s[j + 3] = 1;
    for (int i = 0; i < 39; ++i) out[i] = static_cast<float>(c[i] + D(i) * s[i]);
  }

  double Whiteness(const float* s) const {
    double w, tint;
    CieWhitenessTint(s, tables->jis, w, tint);
    return w;
  }
  double Tint(const float* s) const {
    double w, tint;
    CieWhitenessTint(s, tables->jis, w, tint);
    return tint;
  }

  // +1 or -1 from the tints of the blend and of the full spectrum; 0 when they are equal.
  int TintDirection() const {
    float u_spec[39];
    Blend(u_spec);
    const double diff = Tint(u_spec) - Tint(f);
    // If doubling raises the tint the answer is -1, so that a tint below its target (negative
    // error) times the direction is positive, which the searches read as "raise the level".
    return diff > 0 ? -1 : diff < 0 ? 1 : 0;
  }
};

bool Finite(const float (&v)[39]) {
  for (float x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

int CertifiedReflectance(const Fit& fit, float (&k)[39], float (&o)[39]) {
  const float* r = fit.tables->target;
  double sum = 0;
  int nonzero = 0;
  for (int i = 0; i < 39; ++i) {
    // Where there is no usable fluorescence the coefficient will be 1, so the offset alone must
    // carry the full spectrum onto the target.
    o[i] = fit.D(i) < fit.g ? static_cast<float>(r[i] - fit.f[i]) : 0.0f;
    if (o[i] != 0) {
      sum += o[i];
      ++nonzero;
    }
  }
  // Bands still at 0 take the mean of the others: offsets of 0.2 and 0.4 give them 0.3. Without a
  // nonzero offset they stay 0, and the division is skipped.
  if (nonzero > 0)
    for (float& v : o)
      if (v == 0) v = static_cast<float>(sum / nonzero);
  if (fit.t >= fit.g + 1) {
    for (int i = 0; i < 39; ++i) {
      const double d = fit.D(i);
      if (d < fit.g) {
        k[i] = 1;
      } else if (i < fit.u || d >= fit.g + 1) {
        // Solves target = cut + d * k + o for k. The branch above has already taken the
        // differences below g, so d is not close to 0 here.
        k[i] = static_cast<float>((r[i] - o[i] - fit.c[i]) / d);
      } else {
        // Past the peak a weak difference would give an erratic quotient, so the last coefficient
        // is carried on and the offset absorbs what remains.
        k[i] = i > 0 ? k[i - 1] : 1.0f;
        o[i] = static_cast<float>(r[i] - (fit.c[i] + d * k[i]));
      }
    }
  } else {
    const int u = fit.u;
    // With weak fluorescence only the peak is reliable enough to divide by, and its coefficient
    // serves from band b - 1 on. With cut 80, a difference of 1, target 80.5 and offset 0, ku is
    // 0.5. FitUvComponent has already refused a peak below g + 0.2.
    const double ku = (r[u] - o[u] - fit.c[u]) / fit.D(u);
    for (int i = 0; i < 39; ++i) {
      const double d = fit.D(i);
      if (d < fit.g) {
        k[i] = 1;
      } else if (i < fit.b - 1) {
        k[i] = static_cast<float>((r[i] - o[i] - fit.c[i]) / d);
      } else {
        k[i] = static_cast<float>(ku);
        o[i] = static_cast<float>(r[i] - (fit.c[i] + d * k[i]));
      }
    }
  }
  return (Finite(k) && Finite(o)) ? 0 : kUvNotFinite;
}

// Steps 1 and 2: one quantity searched over the ramp's level, then its slope.
int SearchOne(const Fit& fit, bool tint, double target, double tol, int dir, float (&best_k)[39]) {
  // Phase 1 doubles the level until the quantity passes its target; phase 2 closes in with steps
  // of h / 2^n. If levels 1 and 2 fall short and 4 overshoots, h is 4 and the search goes back to
  // 2, then moves by 1, 0.5 and so on.
  double level = 1, h = 1, slope = 0;
  int n = 0, phase = 1;
  double previous = 0, best = 0;
  float k[39], a[39];
  for (int pass = 0; pass < kUvMaxPasses; ++pass) {
    ++n;
    // This is also how an unreachable target ends: the doubling goes on until a band passes 200.
    if (!fit.Ramp(level, slope, k, a)) return kUvNoFit;
    const double e = (tint ? fit.Tint(a) : fit.Whiteness(a)) - target;
    if (!std::isfinite(e)) return kUvNotFinite;
    if (phase == 1) {
      previous = best = std::fabs(e);
      for (int i = 0; i < 39; ++i) best_k[i] = k[i];
      if (e * dir > 0) {
        level *= 2;
        h = level;
        n = 0;
        continue;
      }
      if (e * dir == 0) return best > tol ? kUvNoFit : 0;
      phase = 2;
      level -= h / std::ldexp(1.0, n);
      continue;
    }
    const double err = std::fabs(e);
    if (err < tol) {
      for (int i = 0; i < 39; ++i) best_k[i] = k[i];
      return 0;
    }
    // The error has stopped changing, so the level alone can't reach the target. The ramp is
    // tilted by 0.01 and the search restarts at level 1, until the slope leaves the range of -0.2
    // to 0.2.
    if (std::fabs(previous - err) <= 0.1 * tol) {
      if (slope > -0.2 && slope < 0.2) {
        slope += e < 0 ? 0.01 : -0.01;
        level = 1;
        h = 1;
        n = 0;
        phase = 1;
        continue;
      }
      return best > tol ? kUvNoFit : 0;
    }
    previous = err;
    if (err < best) {
      best = err;
      for (int i = 0; i < 39; ++i) best_k[i] = k[i];
    }
    level += (e * dir > 0 ? 1 : -1) * h / std::ldexp(1.0, n);
  }
  return kUvNoFit;
}

// Step 3: whiteness and tint together.
int SearchBoth(const Fit& fit, int dir, float (&best_k)[39]) {
  const double t_target = fit.tables->values[0], t_tol = fit.tables->values[1];
  const double w_target = fit.tables->values[2], w_tol = fit.tables->values[3];
  double level = 1, h = 1, slope = 0;
  int n = 0, phase = 1;
  double prev_w = 0, prev_t = 0, best_w = 0, best_t = 0;
  float k[39], a[39];
  for (int pass = 0; pass < kUvMaxPasses; ++pass) {
    ++n;
    if (!fit.Ramp(level, slope, k, a)) return kUvNoFit;
    double w, t;
    CieWhitenessTint(a, fit.tables->jis, w, t);
    const double ew = w - w_target, et = t - t_target;
    if (!std::isfinite(ew) || !std::isfinite(et)) return kUvNotFinite;
    const double aw = std::fabs(ew), at = std::fabs(et);
    // Only whiteness steers the doubling here; the tint is considered once whiteness no longer
    // falls short.
    if (phase == 1) {
      prev_w = best_w = aw;
      prev_t = best_t = at;
      for (int i = 0; i < 39; ++i) best_k[i] = k[i];
      if (aw < w_tol && at < t_tol) break;
      if (ew < 0) {
        level *= 2;
        h = level;
        n = 0;
        continue;
      }
      // A whiteness already on target goes on to the tint rather than repeating this pass
      // unchanged for ever.
      phase = 2;
      if (ew > 0) level -= h / std::ldexp(1.0, n);
      continue;
    }
    if (aw < w_tol && at < t_tol) {
      best_w = aw;
      best_t = at;
      for (int i = 0; i < 39; ++i) best_k[i] = k[i];
      break;
    }
    // Whiteness leads while its error still changes by more than a tenth of its tolerance; after
    // that the tint leads, and when both have settled the slope is changed. Each update of the
    // best values stores both errors and the coefficients from one pass, so the final check judges
    // a spectrum that really occurred.
    if (std::fabs(prev_w - aw) > 0.1 * w_tol) {
      prev_w = aw;
      prev_t = at;
      if (aw < best_w) {
        best_w = aw;
        best_t = at;
        for (int i = 0; i < 39; ++i) best_k[i] = k[i];
      }
      if (ew < 0)
        level += h / std::ldexp(1.0, n);
      else if (ew > 0)
        level -= h / std::ldexp(1.0, n);
    } else if (std::fabs(prev_t - at) > 0.1 * t_tol) {
      prev_w = aw;
      prev_t = at;
      if (at < best_t) {
        best_w = aw;
        best_t = at;
        for (int i = 0; i < 39; ++i) best_k[i] = k[i];
      }
      if (et * dir > 0)
        level += h / std::ldexp(1.0, n);
      else if (et * dir < 0)
        level -= h / std::ldexp(1.0, n);
    } else {
      if (slope <= -0.2 || slope >= 0.2) break;
      if (aw > w_tol)
        slope += ew < 0 ? 0.01 : -0.01;
      else if (at > t_tol)
        slope += et < 0 ? 0.01 : -0.01;
      level = 1;
      n = 0;
      phase = 1;
    }
    if (pass + 1 == kUvMaxPasses) return kUvNoFit;
  }
  return (best_w <= w_tol && best_t <= t_tol) ? 0 : kUvNoFit;
}

}  // namespace

void CieWhitenessTint(const float* s, const float (&jis)[126], double& whiteness, double& tint) {
  double x = 0, y = 0, z = 0;
  for (int i = 0; i <= 40; ++i) {
    // The spectrum starts at 360 nm and the table at 380 nm, hence the shift by two. From 750 nm
    // on the spectrum has no values, and the one at 740 nm (index 38) is repeated.
    const int j = i + 2 > 38 ? 38 : i + 2;
    x += jis[i] * s[j] * 0.01;
    y += jis[41 + i] * s[j] * 0.01;
    z += jis[82 + i] * s[j] * 0.01;
  }
  // A black spectrum makes this sum 0 and the results non-finite; both searches test for that and
  // give kUvNotFinite.
  const double sum = x + y + z;
  const double cx = x / sum, cy = y / sum;
  const double wsum = static_cast<double>(jis[123]) + jis[124] + jis[125];
  const double xn = jis[123] / wsum, yn = jis[124] / wsum;
  // If cx and cy both lie 0.01 below the white point, whiteness gains 8 + 17 = 25 over y and tint
  // is 9 - 6.5 = 2.5.
  whiteness = y + 800 * (xn - cx) + 1700 * (yn - cy);
  tint = 900 * (xn - cx) - 650 * (yn - cy);
}

namespace {
Fit MakeFit(const float* full, const float* cut, int uv_code, const UvFitTables* tables) {
  // The search for the peak starts at 400 nm (band 4), or at 420 nm (band 6) with a higher
  // threshold for codes 142 and 143. Equal peaks keep the lower band.
  Fit fit{full, cut, 4, 0.1, 0, 0, tables};
  if (uv_code == 142 || uv_code == 143) {
    fit.b = 6;
    fit.g = 0.4;
  }
  fit.u = fit.b;
  fit.t = fit.D(fit.b);
  for (int i = fit.b; i <= 38; ++i)
    if (fit.D(i) > fit.t) {
      fit.t = fit.D(i);
      fit.u = i;
    }
  return fit;
}
}  // namespace

bool ShowsFluorescence(const float* full, const float* cut, int uv_code) {
  const Fit fit = MakeFit(full, cut, uv_code, nullptr);
  // The peak must reach 0.3 percent, or 0.6 for codes 142 and 143. The test is the same as in
  // FitUvComponent and needs no tables, so null is enough.
  return !(fit.t < fit.g + 0.2);
}

int FitUvComponent(const float* full, const float* cut, int uv_code, const UvFitTables& tables, float (&k)[39],
                   float (&o)[39]) {
  const Fit fit = MakeFit(full, cut, uv_code, &tables);
  if (fit.t < fit.g + 0.2) return kUvNoFluorescence;
  const float t_target = tables.values[0], t_tol = tables.values[1];
  const float w_target = tables.values[2], w_tol = tables.values[3];
  switch (tables.step) {
    case '0':
      return CertifiedReflectance(fit, k, o);
    case '1': {
      const int dir = fit.TintDirection();
      if (dir == 0) return kUvNoFit;
      const int r = SearchOne(fit, true, t_target, t_tol, dir, k);
      if (r == 0)
        for (float& v : o) v = 0;
      return r;
    }
    case '2': {
      // The search approaches the target from below by adding fluorescence, so a cut spectrum that
      // is already whiter is refused at once. The fixed direction -1 makes a whiteness that is too
      // low raise the level.
      if (fit.Whiteness(cut) > w_target) return kUvNoFit;
      const int r = SearchOne(fit, false, w_target, w_tol, -1, k);
      if (r == 0)
        for (float& v : o) v = 0;
      return r;
    }
    case '3': {
      if (fit.Whiteness(cut) > w_target) return kUvNoFit;
      const int dir = fit.TintDirection();
      if (dir == 0) return kUvNoFit;
      const int r = SearchBoth(fit, dir, k);
      // Offsets are written only on success, whereas k may already hold the best attempt of a
      // failed search; use neither unless the result is 0.
      if (r == 0)
        for (float& v : o) v = 0;
      return r;
    }
    default:
      return 1;
  }
}

}  // namespace sensorlib
