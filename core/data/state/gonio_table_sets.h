#pragma once
// The goniometric spectral tables: per aspecular arc (geometries sharing the illumination
// direction and the rotation about the mirror direction) a spectrum over the aspecular
// angle 0..180 in 1-degree steps, and the arcs grouped by illumination angle. The working
// set is rebuilt by whoever needs it (the appearance-file writers, the displays) on the
// user-interface thread; the stored set holds the goniometer calibration, copied whole from
// the working set before a measurement run starts, and is only read while a run measures.

#include <cstdint>

namespace core {

inline constexpr int kGonioSourceRows = 100;  // geometry rows, arcs in the list, members per arc
inline constexpr int kGonioTabledArcs = 30;   // arcs with a table, mirrored copies included
inline constexpr int kGonioGroups = 30;       // incidence groups, and arcs in one group
inline constexpr int kGonioSteps = 181;
inline constexpr int kGonioBands = 35;

struct GonioArcEntry {
  float incidence;  // theta-in after folding, degrees
  float rotation;   // degrees
};

struct GonioTableSet {
  GonioArcEntry arcs[kGonioSourceRows];
  std::int32_t arc_count;
  float group_incidences[kGonioGroups];
  float group_rotations[kGonioGroups][kGonioGroups];
  std::int32_t group_arcs[kGonioGroups][kGonioGroups];
  std::int32_t group_member_counts[kGonioGroups];
  std::int32_t group_count;
  double arc_tables[kGonioTabledArcs][kGonioSteps][kGonioBands];
};

extern GonioTableSet WorkingGonioTableSet;
extern GonioTableSet StoredGonioTableSet;

}  // namespace core
