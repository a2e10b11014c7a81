/*
 * Finds the first interval between neighbouring steps of a table that holds a value and returns
 * the index of its upper end, or a fallback; a zoom offset can then shift that index within
 * limits.
 */
#include "gui/graphs/stepped_scale.h"

namespace gui::graphs {

namespace {

// A single-precision step is compared as the double it widens to.
template <typename Step>
int Search(std::span<const Step> table, double m, const SteppedScaleRule& rule) {
  const int n = static_cast<int>(table.size());
  // The bounds are cut to the table, so one with fewer than two steps goes straight to the
  // fallback.
  for (int k = rule.first < 0 ? 0 : rule.first; k <= rule.last && k + 1 < n; ++k) {
    const double low = table[k], high = table[k + 1];
    const bool below = rule.upper_inclusive ? m <= high : m < high;
    const bool above = rule.lower_inclusive ? low <= m : low < m;
    if (above && below) return k + 1;
  }
  return rule.fallback;
}

}  // namespace

int SteppedScaleIndex(std::span<const double> table, double m, const SteppedScaleRule& rule) {
  return Search(table, m, rule);
}

int SteppedScaleIndex(std::span<const float> table, double m, const SteppedScaleRule& rule) {
  return Search(table, m, rule);
}

int SteppedScaleIndex(std::span<const double> table, double m, int fallback) {
  return Search(table, m, SteppedScaleRule{0, static_cast<int>(table.size()) - 2, fallback, true});
}

int SteppedScaleIndex(std::span<const float> table, double m, int fallback) {
  return Search(table, m, SteppedScaleRule{0, static_cast<int>(table.size()) - 2, fallback, true});
}

int ZoomScaleIndex(int step, int top, std::int32_t& zoom) {
  if (step + zoom > top) {
    // The caller's zoom is cut back too: step 5, zoom 9 and top 11 leave zoom at 6 and return 11.
    zoom = top - step;
  } else if (step + zoom < 1) {
    zoom = 1 - step;
  }
  return step + zoom;
}

}  // namespace gui::graphs
