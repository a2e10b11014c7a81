#pragma once
// The appearance model's colour tables over the aspecular angle: the in-plane measuring
// geometries grouped by incidence angle, one 181-step colour table per group, and the colour
// at any illumination and detection direction read back from them. The flake painters draw
// with these; they read WorkingGeometry, the wavelength range and the current illuminant,
// observer and RGB working space.

#include "core/colour/colour_types.h"

namespace gui {

inline constexpr int kBrdfMaxGroups = 100;
inline constexpr int kBrdfTableSteps = 181;  // -180 to +180 degrees in 2 degree steps
using BrdfColourTable = float[kBrdfTableSteps][3];

// The grouping of the in-plane rows of WorkingGeometry (azimuths 0, 180 or 360 degrees
// apart; an azimuth of 180 makes its polar angle negative), sorted by illumination angle:
// per group its incidence angle, member count and the members' aspecular angles
// (-incidence - detection, degrees, ascending), and all members' row indices, group after
// group. Instrument models 22 and 23 give one group of their first 8 rows at -45 degrees.
// Unused entries hold -1 (counts, rows) and 0 (angles). `group_count` is 0 without an
// in-plane row.
void GroupGeometriesByIncidence(float aspecular[kBrdfMaxGroups][100], int member_counts[kBrdfMaxGroups],
                                float incidence[kBrdfMaxGroups], int& group_count, int row_indices[100]);

// The colour table of one group from its members' rows (35 values each, 31 read from the
// 400 nm band) and XYZ triples: source 0 and 2 compute the XYZ under the current illuminant
// and observer (written back into `member_xyz`), 1 takes them as given. The XYZ are
// interpolated over the aspecular angle in log10 space (offset 5) and held at the end
// members beyond them; sources 0 and 1 store working-space RGB (0..1 inside the space),
// 2 and 3 the XYZ.
void BuildAspecularColorTables(const double member_spectra[][35], double member_xyz[][3], int source,
                               BrdfColourTable& table, const float* aspecular, int member_count, float incidence);

// The colour at an illumination and a detection direction (polar angles and azimuths in
// radians) from the groups' tables, interpolated between the two incidence groups around
// the illumination angle. Modes 1 and 3 weight each table step, 2 and 3 multiply by the sine
// of the illumination polar angle; out[3] is 1. A group or step outside the tables gives
// out[0] = 0 and leaves the rest. Out-of-plane detection blends the two sides of the
// specular direction equally.
void EvaluateBrdfColor(float illumination_polar, float illumination_azimuth, float detection_polar,
                       float detection_azimuth, const BrdfColourTable* tables, const float (*weights)[kBrdfTableSteps],
                       const float* incidence, int group_count, float out[4], int mode);

}  // namespace gui
