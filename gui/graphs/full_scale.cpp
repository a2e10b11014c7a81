/*
 * Returns the first step whose bracket holds m; in an ascending table an m at or below
 * table[first], or NaN, gets the fallback.
 */
#include "gui/graphs/full_scale.h"

namespace gui {

int SteppedScaleIndex(std::span<const double> table, double m, const SteppedScaleRule& rule) {
  const int n = static_cast<int>(table.size());
  for (int k = rule.first < 0 ? 0 : rule.first; k <= rule.last && k + 1 < n; ++k) {
    const bool below = rule.upper_inclusive ? m <= table[k + 1] : m < table[k + 1];
    if (table[k] < m && below) return k + 1;
  }
  return rule.fallback;
}

}  // namespace gui
