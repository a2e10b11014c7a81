#pragma once
// Aspecular angles of measuring geometries: the angle between the detection direction and
// the specular direction of the illumination, for in-plane and out-of-plane geometries.

namespace core {

// The angle in degrees, 0..180, between the specular direction of an illumination at
// (θi, φi) and the detection direction (θd, φd); polar angles from the normal, signed
// (negative = at the azimuth + 180), azimuths in degrees.
double AngleFromSpecular(double theta_i, double phi_i, double theta_d, double phi_d);

// AngleFromSpecular of geometry g of the `WorkingGeometry`.
double AspecularAngle(int g);

// The in-plane aspecular angle of geometry g as the panels label it: minus the illumination
// elevation minus the detection elevation, truncated to whole degrees.
int WholeAspecularAngle(int g);

// AspecularAngle with the in-plane sign: negative beyond the specular direction
// (−15° lies beyond it, 15°..110° toward the illumination). Out-of-plane geometries keep
// the unsigned angle.
double SignedAspecularAngle(int g);

// The folded geometry (θi, φi, signed aspecular angle, in-plane angle difference) for
// sorting; four zeros leave `out` as it was. Returns 0.
int NormaliseGeometry(const float in[4], float out[4]);

}  // namespace core
