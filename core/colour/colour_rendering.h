#pragma once
// Colour rendering index of a light source (CIE 13.3, with this system's reference switch
// at 4998 K and a fifteenth, skin-colour test sample) and the reference illuminants.

#include "core/colour/illuminant_file.h"

namespace core {

inline constexpr int kTestColourSamples = 15;
inline constexpr int kDaylightBasisRows = 107;     // 300..830 nm at 5 nm
inline constexpr int kDaylightBasisFirstRow = 16;  // 380 nm, the first point of an 81-point SPD

// Reflectances of the 15 test colour samples, row = wavelength (380..780 nm at 5 nm),
// column = sample (TCS01..TCS14, then the skin sample of JIS Z 8726).
extern const double TestColourSampleTable[kSpdPoints][kTestColourSamples];

// S0, S1, S2 of CIE daylight at 5 nm from 300 nm.
extern const double DaylightBasisTable[kDaylightBasisRows][3];

inline constexpr int kReferencePlanckian = 0;
inline constexpr int kReferenceDaylight = 1;

// 81 points of a Planckian radiator (type 0) or of CIE daylight (type 1) at `temperature`
// kelvin, 100 at 560 nm. Daylight outside 4000..25000 K, and any other type, is all zeros.
void ReferenceIlluminantSPD(double* spd, double temperature, int reference_type);

// Mode 0: daylight reference from 4998 K, else Planckian; 1: daylight from 4603 K;
// 2: always Planckian; 3: always daylight.
inline constexpr int kCriModeCount = 4;

// R1..R15 into `indices` and Ra (the mean of R1..R8) returned, for an 81-point SPD seen by
// observer 0 (2°) or 1 (10°). A mode outside 0..3, a light whose temperature cannot be
// found, or a reference without light (daylight outside 4000..25000 K) defines no index:
// all sixteen values are then 0.
double ColourRenderingIndex(const double* spd, int mode, double* indices, int observer);

}  // namespace core
