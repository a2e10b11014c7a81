#pragma once
// The fit of the UV coefficient and offset spectra to a fluorescent white standard.

namespace sensorlib {

inline constexpr int kUvNoFluorescence = -6;  // "ER30"
inline constexpr int kUvNoFit = -5;           // "ER31"
inline constexpr int kUvNotFinite = -11;      // "ER11"
// Passes of one search at most; an endless search would block the caller for good.
inline constexpr int kUvMaxPasses = 10000;

struct UvFitTables {
  float jis[126] = {};    // x̄, ȳ, z̄ at 380..780 nm (41 each) and the white point
  float target[39] = {};  // the component's certified reflectance (method 0)
  char step = '0';
  float values[4] = {};  // target tint, tint tolerance, target whiteness, whiteness tolerance
};

// CIE whiteness and tint of a 39-value spectrum (360..740 nm, percent).
void CieWhitenessTint(const float* s, const float (&jis)[126], double& whiteness, double& tint);

// Whether the standard's UV-included spectrum lies far enough above the UV-cut one.
bool ShowsFluorescence(const float* full, const float* cut, int uv_code);

// Fits one component: `full` the UV-included, `cut` the UV-cut spectrum. Writes the 39
// coefficients and offsets on success (0); -6, -5 or -11 otherwise. A step other than
// '0'..'3' does nothing and gives 1.
int FitUvComponent(const float* full, const float* cut, int uv_code, const UvFitTables& tables, float (&k)[39],
                   float (&o)[39]);

}  // namespace sensorlib
