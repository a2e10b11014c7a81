#pragma once
// Tables over the aspecular angle from 0 to 180 degrees in 1-degree steps, one per sample,
// and their lookups at the angle between two directions.

namespace appearance {

inline constexpr int kAspecularSteps = 181;

using AspecularColorTable = float[kAspecularSteps][3];      // working RGB or XYZ
using AspecularSpectralTable = float[kAspecularSteps][31];  // 400..700 nm
using AspecularWeights = float[kAspecularSteps];
using AspecularPairTable = float[kAspecularSteps][2];

// Directions are (elevation above the surface, azimuth) in radians. Mode 0: weighted by the
// weight of the lower entry, times the sine of the first elevation; mode 1: plain, times that
// sine; mode 2: plain. The colour's fourth value is 1.0. A direction below the surface gives
// an all-zero result; any other mode leaves `result` untouched.
void InterpolateColorByAspecular(float first_elevation, float first_azimuth, float second_elevation,
                                 float second_azimuth, const AspecularColorTable& table,
                                 const AspecularWeights& weights, float result[4], int mode);
void InterpolateSpectrumByAspecular(float first_elevation, float first_azimuth, float second_elevation,
                                    float second_azimuth, const AspecularSpectralTable& table,
                                    const AspecularWeights& weights, float result[31], int mode);
// Plain interpolation, no factor.
void InterpolatePairByAspecular(float first_elevation, float first_azimuth, float second_elevation,
                                float second_azimuth, const AspecularPairTable& table, float result[2]);

}  // namespace appearance
