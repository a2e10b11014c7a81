/*
 * Builds unit vectors for the light's mirror direction and the detection direction, takes the
 * angle between them, then measures how far detection is turned about the mirror direction from
 * the in-plane direction toward the light.
 */
#include "core/colour/aspecular_rotation.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

double WrapOnce(double v) {
  if (v > 180) v -= 360;
  if (v < -180) v += 360;
  return v;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void AspecularAngleAndRotation(double geometry[4], double result[2]) {
  for (int i = 0; i < 4; ++i) geometry[i] = WrapOnce(geometry[i]);
  const double rad = kAppearancePi / 180.0;
  const double theta_in = geometry[0], theta_out = geometry[2];
  // Both azimuths are already wrapped, so their difference stays within ±360 and one wrap is
  // enough: 170 - (-170) = 340 becomes -20.
  const double d = WrapOnce(geometry[3] - geometry[1]);

  const double s[3] = {-std::sin(theta_in * rad), 0, std::cos(theta_in * rad)};
  const double r[3] = {std::sin(theta_out * rad) * std::cos(d * rad), std::sin(theta_out * rad) * std::sin(d * rad),
                       std::cos(theta_out * rad)};
  const double c = Dot(r, s);
  const double h = std::acos(std::clamp(c, -1.0, 1.0)) / rad;

  // The in-plane direction at the same aspecular angle toward the light.
  const double a = std::fabs(theta_in - h) * rad;
  const double v[3] = {theta_in - h >= 0 ? -std::sin(a) : std::sin(a), 0, std::cos(a)};
  const double rp[3] = {r[0] - c * s[0], r[1] - c * s[1], r[2] - c * s[2]};
  const double vp[3] = {v[0] - c * s[0], v[1] - c * s[1], v[2] - c * s[2]};
  const double lengths = std::sqrt(Dot(rp, rp)) * std::sqrt(Dot(vp, vp));
  // With detection on the mirror axis the projections vanish and no turn is defined, so the
  // rotation is 0.
  double rotation = lengths > 1e-7 ? std::acos(std::clamp(Dot(rp, vp) / lengths, -1.0, 1.0)) / rad : 0.0;
  if (d < 0) rotation = -rotation;
  result[0] = h;
  result[1] = rotation;
}

}  // namespace core
