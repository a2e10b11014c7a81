#include "core/colour/cielab.h"

#include <cmath>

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
