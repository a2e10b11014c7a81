#pragma once
// A colorant's optical quantities at an arbitrary concentration, from the values the
// base-data calculation stored at its (up to three) calibration levels: the optical
// density and background-free film reflectance of metallic and pearl colorants, and the
// R-infinity and optical density of absorption and flop-control colorants.
//
// Concentrations are percent; a level of 0 is absent. Curves are written for bands 0 to
// the calculation band count minus 1 only. Selector 0 reads an absorption colorant's
// tables, 1 a flop-control colorant's; category 0 a metallic colorant's, 1 a pearl's.

#include "core/data/spectra.h"

namespace engine {

// Optical density of a metallic or pearl colorant: proportional below the first level,
// piecewise linear above it, the last segment continued.
void ColorantConcentrationCurve(core::Spectrum31& curve, int colorant, int geometry, double concentration,
                                int category);
// The same at every geometry of the measuring conditions, in one pass where the lane forms are
// in place.
void ColorantConcentrationCurveSet(core::AngleSpectra& curves, int colorant, double concentration, int category);

// R-infinity: parabolas about the top level (or, with two absorption levels, about
// level 1), flat above the top level; c is limited to 100.
double ColorantConstantAtBand(int colorant, int geometry, int band, double concentration, int selector);
void ColorantConstantCurve(core::Spectrum31& curve, int colorant, int geometry, double concentration, int selector);
void ColorantConstantCurveLinear(core::Spectrum31& curve, int colorant, int geometry, double concentration,
                                 int selector);
double ColorantConstantAtBandQuadratic(int colorant, int geometry, int band, double concentration, int selector);

// Optical density: power laws between levels, limited to 15.
double ColorantAbsorbanceAtBand(int colorant, int geometry, int band, double concentration, int selector);
void ColorantAbsorbanceCurve(core::Spectrum31& curve, int colorant, int geometry, double concentration, int selector);
void ColorantAbsorbanceCurveLinear(core::Spectrum31& curve, int colorant, int geometry, double concentration,
                                   int selector);
double ColorantAbsorbanceAtBandPowerLaw(int colorant, int geometry, int band, double concentration, int selector);

// Film reflectance of a metallic or pearl colorant: the parabola through its three
// levels, a line (at least 0.001) below the first.
void ColorantQuadraticFit(core::Spectrum31& curve, int colorant, int geometry, double concentration, int category);

}  // namespace engine
