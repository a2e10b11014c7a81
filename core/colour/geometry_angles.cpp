/*
 * Measures how far a detector stands from the mirror direction of the illumination, by turning
 * polar angles and azimuths into unit vectors and taking the angle between them. AngleFromSpecular
 * does the work; the functions taking an index feed it from SettingsBlock.WorkingGeometry, and
 * SignedAspecularAngle adds a sign. NormaliseGeometry takes its own route: it folds azimuths into
 * -90..90 first, so that equivalent descriptions of a direction compare alike.
 */
#include "core/colour/geometry_angles.h"

#include <cmath>

#include "core/colour/colour_types.h"
#include "core/data/settings_block.h"

namespace core {

namespace {

struct Vec3 {
  double x, y, z;
};

// Components below 1e-6 are taken as 0: with this pi a direction along the normal would
// otherwise keep horizontal components of about 3e-8.
inline double Snap(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

// Elevation is counted from the sample plane, so 90 degrees is the normal (0, 0, 1); callers
// convert from polar angles with 90 - θ.
Vec3 Direction(double elevation_deg, double azimuth_deg) {
  const double e = elevation_deg * kPi / 180.0;
  const double a = azimuth_deg * kPi / 180.0;
  return {Snap(std::cos(e) * std::cos(a)), Snap(std::cos(e) * std::sin(a)), Snap(std::sin(e))};
}

// Takes off or adds a single turn, enough for an azimuth within -360..720: 270 + 180 = 450 becomes
// 90.
inline double WrapAzimuth(double a) {
  if (a > 360.0) a -= 360.0;
  if (a < 0.0) a += 360.0;
  return a;
}

// The arc cosine of the two unit vectors in degrees; a dot product that rounds past ±1 is
// clamped, so parallel directions give 0 (or 180) and never NaN.
double AngleBetween(const Vec3& s, const Vec3& d) {
  double dot = s.x * d.x + s.y * d.y + s.z * d.z;
  if (dot > 1.0) dot = 1.0;
  if (dot < -1.0) dot = -1.0;
  return std::acos(dot) * 180.0 / kPi;
}

struct Folded {
  double phi, theta;
};

// Brings the azimuth into -90..90 without changing the direction: each half turn is paid for by a
// change of sign in theta. Azimuth 135 with theta 30 becomes -45 with -30. The input may be at
// most one turn outside -180..180.
Folded Fold(double phi, double theta) {
  if (phi < -180.0) phi += 360.0;
  if (phi > 180.0) phi -= 360.0;
  if (phi < -90.0) {
    phi += 180.0;
    theta = -theta;
  }
  if (phi > 90.0) {
    phi -= 180.0;
    theta = -theta;
  }
  return {phi, theta};
}

// The comparison is exact, so an azimuth of 360 or -180 does not count as in-plane.
bool InPlaneAzimuth(double phi) { return phi == 0.0 || phi == 180.0; }

}  // namespace

double AngleFromSpecular(double theta_i, double phi_i, double theta_d, double phi_d) {
  double spec_az, spec_el;
  // A positive angle reflects to the opposite azimuth. A negative one already means light from the
  // opposite side, so its reflection lies at phi_i itself: -45 at azimuth 0 reflects to azimuth 0,
  // elevation 45.
  if (theta_i > 0.0) {
    spec_az = phi_i + 180.0;
    spec_el = 90.0 - theta_i;
  } else {
    spec_az = phi_i;
    spec_el = 90.0 + theta_i;
  }
  double det_az, det_el;
  if (theta_d < 0.0) {
    det_az = phi_d + 180.0;
    det_el = 90.0 + theta_d;
  } else {
    det_az = phi_d;
    det_el = 90.0 - theta_d;
  }
  return AngleBetween(Direction(spec_el, WrapAzimuth(spec_az)), Direction(det_el, WrapAzimuth(det_az)));
}

double AspecularAngle(int g) {
  if (g < 0 || g >= static_cast<int>(kGeometrySlots)) return 0.0;
  const WorkingGeometryArrays& w = SettingsBlock.WorkingGeometry;
  return AngleFromSpecular(w.IncidenceTheta[g], w.IncidencePhi[g], w.DetectionTheta[g], w.DetectionPhi[g]);
}

int WholeAspecularAngle(int g) {
  if (g < 0 || g >= static_cast<int>(kGeometrySlots)) return 0;
  const WorkingGeometryArrays& w = SettingsBlock.WorkingGeometry;
  // The cast cuts towards zero: -45 and 30 give 15, while a difference of -15.7 gives -15.
  return static_cast<int>(-w.IncidenceTheta[g] - w.DetectionTheta[g]);
}

double SignedAspecularAngle(int g) {
  double r = AspecularAngle(g);
  if (g < 0 || g >= static_cast<int>(kGeometrySlots)) return r;
  const WorkingGeometryArrays& w = SettingsBlock.WorkingGeometry;
  const double phi_i = w.IncidencePhi[g];
  const double phi_d = w.DetectionPhi[g];
  if (InPlaneAzimuth(phi_i) && InPlaneAzimuth(phi_d)) {
    // Azimuth 180 is rewritten as a negative angle at azimuth 0, so both directions share one
    // signed scale. With illumination -45 and detection 60 the sum is 45 - 60 = -15, and the
    // unsigned 15 becomes -15.
    const double ti = phi_i == 180.0 ? -static_cast<double>(w.IncidenceTheta[g]) : w.IncidenceTheta[g];
    const double td = phi_d == 180.0 ? -static_cast<double>(w.DetectionTheta[g]) : w.DetectionTheta[g];
    if (-ti - td < 0.0) r = -r;
  }
  return r;
}

// For (-45, 0, 60, 0) the specular direction folds to theta 45 at azimuth 0, the difference is 15
// and the result is (-45, 0, -15, 15).
int NormaliseGeometry(const float in[4], float out[4]) {
  if (in[0] == 0.0f && in[1] == 0.0f && in[2] == 0.0f && in[3] == 0.0f) return 0;
  for (int i = 0; i < 4; ++i) out[i] = 0.0f;
  const Folded illum = Fold(in[1], in[0]);                       // (A, E)
  const Folded detect = Fold(in[3], in[2]);                      // (D, F)
  const Folded specular = Fold(illum.phi + 180.0, illum.theta);  // (B, E2)
  out[0] = static_cast<float>(illum.theta);
  out[1] = static_cast<float>(illum.phi);
  const Folded diff = Fold(detect.phi - specular.phi, detect.theta - specular.theta);  // (C, M)
  double det_az, det_el;
  if (detect.theta < 0.0) {
    det_az = detect.phi + 180.0;
    if (det_az > 180.0) det_az -= 360.0;
    det_el = 90.0 + detect.theta;
  } else {
    det_az = detect.phi;
    det_el = 90.0 - detect.theta;
  }
  double spec_az, spec_el;
  if (specular.theta < 0.0) {
    spec_az = specular.phi + 180.0;
    if (spec_az > 180.0) spec_az -= 360.0;
    spec_el = 90.0 + specular.theta;
  } else {
    spec_az = specular.phi;
    spec_el = 90.0 - specular.theta;
  }
  const double angle = AngleBetween(Direction(spec_el, spec_az), Direction(det_el, det_az));
  // The sign follows the folded polar difference, and so it is also given to geometries outside
  // the plane, which SignedAspecularAngle leaves unsigned.
  out[2] = static_cast<float>(diff.theta > 0.0 ? -angle : angle);
  out[3] = static_cast<float>(diff.theta);
  return 0;
}

}  // namespace core
