#include "gui/graphs/stepped_scale.h"

namespace gui {

int SteppedScaleIndex(std::span<const double> table, double m, int fallback) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i - 1] < m && m <= table[i]) return static_cast<int>(i);
  return fallback;
}

int ZoomScaleIndex(int step, int top, std::int32_t& zoom) {
  if (step + zoom > top) {
    zoom = top - step;
  } else if (step + zoom < 1) {
    zoom = 1 - step;
  }
  return step + zoom;
}

}  // namespace gui
