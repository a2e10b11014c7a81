/*
 * Sorts plotted points by depth, checks item counts against the table capacity, chooses graph
 * scales and panels, and turns scroll-bar events into view settings. A bar event takes two steps:
 * StepViewBar computes a clamped position without storing it, and ApplyViewBar then writes a
 * position into the shared core view state. The limits of the difference view's offset bars come
 * from the current zoom choices in that state, so they move with the magnification. The sorting,
 * limit, scale and panel functions work from their arguments alone.
 */
#include "gui/database/scatter_view_core.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "core/data/state/graph_view_state.h"
#include "core/data/state/scatter_view_state.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace gui::database {

namespace ui = platform::ui;

// Only the length common to both spans is sorted; entries beyond it stay where they are.
void OrderByDepth(std::span<float> depth, std::span<std::int16_t> order) {
  const std::size_t n = std::min(depth.size(), order.size());
  if (n < 2) return;
  if (n <= static_cast<std::size_t>(kExchangeSortLimit)) {
    // After pass i the deepest remaining point stands at i. Equal depths can change places here:
    // depths 1, 1, 2 numbered 0, 1, 2 end as 2, 1, 0.
    for (std::size_t i = 0; i + 1 < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j)
        if (depth[j] > depth[i]) {
          std::swap(depth[i], depth[j]);
          std::swap(order[i], order[j]);
        }
    return;
  }
  const auto [lo, hi] = std::minmax_element(depth.begin(), depth.begin() + static_cast<std::ptrdiff_t>(n));
  if (!(*lo < *hi)) return;  // all equal (or not comparable): creation order stays
  // The twenty depth buckets, each exchange-sorted, give this same far-to-near order; only
  // chips of exactly equal depth may stand otherwise. A bucket can hold 20,000 chips, whose
  // exchange sort would stall every repaint of a drag, so one stable sort does it.
  std::vector<std::uint32_t> idx(n);
  std::iota(idx.begin(), idx.end(), 0u);
  std::stable_sort(idx.begin(), idx.end(), [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });
  std::vector<float> d(n);
  std::vector<std::int16_t> o(n);
  // Gathered into scratch arrays because writing in place would overwrite values that later
  // indices still need.
  for (std::size_t k = 0; k < n; ++k) d[k] = depth[idx[k]], o[k] = order[idx[k]];
  std::copy(d.begin(), d.end(), depth.begin());
  std::copy(o.begin(), o.end(), order.begin());
}

std::optional<std::string> ScatterLimitMessage(int count) {
  if (count <= kScatterCapacity) return std::nullopt;
  return platform::text::Format(
      "Total Data Number is %d and bigger than %d. Please search and select display item again.", count,
      kScatterCapacity);
}

// The product is widened to 64 bits so a large count cannot overflow. With 6 geometries, 3,334
// entries make 20,004 points and are refused, and the text names 20000 / 6 = 3333.
std::optional<std::string> AllGeometriesLimitMessage(int geometry_count, int entries) {
  if (geometry_count <= 0) return std::nullopt;
  if (static_cast<long long>(geometry_count) * entries <= kScatterCapacity) return std::nullopt;
  return platform::text::Format("This function support less %d data.", kScatterCapacity / geometry_count);
}

// Steps are half-open, so a limit equal to a step takes the next one: 0.5 gives 1. Negative limits
// count as 0 and give 0.1, so the result is never zero and can be used as a divisor.
double ToleranceGraphScale(double largest_limit) {
  static constexpr std::array<double, 12> kSteps = {0, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100};
  const double m = std::max(0.0, largest_limit);
  for (std::size_t j = 0; j + 1 < kSteps.size(); ++j)
    if (kSteps[j] <= m && m < kSteps[j + 1]) return kSteps[j + 1];
  return 100.0;
}

// The window of six starts at the current geometry until it would run past the end, then stays on
// the last six. With 10 geometries, current 2 gives first 2 and framed 0, while current 7 gives
// first 4 and framed 3.
MultiPanels MultiPanelsFor(int current_geometry, int geometry_count) {
  MultiPanels p;
  if (geometry_count <= 0) return p;
  const int current = std::clamp(current_geometry, 0, geometry_count - 1);
  p.first = current + 6 < geometry_count ? current : std::max(0, geometry_count - 6);
  p.shown = std::min(6, geometry_count - p.first);
  p.framed = current - p.first;
  return p;
}

int VisibleWidth(int zoom_choice) {
  static constexpr std::array<int, 10> kWidths = {2000, 1500, 1250, 1000, 800, 667, 500, 333, 250, 200};
  return kWidths[static_cast<std::size_t>(std::clamp(zoom_choice, 0, 9))];
}

OffsetBarRange CoordinateOffsetBar(int axis, int zoom_choice, bool lab_graph) {
  static constexpr std::array<int, 10> kWideWidths = {1000, 800, 667, 500, 400, 333, 250, 200, 167, 125};
  if (axis == 0 && !lab_graph) return {1000, kWideWidths[static_cast<std::size_t>(std::clamp(zoom_choice, 0, 9))]};
  return {2000, VisibleWidth(zoom_choice)};
}

// In the difference view, choice 0 shows the full 2000 and leaves no travel, while choice 9 shows
// 200 and leaves 1800.
int OffsetLimit(View3DWindow window, int axis) {
  if (window == View3DWindow::kCoordinate) return 1500;
  if (window == View3DWindow::kTolerance) return 0;
  const int zoom = axis == 0 ? core::ScatterZoomX : axis == 1 ? core::ScatterZoomY : core::ScatterZoomZ;
  return 2000 - VisibleWidth(zoom);
}

namespace {

struct BarRange {
  int maximum = 0;
  int page = 5;
};

// An empty result means the window does not own the bar, which StepViewBar reports as unhandled.
std::optional<BarRange> RangeOf(View3DWindow window, int bar_id) {
  const bool scatter = window != View3DWindow::kTolerance;
  switch (bar_id) {
    case kBarTurn:
    case kBarTilt:
      return BarRange{720, 5};
    case kBarMagnification:
      return BarRange{400, 5};
    case kBarPointSize:
      if (scatter) return BarRange{200, 5};
      return std::nullopt;
    case kBarOffsetX:
      if (scatter) return BarRange{OffsetLimit(window, 0), 10};
      return std::nullopt;
    case kBarOffsetY:
      if (scatter) return BarRange{OffsetLimit(window, 1), 10};
      return std::nullopt;
    case kBarOffsetZ:
      if (scatter) return BarRange{OffsetLimit(window, 2), 10};
      return std::nullopt;
    case kBarListTop:
      if (!scatter) return BarRange{99, 12};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

ViewBarStep StepViewBar(View3DWindow window, int bar_id, int code, int position, int thumb) {
  ViewBarStep step;
  const auto range = RangeOf(window, bar_id);
  if (!range) return step;
  step.handled = true;
  int p = position;
  switch (code) {
    case ui::SB_LINEUP:
      p -= 1;
      break;
    case ui::SB_LINEDOWN:
      p += 1;
      break;
    case ui::SB_PAGEUP:
      p -= range->page;
      break;
    case ui::SB_PAGEDOWN:
      p += range->page;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      p = thumb;
      break;
    case ui::SB_TOP:
      p = 0;
      break;
    case ui::SB_BOTTOM:
      p = range->maximum;
      break;
    default:
      break;
  }
  // Clamping also applies to codes that do not move the bar, so an offset of 1800 falls to 1500
  // once the difference view's choice goes from 9 to 6.
  step.position = std::clamp(p, 0, range->maximum);
  step.redraw = code != ui::SB_ENDSCROLL || window != View3DWindow::kCoordinate;
  return step;
}

// Positions are stored without a range or ownership check, so pass the position of a handled step.
// Angles are shifted because bars start at 0: turn position 435 means 30 degrees.
void ApplyViewBar(View3DWindow window, int bar_id, int position) {
  auto& view = core::View3DState;
  switch (bar_id) {
    case kBarTurn:
      view.turnAngle = static_cast<double>(position - 405);
      break;
    case kBarTilt:
      view.tiltAngle = static_cast<double>(position - (window == View3DWindow::kTolerance ? 345 : 360));
      break;
    case kBarMagnification:
      view.scaleX = view.scaleY = view.scaleZ = position / 100.0;
      break;
    case kBarPointSize:
      core::ScatterPointSize = position;
      break;
    case kBarOffsetX:
      core::ScatterOffsetX = position;
      break;
    case kBarOffsetY:
      core::ScatterOffsetY = position;
      break;
    case kBarOffsetZ:
      core::ScatterOffsetZ = position;
      break;
    default:
      break;
  }
}

}  // namespace gui::database
