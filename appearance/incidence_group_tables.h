#pragma once
// Dense tables over the aspecular angle (-180..+180 degrees in 2-degree steps) built from
// one incidence group's measured members, and their evaluation at any pair of light and
// viewing directions over a set of groups.

namespace appearance {

inline constexpr int kGroupTableSteps = 181;  // entry k: aspecular 2k - 180 degrees; 90 is specular
inline constexpr int kEvaluatedGroupLimit = 10;

using IncidenceGroupColorTable = float[kGroupTableSteps][3];
using IncidenceGroupSpectralTable = float[kGroupTableSteps][31];
using IncidenceGroupWeights = float[kGroupTableSteps];

// Build modes: which colours are interpolated and what the table stores.
//   0: XYZ of the members' spectra (written back into `member_triples`), stored as working RGB
//   1: the caller's triples taken as XYZ, stored as working RGB
//   2: XYZ of the spectra (written back), stored as XYZ
//   3: the caller's triples stored as they are (the specular anchor still from the spectra)
// Members are given in group order (ascending aspecular angle, degrees); each spectrum row
// holds 35 values on the measurement grid, of which the 31 from 400 nm are read. The
// positive side is interpolated in log space through a specular anchor; the side beyond the
// specular direction scales the mirrored positive side by ratios learnt from the members
// measured there. A group without a member at a positive aspecular angle keeps its anchor
// (from the member at 0, or else the member nearest it) along the whole positive side.
void BuildAspecularColorTables(const double member_spectra[][35], double member_triples[][3], int mode,
                               IncidenceGroupColorTable& table, const float* member_aspecular, int member_count);
void BuildAspecularSpectralTables(const double member_spectra[][35], IncidenceGroupSpectralTable& table,
                                  const float* member_aspecular, int member_count);

// Evaluation modes: 0 plain, 1 weighted by the groups' weights, 2 plain and 3 weighted, both
// times the sine of the folded illumination angle. Angles in radians; groups ascend by
// incidence (degrees). The colour result's fourth value is 1.0. A group index beyond the
// first ten, a position outside the table, no group or an unknown mode gives an all-zero
// result (the fourth value included).
void EvaluateBrdfColor(float illumination_angle, float illumination_azimuth, float detection_angle,
                       float detection_azimuth, const IncidenceGroupColorTable* tables,
                       const IncidenceGroupWeights* weights, const float* incidences, int group_count, float result[4],
                       int mode);
void EvaluateBrdfSpectrum(float illumination_angle, float illumination_azimuth, float detection_angle,
                          float detection_azimuth, const IncidenceGroupSpectralTable* tables,
                          const IncidenceGroupWeights* weights, const float* incidences, int group_count,
                          float result[31], int mode);

// Row position of the 400 nm band in a 35-value measurement row of the current measurement
// wavelength range, (400 - start) / 10 in whole bands; 0 for a start past 400 nm or more
// than four bands before it.
int MeasurementRow400Offset();

}  // namespace appearance
