#pragma once
// The correction of a measured trial inside a main window (the work's correction by added
// weight): the current step's formula corrected by the work's correction type (REMAKE, an
// APPEND kind or CALC INITIAL), its weights and additions checked and computed, its colour
// predicted, and the step stored. What the editions do differently is their CorrectionPolicy
// (the first REMAKE's damping, the warning level, the weight checks). User-interface thread
// only; the window holds its gate's in-window run meanwhile.

#include <functional>
#include <string_view>

#include "engine/recipe/correction_by_weight.h"

namespace app {

struct CorrectionRunWindow {
  std::function<void(std::string_view)> message;
  std::function<void()> redraw;
};

// Corrects step CurrentHistoryStep (0 counts as 1) of `job`. True when the step was corrected
// and stored; false, with the step as it was stored, when the correction was refused (its
// message shown) or there is no step to correct.
bool RunCorrectionInWindow(int job, const engine::CorrectionPolicy& policy, const CorrectionRunWindow& window);

}  // namespace app
