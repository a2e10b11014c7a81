#include "gui/graphs/stepped_scale.h"

namespace gui::graphs {

int SteppedScaleIndex(std::span<const double> table, double m, const SteppedScaleRule& rule) {
  const int n = static_cast<int>(table.size());
  for (int k = rule.first < 0 ? 0 : rule.first; k <= rule.last && k + 1 < n; ++k) {
    const bool below = rule.upper_inclusive ? m <= table[k + 1] : m < table[k + 1];
    const bool above = rule.lower_inclusive ? table[k] <= m : table[k] < m;
    if (above && below) return k + 1;
  }
  return rule.fallback;
}

int SteppedScaleIndex(std::span<const double> table, double m, int fallback) {
  return SteppedScaleIndex(table, m, SteppedScaleRule{0, static_cast<int>(table.size()) - 2, fallback, true});
}

int ZoomScaleIndex(int step, int top, std::int32_t& zoom) {
  if (step + zoom > top) {
    zoom = top - step;
  } else if (step + zoom < 1) {
    zoom = 1 - step;
  }
  return step + zoom;
}

}  // namespace gui::graphs
