#pragma once
// The stepped full scales of the graphs: a table of scale values rising from an entry 0 that
// is only the lower bound of the first interval, the step chosen for the largest value m to
// show, and the zoom offset the graph buttons add on top. Each graph keeps its own table.

#include <cstdint>
#include <span>

namespace gui::graphs {

// Which brackets table[k] < m <= table[k + 1] (or < or <= on either side) are searched, and
// the index when none holds m.
struct SteppedScaleRule {
  int first = 0;  // first k searched
  int last = 0;   // last k searched
  int fallback = 0;
  bool upper_inclusive = true;   // m may equal table[k + 1]
  bool lower_inclusive = false;  // m may equal table[k] (then table[k + 1] is chosen)
};

// k + 1 for the first bracket k of the rule that holds m, else the rule's fallback (also for
// NaN); a k whose bracket lies beyond the table is skipped.
int SteppedScaleIndex(std::span<const double> table, double m, const SteppedScaleRule& rule);
int SteppedScaleIndex(std::span<const float> table, double m, const SteppedScaleRule& rule);

// Every bracket of the table, upper edges inclusive: the first i from 1 on with
// table[i-1] < m <= table[i]; `fallback` when no interval holds m.
int SteppedScaleIndex(std::span<const double> table, double m, int fallback);
int SteppedScaleIndex(std::span<const float> table, double m, int fallback);

// `step` moved by the zoom offset, the offset first clamped so that the result stays within
// 1 .. top and the clamped offset written back.
int ZoomScaleIndex(int step, int top, std::int32_t& zoom);

}  // namespace gui::graphs
