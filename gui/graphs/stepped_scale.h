#pragma once
// The stepped full scales of the graphs: a table of scale values rising from an entry 0 that
// is only the lower bound of the first interval, the step chosen for the largest value m to
// show, and the zoom offset the graph buttons add on top.

#include <cstdint>
#include <span>

namespace gui {

// The first i from 1 on with table[i-1] < m <= table[i]; `fallback` when no interval holds m
// (m at or below table[0], beyond the last entry, or NaN).
int SteppedScaleIndex(std::span<const double> table, double m, int fallback);

// `step` moved by the zoom offset, the offset first clamped so that the result stays within
// 1 .. top and the clamped offset written back.
int ZoomScaleIndex(int step, int top, std::int32_t& zoom);

}  // namespace gui
