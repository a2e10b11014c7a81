/*
 * Derives the button states from position alone: a shown candidate is bounded by the output count,
 * a shown step by the history length. Unset candidate fields leave those buttons untouched.
 */
#include "app/mainwindow/navigation_buttons.h"

#include "core/data/work_tables.h"

namespace app {

NavigationButtonStates NavigationButtonsFor(int trial, int candidate, bool keep_candidates_on_step) {
  NavigationButtonStates s;
  if (trial == -1) {
    s.next_trial = true;
    s.previous_candidate = candidate != 0;
    s.next_candidate = candidate != core::kOutputCount - 1;
    return s;
  }
  const bool last = trial == core::kHistorySteps - 1;
  s.previous_trial = true;
  s.next_trial = !last;
  if (last || !keep_candidates_on_step) s.previous_candidate = s.next_candidate = false;
  return s;
}

}  // namespace app
