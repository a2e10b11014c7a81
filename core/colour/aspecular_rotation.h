#pragma once
// A geometry's aspecular angle and the rotation of its detection direction about the mirror
// direction of the light.

namespace core {

// Degree/radian factor of every appearance model.
inline constexpr double kAppearancePi = 3.1415926;

// `geometry` = theta-in, phi-in, theta-out, phi-out in degrees; each is wrapped into
// -180..180 in place. result[0] = aspecular angle (0..180), result[1] = rotation (-180..180):
// 0 in the plane between the mirror direction and the light, +-180 in the plane beyond the
// mirror direction, signed like the azimuth difference out of the plane.
void AspecularAngleAndRotation(double geometry[4], double result[2]);

}  // namespace core
