#pragma once
// The core that every main window owns once: the work state (a WorkContext with the edition's
// WorkPolicy), the one calculation controller, and the busy gate that both answer to. The
// window supplies EditionHooks and calls the core from its handlers. What links the three parts
// is wired here and nowhere else: the controller holds the gate while its worker runs, a poll
// tick goes to a launched run only, the Calculation press reaches a running calculation (to stop
// it) even though the gate is shut, and a command runs under the gate's command hold.
// User-interface thread only.

#include <functional>
#include <string_view>

#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/work_context.h"

namespace app {

// What an edition window supplies to its core; the controller calls it while it launches,
// polls and collects a run. Each default is that of an edition without the thing: nothing to
// confirm, no poll timer (a worker started is polled by nobody), no progress panel, no
// calculation button, no pauses, no formulation chosen by hand, no post-processing and no
// second pass (CalcWindowHooks). The window always says how it shows a message, redraws its
// result panels, reloads the current work and repaints.
class EditionHooks : public CalcWindowHooks {
 public:
  bool ConfirmCalculation() override { return true; }
  void StartPollTimer(int /*period_ms*/) override {}
  void StopPollTimer() override {}
  void DrawProgress() override {}
  void SetCalculationButtonText(std::string_view /*text*/) override {}
  void PauseAfterStop() override {}
  void PauseBeforeNextWork() override {}
  int ChooseFormulationMode(int /*job*/) override { return -1; }
};

// What an edition gives its core besides the hooks: constant values, fixed for the window's life.
struct MainWindowSetup {
  WorkPolicy policy;
  CalcPreparations preparations = StandardPreparations();
  CalcEngineAccess engine = CalcEngineAccess::Default();
  CalcTimerPeriods periods;  // the poll timer's periods
};

class MainWindowCore {
 public:
  explicit MainWindowCore(EditionHooks& hooks, MainWindowSetup setup = {});
  MainWindowCore(const MainWindowCore&) = delete;
  MainWindowCore& operator=(const MainWindowCore&) = delete;

  WorkContext& Work() { return work_; }
  CalcController& Calc() { return calc_; }
  BusyGate& Gate() { return gate_; }
  bool MayAct() const { return gate_.MayAct(); }
  // A gated command reached without its message map (a key, a timer, another part of the
  // window): it runs as the map would run it, only when nothing holds the gate. False when refused.
  template <class Fn>
  bool RunGated(Fn&& command) {
    if (gate_.Busy()) return false;
    command();
    return true;
  }

  // The Calculation button for `job`: while a launched run is on the press reaches the
  // controller (which stops the run); otherwise only when nothing holds the gate. False when
  // the gate refused the press.
  bool OnCalculation(int job);
  // The poll timer's tick: the launched run's poll; false, with nothing done, when none is on.
  bool OnPollTimer();
  // One tick of a command loop: when nothing holds the gate, `run` under the command's hold,
  // so that a handler reached from inside it (a modal dialog's loop) does not act on the work
  // the command owns. False when the gate refused.
  bool RunCommandTick(const std::function<void()>& run);
  // What a running command asks before it starts work of its own: a worker, the start-up
  // loader or an in-window run holds the gate (the command's own hold does not count).
  bool BusyBesideCommand() const;

 private:
  BusyGate gate_;
  WorkContext work_;
  CalcController calc_;  // last: it stops its worker before the gate and the work go
};

}  // namespace app
