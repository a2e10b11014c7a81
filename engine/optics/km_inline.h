#pragma once
// The scalar film and surface primitives in inline form: the public operations of
// km_primitives.h are these functions, and the models use the surface factors directly.

#include <cmath>

namespace engine::detail {

// The surface factors k1 and k2 of geometry g (SaundersonCorrect).
void SurfaceFactors(int geometry, double* k1, double* k2);

// R-infinity of a film of K/S ratio v (KubelkaMunkConvert(v, 1, 0)); 0 for v <= 0.
inline double RInfinityOfRatio(double v) { return v <= 0.0 ? 0.0 : 1.0 + v - std::sqrt(v * v + 2.0 * v); }

// Variant 1, direction 1 of SaundersonCorrect with the geometry's factors.
inline double SaundersonAdd(double r, double k1, double k2) { return (1.0 - k1) * (1.0 - k2) * r / (1.0 - k2 * r); }

inline int HidingSplitInline(double rw, double rb, double rgw, double rgb, double* f, double* rc) {
  if (rb > rw) {
    *f = 1.0;
    *rc = rb;
    return 0;
  }
  if (rgw - rgb <= 0.0) return -1;
  const double h = 1.0 - (rw - rb) / (rgw - rgb);
  if (h > 0.0 && h < 1.0) {
    *f = h;
    *rc = (rw - (1.0 - h) * rgw) / h;
    return 0;
  }
  if (h == 1.0) {
    *f = 1.0;
    *rc = rw;
    return -1;
  }
  *f = h;
  *rc = 0.0;
  return -1;
}

// The film of S and K over rg, with the amount already raised to the power 0.6.
inline double LayerOverBackgroundPowered(double s, double k, double x_power, double rg) {
  if (s <= 0.0 || k <= 0.0 || x_power == 0.0) return rg;  // no film
  const double ks = k / s;
  const double ri = 1.0 + ks - std::sqrt(ks * ks + 2.0 * ks);
  if (ri <= 0.0) return rg;
  double u = s * x_power * (1.0 / ri - ri);
  if (u > 700.0) u = 700.0;
  const double e = std::exp(u);
  const double a1 = e * (1.0 / ri - 1.0);
  const double e_over_ri = e / ri;
  double r1, r0;
  if (std::isfinite(a1) && std::isfinite(e_over_ri)) {
    r1 = ((ri - 1.0) / ri - a1 * ri) / (ri - 1.0 - a1);
    r0 = (1.0 - e) / (ri - e_over_ri);
  } else {
    // A film so thick and dark that the hyperbolic terms overflow hides completely.
    r1 = ri;
    r0 = ri;
  }
  double f = 0.0, rc = 0.0;
  HidingSplitInline(r1, r0, 1.0, 0.0, &f, &rc);
  return f * rc + (1.0 - f) * rg;
}

inline double LayerOverBackgroundInline(double s, double k, double x, double rg) {
  if (s <= 0.0 || k <= 0.0) return rg;
  return LayerOverBackgroundPowered(s, k, std::pow(x, 0.6), rg);
}

}  // namespace engine::detail
