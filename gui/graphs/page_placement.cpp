/*
 * Places projected points on a page with one of two roundings, and looks up the pen for a colour.
 */
#include "gui/graphs/page_placement.h"

#include <cmath>

#include "gui/graphs/view3d_state.h"

namespace gui::graphs {

bool PlacePagePoint(const PagePlacement& placement, double u, double v, platform::gfx::Point& p) {
  if (!std::isfinite(u) || !std::isfinite(v)) return false;
  // With factor 20, u = 3.7 lands at x0 + 60 here but at x0 + 74 below.
  if (placement.truncate_first)
    return ToPixel(placement.x0 + std::trunc(u) * placement.factor, placement.y0 + std::trunc(v) * placement.factor, p);
  return ToPixel(placement.factor * u + placement.x0, placement.factor * v + placement.y0, p);
}

platform::gfx::Pen SwappedPen(std::span<const PenSwap> swaps, platform::gfx::Color colour) {
  // The first match wins over later entries of the same colour.
  for (const PenSwap& s : swaps)
    if (s.from == colour) return s.to;
  return platform::gfx::Pen{platform::gfx::PS_SOLID, 1, colour};
}

}  // namespace gui::graphs
