#pragma once
// What a touch page asks of the menu window's core (app::MainWindowCore lives above gui):
// whether it may act on the shared work tables now (nothing running that writes them), and
// the one reload of the current work into those tables.

namespace app::touch {

class TouchWorkAccess {
 public:
  virtual ~TouchWorkAccess() = default;
  // False while a calculation or another command holds the work tables.
  virtual bool MayAct() const = 0;
  // The current work's target, outputs and history from its files, its target's tolerance as
  // the tolerance being edited; the shown step and candidate chosen as the touch screens
  // choose them.
  virtual void LoadCurrentWork() = 0;
  // The menu window's band shows the work's name: repaint it at once.
  virtual void WorkChanged() = 0;
};

}  // namespace app::touch
