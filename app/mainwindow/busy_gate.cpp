#include "app/mainwindow/busy_gate.h"

#include "calc/calc_worker.h"

namespace app {

bool BusyGate::Busy() const {
  for (int n : count_)
    if (n > 0) return true;
  // A worker started by another launcher of the process (e.g. a dialog's own search) owns the
  // tables just as much as one of ours.
  return calc::CalcWorkerRunning();
}

}  // namespace app
