#pragma once
// Correlated colour temperature of a light source: McCamy's cubic in the CIE 1931
// chromaticity, and the isotemperature-line search in the CIE 1960 UCS diagram that also
// gives the distance from the Planckian locus. With the coarseness figure of a texture.

#include <span>

namespace core {

// n = (x - 0.332) / (y - 0.1858); T = -437·n³ + 3601·n² - 6861·n + 5514.31 kelvin.
struct McCamyCoefficientSet {
  double x0, y0, c3, c2, c1, c0;
};
inline constexpr McCamyCoefficientSet McCamyCoefficients{0.332, 0.1858, -437.0, 3601.0, -6861.0, 5514.31};

// One row of the isotemperature table: reciprocal temperature m (mired), the CIE 1960 UCS
// chromaticity (u, v) of the Planckian radiator there, and t = -dv/du of the locus (the
// isotemperature line through (u, v) has slope 1/t).
struct IsotemperatureRow {
  double m, u, v, t;
};
inline constexpr int kIsotemperatureRows = 65;  // m = 0, 10, ..., 640 mired

// The table of observer 0 (2°) or 1 (10°), computed once from the 5 nm colour-matching
// functions; nullptr for any other observer.
const IsotemperatureRow* IsotemperatureTable(int observer);

// CCT in kelvin of an 81-point SPD by McCamy's cubic (2° observer, the 31 bands 400..700 nm).
double CctMcCamy(const double* spd);

// result[0] the CCT in kelvin, result[1] the (unsigned) distance of the light from the
// Planckian locus in CIE 1960 UCS units; (0, 0) when no pair of table rows brackets the
// light, for an SPD without light, or an observer other than 0 and 1.
void CorrelatedColourTemperature(const double* spd, double result[2], int observer);

// The mean of Sg15 and G (entries 0 and 9 of a sample's ten texture values).
double CoarsenessFromTexture(std::span<const float, 10> texture);

}  // namespace core
