/*
 * Converts single reflectance values to and from K/S or absorbance, adds or removes the surface
 * reflection, and finds R-infinity from readings over two backgrounds. The surface correction
 * reads the working angles from SettingsBlock on every call, so a change of angles shows at once.
 * ComputeGeometryPathFactors instead stores its results in GeometryPathFactorTables and has to run
 * again after the angles or the geometry count change.
 */
#include "engine/optics/km_primitives.h"

#include <cmath>

#include "core/colour/geometry_angles.h"
#include "core/data/settings_block.h"
#include "engine/optics/km_inline.h"
#include "engine/optics/optical_tables.h"

namespace engine {

namespace {

// The truncated pi of the degree conversions, as the stored constants were computed with it.
constexpr double kDegreePi = 3.1415926;

}  // namespace

// The surface factors of a geometry from its aspecular angle |θi + θd| (the two polar
// angles added as floats, as they are stored).
void detail::SurfaceFactors(int geometry, double* k1, double* k2) {
  // A geometry outside the slots keeps t at 0, so both factors are 0 and SaundersonCorrect returns
  // r unchanged in every variant.
  double t = 0.0;
  if (geometry >= 0 && geometry < static_cast<int>(core::kGeometrySlots)) {
    const auto& wg = core::SettingsBlock.WorkingGeometry;
    const float sum = wg.IncidenceTheta[geometry] + wg.DetectionTheta[geometry];
    t = std::fabs(static_cast<double>(sum)) * kDegreePi / 180.0;
  }
  *k1 = 0.018 * t;
  *k2 = 0.2 * t;
  // 1.8 radians is about 103 degrees. At 45 degrees t is 0.785, which gives k1 = 0.0028 and k2 =
  // 0.031; past the limit both factors drop by half.
  const double reduction = t <= 1.8 ? 0.2 : 0.1;
  *k1 *= reduction;
  *k2 *= reduction;
}

double KubelkaMunkConvert(double value, int direction, int form) {
  if (value <= 0.0) return 0.0;
  if (direction == 0) {
    if (form == 0) return (1.0 - value) * (1.0 - value) / (2.0 * value);
    return -std::log10(value);
  }
  if (form == 0) return detail::RInfinityOfRatio(value);
  return std::pow(0.1, value);
}

double KubelkaMunkConvertSigned(double value, int direction, int form) {
  if (form != 0) {
    if (direction == 0) return -std::log10(value);
    return std::pow(0.1, value);
  }
  if (direction == 0) {
    const double ks = (1.0 - value) * (1.0 - value) / (2.0 * value);
    // A reflectance above 1 has the same K/S as its reciprocal, and the sign keeps them apart: 2
    // gives -0.25, 0.5 gives 0.25, and direction 1 turns -0.25 back into 2.
    return value <= 1.0 ? ks : -ks;
  }
  if (value >= 0.0) return 1.0 + value - std::sqrt(value * value + 2.0 * value);
  return 1.0 - value + std::sqrt(value * value - 2.0 * value);
}

double SaundersonCorrect(double r, int geometry, SurfaceCorrectionVariant variant,
                         SurfaceCorrectionDirection direction) {
  double k1, k2;
  detail::SurfaceFactors(geometry, &k1, &k2);
  switch (variant) {
    case 0:
      if (direction == 1) return k1 + (1.0 - k1) * (1.0 - k2) * r / (1.0 - k2 * r);
      return (r - k1) / ((1.0 - k1) * (1.0 - k2) + k2 * r - k1 * k2);
    case 1:
      if (direction == 1) return detail::SaundersonAdd(r, k1, k2);
      return r / ((1.0 - k1) * (1.0 - k2) + k2 * r);
    case 2:
      if (direction == 1) return ((1.0 - k2) * r + k1) / (1.0 - k2 * r);
      return (r - k1) / (1.0 - k2 + k2 * r);
    default:
      return r;
  }
}

double SaundersonCorrectSolid(double r, int geometry, SurfaceCorrectionVariant variant,
                              SurfaceCorrectionDirection direction) {
  return SaundersonCorrect(r, geometry, variant, direction);
}

int RInfinityFromTwoBackgroundsStrict(double rw, double rb, double rgw, double rgb, double* r_infinity) {
  // e is 0 when the readings are in the ratio of their backgrounds, and negative when the film
  // lifts the black reading above that ratio. A value between 0 and 0.01 is repaired to -0.0001 *
  // rgw.
  double e = rw * rgb - rb * rgw;
  if (e >= 0.01) return -1;
  if (e > 0.0) {
    // Slightly inconsistent readings: move the black reading just below the consistent one.
    rb = rw * rgb / rgw + 0.0001;
    e = rw * rgb - rb * rgw;
  }
  // The roots of e·R² + f·R + e = 0 are reciprocals; with e negative and f positive the one below
  // 1 is taken. Readings 0.5 over 1 and 0.4 over 0 give e = -0.4, f = 1.1, g = 0.57 and R-infinity
  // 0.431. A negative f leads to a negative root and -1.
  const double f = (rgw - rgb) * (rw * rb + 1.0) - (rw - rb) * (rgw * rgb + 1.0);
  const double g = f * f - 4.0 * e * e;
  // e = 0 (readings proportional to their backgrounds) has no finite solution.
  if (g <= 0.0 || e == 0.0) return -1;
  *r_infinity = (std::sqrt(g) - f) / (2.0 * e);
  return *r_infinity < 0.0 ? -1 : 0;
}

int RInfinityFromTwoBackgrounds(double rw, double rb, double rgw, double rgb, double* r_infinity) {
  if (rb + 0.0001 >= rw) {
    *r_infinity = (rw + rb) / 2.0;
    return 0;
  }
  return RInfinityFromTwoBackgroundsStrict(rw, rb, rgw, rgb, r_infinity);
}

double KubelkaMunkLayerReflectance(double sx, double kx, double rg) {
  // sx and kx must both be above 0: with kx = 0, ri is 1 and the last line becomes 0 / 0.
  const double x = kx / sx;
  const double ri = 1.0 + x - std::sqrt(x * x + 2.0 * x);
  const double e = std::exp(sx * (1.0 / ri - ri));
  const double a = e * (1.0 / ri - rg);
  return ((ri - rg) / ri - a * ri) / (ri - rg - a);
}

int HidingFractionFromTwoBackgrounds(double rw, double rb, double rgw, double rgb, double* f, double* rc) {
  return detail::HidingSplitInline(rw, rb, rgw, rgb, f, rc);
}

double LayerReflectanceOverBackground(double s, double k, double x, double rg) {
  return detail::LayerOverBackgroundInline(s, k, x, rg);
}

void ComputeGeometryPathFactors() {
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  const int geometries = OpticsGeometryCount();
  // A negative polar angle is the same direction as its positive value half a turn round, so -15
  // at azimuth 0 becomes 15 at 180.
  auto fold = [](double& theta, double& phi) {
    if (theta < 0.0) {
      theta = -theta;
      phi = phi + 180.0;
      if (phi >= 360.0) phi -= 360.0;
      if (phi < 0.0) phi += 360.0;
    }
  };
  for (int g = 0; g < geometries; ++g) {
    double ti = wg.IncidenceTheta[g], pi = wg.IncidencePhi[g];
    double td = wg.DetectionTheta[g], pd = wg.DetectionPhi[g];
    fold(ti, pi);
    fold(td, pd);
    double pr = pi + 180.0;
    if (pr >= 360.0) pr -= 360.0;
    if (pr < 0.0) pr += 360.0;
    const double fi = 1.0 / std::cos(ti * kDegreePi / 180.0);
    const double fd = 1.0 / std::cos(td * kDegreePi / 180.0);
    GeometryPathFactorTables[kPathAngleFromSpecular][g] = core::AngleFromSpecular(ti, pi, td, pd);
    GeometryPathFactorTables[kPathAzimuthDifference][g] = std::fabs(pr - pd);
    GeometryPathFactorTables[kPathIncidenceAngle][g] = ti;
    GeometryPathFactorTables[kPathDetectionAngle][g] = td;
    GeometryPathFactorTables[kPathIncidenceFactor][g] = fi;
    GeometryPathFactorTables[kPathDetectionFactor][g] = fd;
    // The divisor is the sum for 45 degrees incidence and 0 detection, so that geometry has the
    // mean factor 1.
    GeometryPathFactorTables[kPathMeanFactor][g] = (fi + fd) / (1.0 / std::cos(45.0 * kDegreePi / 180.0) + 1.0);
  }
}

}  // namespace engine
