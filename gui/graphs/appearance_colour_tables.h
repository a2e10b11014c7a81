#pragma once
// Colour over the aspecular angle for the appearance pictures: the current instrument's
// measuring geometries grouped by incidence angle, one 181-step colour table per group
// (2-degree steps from -180 to +180 degrees), and the colour of any illumination and viewing
// direction read from those tables.

#include <array>

#include "core/colour/colour_types.h"

namespace gui {

inline constexpr int kMaxIncidenceGroups = 100;
inline constexpr int kAspecularSteps = 181;
// The groups the tables reach; a group index above this fails the evaluation.
inline constexpr int kEvaluatedGroups = 10;

struct IncidenceGroups {
  float AspecularAngles[kMaxIncidenceGroups][kMaxIncidenceGroups] = {};  // degrees, per group and member
  int MemberCounts[kMaxIncidenceGroups] = {};                            // -1 beyond the groups
  float IncidenceAngles[kMaxIncidenceGroups] = {};                       // degrees, signed in the plane
  int GroupCount = 0;
  int MemberRows[kMaxIncidenceGroups] = {};  // geometry rows, group after group; -1 beyond
};

using AspecularColourTable = std::array<std::array<float, 3>, kAspecularSteps>;
using AspecularWeights = std::array<float, kAspecularSteps>;

// Classifies the in-plane rows of the WorkingGeometry afresh: rows up to the first all-zero
// one (at most 100), sorted by illumination angle; equal illumination angles form one group
// whose members are ordered by aspecular angle. Instrument models 22 and 23 give one group of
// their first 8 rows at -45 degrees.
void GroupGeometriesByIncidence(IncidenceGroups& groups);

// The table of one group from its members' spectra (rows of 35 doubles, 31 read from the
// position of 400 nm) and XYZ triples: source types 0 and 2 recompute each triple from its
// spectrum; 0 and 1 store working-space RGB, 2 and 3 the XYZ. Interpolated between the
// members over the aspecular angle in log10 space; beyond the outer members their values hold.
void BuildAspecularColorTables(const double (*spectra)[35], core::ColourTriple* xyz, int source_type,
                               AspecularColourTable& table, const float* aspecular_angles, int member_count,
                               float incidence_angle);

// The colour seen from (theta_v, phi_v) under light from (theta_i, phi_i), radians; a
// negative polar angle is taken as its absolute value with the azimuth turned by pi. Modes 1
// and 3 weight each step, 2 and 3 multiply by the sine of the illumination polar angle; out[3]
// becomes 1. Outside the tables (a step beyond 0..180 or a group above 9) only out[0] is set, to 0.
void EvaluateBrdfColor(float theta_i, float phi_i, float theta_v, float phi_v, const AspecularColourTable* tables,
                       const AspecularWeights* weights, const float* incidence_angles, int group_count, float out[4],
                       int mode);

}  // namespace gui
