#pragma once
// Whether a main window may act on a click, a command tick, a navigation or a page switch:
// not while a calculation worker, the start-up loader, a run inside the window or a command
// is under way, since each of them owns the work tables until it ends. The window's message
// map and click tables refuse the commands that change the work while it is shut (the window's
// RefusesGatedCommands answers from it); the window's MainWindowCore owns one gate,
// user-interface thread only.

#include <array>

namespace app {

enum class BusyActivity : int {
  kWorker = 0,     // a calculation thread launched by the window
  kStartupLoader,  // the start-up loader thread reading the data
  kInWindowRun,    // a calculation the window runs itself (manual mode, convert, multi-sequence step)
  kCommand,        // a command of the command folder or a command file
};

class BusyGate {
 public:
  // Activities nest: a run that enters twice is left after two Leave calls.
  void Enter(BusyActivity activity) { ++count_[Index(activity)]; }
  // Leaving what was not entered changes nothing.
  void Leave(BusyActivity activity) {
    int& n = count_[Index(activity)];
    if (n > 0) --n;
  }

  bool Busy() const;
  bool Busy(BusyActivity activity) const { return count_[Index(activity)] > 0; }
  // Asked by a handler before it acts: true when it may go on.
  bool MayAct() const { return !Busy(); }

  // Holds an activity for a scope, e.g. a command tick or an in-window run.
  class Hold {
   public:
    Hold(BusyGate& gate, BusyActivity activity) : gate_(gate), activity_(activity) { gate_.Enter(activity_); }
    ~Hold() { gate_.Leave(activity_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    BusyGate& gate_;
    BusyActivity activity_;
  };

 private:
  static int Index(BusyActivity a) { return static_cast<int>(a); }
  std::array<int, 4> count_{};
};

}  // namespace app
