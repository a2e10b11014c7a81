#pragma once
// Per incidence group, the colour as log10 values over the detection angle in 1-degree steps
// (core::GeometryLogColorTables), and its evaluation at a light and a viewing direction.

#include <array>
#include <span>

#include "appearance/incidence_groups.h"
#include "core/colour/colour_types.h"

namespace appearance {

using MeasurementRow = std::array<double, 35>;  // one spectrum row per WorkingGeometry row

// Builds the tables from the rows' spectra (mode 0: each row's triple becomes the XYZ of its
// spectrum) or from the caller's triples (any other mode). Classifies the geometries into
// the caller's arrays, keeps at most 10 members per group (`row_table`[g][j] is the
// WorkingGeometry row of member j of group g, -1 beyond) and reorders the groups from the
// highest incidence to the lowest, rewriting `row_order` to match. Does nothing when the
// first spectrum value is exactly 0 or the measurement holds more than 100 rows; only the
// first 10 groups are tabled, and a one-member group is held flat.
void BuildGeometryLogTables(std::span<const MeasurementRow> spectra, std::span<core::ColourTriple> triples, int mode,
                            float aspecular[kMaxIncidenceGroups][kMaxGroupMembers], int row_counts[kMaxIncidenceGroups],
                            float incidences[kMaxIncidenceGroups], int row_order[kMaxGroupMembers],
                            int row_table[kMaxIncidenceGroups][kMaxGroupMembers]);

// Working-space RGB and 1.0 at the light direction (elevation, azimuth) and the viewing
// direction, in radians; (0, 0, 0, 0) when the first group has no member. Positions beyond
// the tables read their end entries.
void EvaluateGeometryLogTables(float first_elevation, float first_azimuth, float second_elevation, float second_azimuth,
                               const int row_counts[kMaxIncidenceGroups], const float incidences[kMaxIncidenceGroups],
                               float result[4]);

}  // namespace appearance
