#pragma once
// The tablet main window's trial progress graph (its second graph panel): the first batch "F"
// and the corrections "C1" to "C3" of the work, as a hit-quality bar per step (indicator 0)
// or as the colour difference per angle across the steps (indicator 1), with the step labels
// and the selection marks under it. Logical units 450 x 400, y up; the graph area is
// (0,0)-(400,200), step k owns x 100k .. 100k + 94.

#include <array>

#include "core/colour/colour_types.h"
#include "platform/gfx/canvas.h"

namespace gui::panels {

inline constexpr double kTabletTrialScales[] = {0, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100};

struct TabletTrialStep {
  bool has_data = false;
  std::array<core::ColourTriple, 6> lab{};  // D65, 10 degrees
  int kind = 0;                             // 2 measured
  bool selected = false;
};

struct TabletTrialView {
  int indicator = 0;  // 0 hit quality, 1 DE lines, other: labels only
  std::array<core::ColourTriple, 6> target{};
  std::array<TabletTrialStep, 4> steps{};
  int current_trial = -1;
  bool solid = false;  // the shown coat type is 3: the 45-degree line only
};

// The top of a hit-quality bar: 115 fills the graph (200).
inline int TabletHitBarTop(int quality) { return static_cast<int>(quality * 200.0 / 115.0); }
// The DE scale for the largest value m: the first T[c + 1] with T[c] < m <= T[c + 1], 100 when
// none fits, 4 for m = 0.
double TabletTrialScale(double m);

void PaintTabletTrialGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const TabletTrialView& view);

}  // namespace gui::panels
