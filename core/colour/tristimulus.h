#pragma once
// Spectra to CIE tristimulus values under the built-in weighting tables, user illuminants
// and explicit spectral power distributions.

#include <cstddef>
#include <span>

#include "core/colour/colour_types.h"

namespace core {

// Ten tables, 2° then 10°, each in the order A, C, D65, F6, F10; index 5·observer +
// illuminant. Rows X, Y, Z of 31 weights for 400..700 nm at 10 nm.
inline constexpr int kWeightingTableCount = 10;
extern const double WeightingTables[kWeightingTableCount][3][31];

// White point of each table, computed from its rows (Yn = 100), so that a perfect white
// gives exactly the white point.
extern const ColourTriple WeightingWhitePoints[kWeightingTableCount];

// What an `IlluminantCode` names after the settings are consulted: a built-in table
// (0..4) or a row of the UserIlluminantTable; both -1 for an invalid code.
struct IlluminantSource {
  int table = -1;
  int user_row = -1;
};
IlluminantSource ResolveIlluminant(int illuminant);

// 0 or 1; -1 for a code that names no observer.
int ResolveObserver(int observer);

// The element of a caller's curve that holds the 400 nm band, from `WavelengthRange`:
// (400 - start) / 10. A range that starts above 400 nm or whose step is not 10 (the
// spectral import refuses or resamples those) gives 0, so nothing before the array is read.
int SpectrumBandOffset();

// The white point (Xn, Yn, Zn) that belongs to the illuminant whose weights made an XYZ:
// the table's for codes 0..4 and fallbacks, the user row's for codes naming a row.
// (0, 0, 0) for an invalid code.
ColourTriple IlluminantWhitePoint(int illuminant, int observer);

// X, Y, Z of the 31 bands of `curve` from its 400 nm band (the offset above). A curve
// that ends before the range's 700 nm band is never read past its end: the bands it does not
// hold take its last value. Invalid codes give (0, 0, 0).
void SpectrumToXYZ(std::span<const double> curve, ColourTriple& xyz, int illuminant, int observer);

// L*a*b* of such a curve, by default under the current illuminant and observer.
ColourTriple SpectrumToLab(std::span<const double> curve, int illuminant = kIlluminantCurrent,
                           int observer = kObserverCurrent);

// The same for a curve whose first element is the 400 nm band whatever the range of the
// instrument (model curves and other curves built on 400..700 nm).
void SpectrumToXYZFrom400(const double* curve, ColourTriple& xyz, int illuminant, int observer);

// A batch of `count` curves of `length` values each, curve i starting at curves + i·stride:
// the codes, the range and the white point are resolved once, and every result is to the
// bit what SpectrumToXYZ (and XYZToLab) give that curve alone.
void SpectraToXYZ(const double* curves, std::size_t length, std::size_t stride, std::size_t count, ColourTriple* xyz,
                  int illuminant, int observer);
void SpectraToLab(const double* curves, std::size_t length, std::size_t stride, std::size_t count, ColourTriple* lab,
                  int illuminant, int observer);
// Both at once.
void SpectraToXYZLab(const double* curves, std::size_t length, std::size_t stride, std::size_t count, ColourTriple* xyz,
                     ColourTriple* lab, int illuminant, int observer);
// The same for whole Spectrum31 arrays; `lab` holds at least as many entries as `curves`.
void SpectraToLab(std::span<const Spectrum31> curves, std::span<ColourTriple> lab, int illuminant = kIlluminantCurrent,
                  int observer = kObserverCurrent);

// X, Y, Z under an 81-point SPD (380..780 nm at 5 nm), normalised so that the perfect white
// has Y = 100. Mode 0 weights the 31 bands 400..700 nm of a curve that begins at 400 nm;
// mode 1 the bands of `WavelengthRange` (clamped to 380..780 nm) of a curve that begins at
// the range's start (a step that is not a positive multiple of 5 nm weights as mode 0).
// An SPD whose ȳ-weighted sum is 0, or an invalid observer, gives (0, 0, 0).
void SpectrumToXYZUserSPD(int observer, const double* curve, const double* spd, ColourTriple& xyz, int mode);

// X, Y, Z of an 81-point reflectance under an 81-point SPD.
void Spectrum81ToXYZ(int observer, const double* reflectance, const double* spd, ColourTriple& xyz);

// XYZ and L*a*b* of a curve under an 81-point SPD, against that SPD's own white point; the
// curve's 31 bands from its 400 nm band, read as SpectrumToXYZ reads them.
void SpectrumToXYZLabUnderSPD(int observer, const double* spd, std::span<const double> curve, ColourTriple& xyz,
                              ColourTriple& lab);

}  // namespace core
