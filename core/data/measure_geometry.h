#pragma once
// The measuring conditions derived from the working geometries and the wavelength ranges
// of the settings, and the conversion of one geometry between the normal coordinates
// (polar angle and azimuth of incidence and detection) and the settings of a
// goniospectrophotometer (illumination arm, detection arm, tilt, rotation).

#include <cstdint>

namespace core {

// Writes the geometry counts, the aspecular angles of the matching geometries and the band
// counts into core::MeasureConditions. An empty geometry list gets the standard 45-degree
// illumination with detection along the normal in rows 0 and 1 (counts stay 0); a range
// with an interval of 0 is repaired to 400..700 nm at 10 nm.
void UpdateMeasureGeometry();

// Light path of the goniometer: 0 reflection, 1 transmission. Set by the geometry editor on
// the user-interface thread; starts as reflection and is not saved.
extern std::int32_t GeometryOpticalMode;

// The "Limitation Control" limits of the goniometer in degrees, as its machine-parameter
// block holds them; 0 (unset) or a value outside the arm's range gives the default limit.
// Written by the machine-parameter dialog and its block's read, on the user-interface thread.
struct GonioLimitSettings {
  float Illumination = 0;
  float Detection = 0;
  float Tilt = 0;
};
extern GonioLimitSettings GonioLimits;

// The intermediate values of the last normal-to-goniometer conversion, for display; written
// by every direction-0 ConvertGonioAngles, angles in degrees.
struct GonioConversionTraceRecord {
  double IncidenceElevation, DetectionElevation, IncidenceAzimuth, DetectionAzimuth;
  double Incidence[3], Detection[3], PlaneNormal[3];
  double C, Separation, Tilt, Slope, Rotation, AlphaIncidence, AlphaDetection;
};
extern GonioConversionTraceRecord GonioConversionTrace;

// direction 0: in = (incidence theta, phi, detection theta, phi) to out = (illumination,
// detection, tilt, rotation); direction 1 the reverse. Angles in degrees, results rounded
// to two decimals. 0 inside the goniometer's limits, -1 when one is broken (out is written
// either way); an all-zero input returns 0 and leaves out untouched.
int ConvertGonioAngles(int direction, const float in[4], float out[4]);

}  // namespace core
