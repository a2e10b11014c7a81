#pragma once
// The command-file window's "Re-Input": the shown candidate's or trial's formula (or, for a
// conversion without a trial, the work's own source formula) through the Re-Input dialog and
// back, stored; a formula entered anew voids what the old one produced.

namespace app {

struct CommandReinputResult {
  bool ok = false;             // the dialog ended with OK
  bool trial_cleared = false;  // the shown trial was emptied: the view moved to the one before
};

CommandReinputResult ReInputFromCommandWindow();

}  // namespace app
