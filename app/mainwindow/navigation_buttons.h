#pragma once
// Which navigation buttons of a main window are enabled for the shown candidate or history
// step: Re-Input always; "trial <" only on a step; "trial >" except on the last step; the
// candidate buttons only while a candidate is shown, by its index. The windows map the
// states onto their own controls.

#include <optional>

namespace app {

struct NavigationButtonStates {
  bool re_input = true;
  bool previous_trial = false;
  bool next_trial = false;
  // Empty: the button keeps whatever state it has.
  std::optional<bool> previous_candidate;
  std::optional<bool> next_candidate;
};

// `trial` is CurrentHistoryStep (-1 a candidate is shown), `candidate` CurrentOutput.
// `keep_candidates_on_step`: on a step other than the last the candidate buttons are left as
// they are (the standard window while a correction worker corrects through another
// candidate's formula); otherwise they are off on every step.
NavigationButtonStates NavigationButtonsFor(int trial, int candidate, bool keep_candidates_on_step = false);

}  // namespace app
