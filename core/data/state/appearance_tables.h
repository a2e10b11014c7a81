#pragma once
// State shared by the appearance models: the per-detection-angle log colour tables that one
// build fills and every later evaluation reads, and the row count of the current appearance
// measurement. User-interface thread.

#include <cstdint>

namespace core {

inline constexpr int kLogTableGroups = 10;
inline constexpr int kLogTableSteps = 181;  // detection angle +90 .. -90 in 1-degree steps

// [channel][incidence group][step]: log10(X) + 5 of the XYZ channel. Groups a build does not
// reach keep their previous contents.
extern double GeometryLogColorTables[3][kLogTableGroups][kLogTableSteps];

// Rows of the current appearance measurement (0 until a measurement or an appearance file
// sets it); the log tables are not built for more than 100.
extern std::int32_t MeasurementRowCount;

}  // namespace core
