#pragma once
// The automatic full scale of a graph from its table of scale steps: the step just above the
// first bracket table[k] < m <= table[k + 1] (or < on both sides) for k from `first` to
// `last`, else a fixed fallback index. Each graph keeps its own table and its own index.

#include <span>

namespace gui {

struct SteppedScaleRule {
  int first = 0;  // first k searched
  int last = 0;   // last k searched
  int fallback = 0;
  bool upper_inclusive = true;  // m may equal table[k + 1]
};

// The index into `table` of the chosen step; a k whose bracket lies beyond the table is
// skipped.
int SteppedScaleIndex(std::span<const double> table, double m, const SteppedScaleRule& rule);

}  // namespace gui
