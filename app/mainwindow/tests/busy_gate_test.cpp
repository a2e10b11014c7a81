// The busy gate: nested activities, scoped holds, and a worker of any launcher.

#include "app/mainwindow/busy_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stop_token>

#include "calc/calc_worker.h"
#include "core/data/state/calc_progress.h"

namespace app {
namespace {

TEST(BusyGateTest, BusyUntilEveryActivityHasEnded) {
  BusyGate gate;
  EXPECT_TRUE(gate.MayAct());
  gate.Enter(BusyActivity::kStartupLoader);
  gate.Enter(BusyActivity::kCommand);
  gate.Enter(BusyActivity::kCommand);
  EXPECT_TRUE(gate.Busy(BusyActivity::kCommand));
  EXPECT_FALSE(gate.Busy(BusyActivity::kWorker));
  gate.Leave(BusyActivity::kStartupLoader);
  gate.Leave(BusyActivity::kCommand);
  EXPECT_FALSE(gate.MayAct()) << "the command was entered twice";
  gate.Leave(BusyActivity::kCommand);
  EXPECT_TRUE(gate.MayAct());

  // Leaving what was never entered does not make a later Enter count for nothing.
  gate.Leave(BusyActivity::kInWindowRun);
  {
    BusyGate::Hold hold(gate, BusyActivity::kInWindowRun);
    EXPECT_FALSE(gate.MayAct());
  }
  EXPECT_TRUE(gate.MayAct());
}

TEST(BusyGateTest, AnyRunningCalculationWorkerMakesItBusy) {
  BusyGate gate;
  std::atomic<bool> go{false};
  ASSERT_TRUE(calc::StartCalcWorker([&](std::stop_token stop) {
    while (!go.load() && !stop.stop_requested()) {
    }
    core::CalcProgressBlock.CalcStatus.store(core::kCalcDone);
  }));
  EXPECT_TRUE(gate.Busy());
  go.store(true);
  calc::WaitCalcWorker();
  EXPECT_TRUE(gate.MayAct());
}

}  // namespace
}  // namespace app
