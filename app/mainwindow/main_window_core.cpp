/*
 * Puts the busy gate in front of the controller and of commands. A refused entry returns false
 * with nothing done, so the caller can tell a refusal from a run.
 */
#include "app/mainwindow/main_window_core.h"

#include <utility>

namespace app {

MainWindowCore::MainWindowCore(EditionHooks& hooks, MainWindowSetup setup)
    : work_(setup.policy), calc_(hooks, gate_, std::move(setup.preparations), std::move(setup.engine), setup.periods) {}

bool MainWindowCore::OnCalculation(int job) {
  if (!calc_.Active() && gate_.Busy()) return false;
  calc_.OnCalculation(job);
  return true;
}

bool MainWindowCore::OnPollTimer() {
  if (!calc_.Active()) return false;
  calc_.OnTimer();
  return true;
}

bool MainWindowCore::RunCommandTick(const std::function<void()>& run) {
  if (gate_.Busy()) return false;
  // The hold ends with the scope, so the gate opens again even when run() throws.
  BusyGate::Hold hold(gate_, BusyActivity::kCommand);
  run();
  return true;
}

bool MainWindowCore::BusyBesideCommand() const {
  return gate_.Busy(BusyActivity::kWorker) || gate_.Busy(BusyActivity::kStartupLoader) ||
         gate_.Busy(BusyActivity::kInWindowRun);
}

}  // namespace app
