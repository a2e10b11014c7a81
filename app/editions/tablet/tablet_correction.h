#pragma once
// The tablet's correction of a measured trial inside the window: the shared in-window run
// with the tablet's policy.

#include "app/mainwindow/tools/correction_run.h"

namespace app {

using TabletCorrectionWindow = CorrectionRunWindow;

inline bool RunTabletCorrection(int job, const engine::CorrectionPolicy& policy, const TabletCorrectionWindow& window) {
  CorrectionRunRules rules;
  rules.fixed_slots_keep_step_amount = true;
  rules.count_by_coat_blocks = true;
  rules.remake_shares_slot_remainder = true;
  rules.colour_block_by_eab = true;
  return RunCorrectionInWindow(job, policy, window, rules);
}

}  // namespace app
