#pragma once
// The in-plane measuring geometries of the current instrument grouped by illumination angle,
// each with its aspecular angle: the form every appearance table builder and the painters
// that walk measured rows in group order start from.

namespace appearance {

inline constexpr int kMaxIncidenceGroups = 100;
inline constexpr int kMaxGroupMembers = 100;

// Groups ascend by signed incidence; members of a group ascend by aspecular angle
// ((-incidence) - signed detection angle, degrees). `row_order` lists the WorkingGeometry
// rows of group 0's members, then group 1's, and so on. Unused entries: aspecular 0, row
// count -1, incidence 0, row order -1; group count 0 when nothing is classified.
struct IncidenceGroups {
  float aspecular[kMaxIncidenceGroups][kMaxGroupMembers];
  int row_counts[kMaxIncidenceGroups];
  float incidences[kMaxIncidenceGroups];
  int group_count;
  int row_order[kMaxGroupMembers];
};

// Classifies rows 0..99 of WorkingGeometry (up to the first all-zero row) for the current
// instrument model. An azimuth of exactly 180 is folded into the negated angle at azimuth 0.
// Instrument models 22 and 23 give their first eight rows as one group at -45 degrees.
void ClassifyMeasurementGeometries(float aspecular[kMaxIncidenceGroups][kMaxGroupMembers],
                                   int row_counts[kMaxIncidenceGroups], float incidences[kMaxIncidenceGroups],
                                   int& group_count, int row_order[kMaxGroupMembers]);
void ClassifyMeasurementGeometries(IncidenceGroups& groups);

// The same classification; kept as its own entry point for the callers that use this name.
void GroupGeometriesByIncidence(float aspecular[kMaxIncidenceGroups][kMaxGroupMembers],
                                int row_counts[kMaxIncidenceGroups], float incidences[kMaxIncidenceGroups],
                                int& group_count, int row_order[kMaxGroupMembers]);

}  // namespace appearance
