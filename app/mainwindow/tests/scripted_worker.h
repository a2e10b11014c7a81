#pragma once
// A calculation worker for main-window tests: the engine access of a window's core whose worker
// waits until the test releases it, then runs the test's body and reports done. A stop before
// the release ends it without the body, as a real worker ends at its next check.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "app/mainwindow/calc_controller.h"
#include "calc/calc_worker.h"
#include "core/data/state/calc_progress.h"

namespace app::testing {

class ScriptedWorker {
 public:
  // The window's engine access: the preparation clears the progress, the start runs the script.
  CalcEngineAccess Engine() {
    CalcEngineAccess e = CalcEngineAccess::Default();
    e.prepare = [](int) {
      core::ClearCalcProgress();
      return true;
    };
    e.start = [this](const calc::CalcThread& thread) {
      started.emplace_back(thread.name);
      core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
      return calc::StartCalcWorker([this](std::stop_token stop) {
        std::unique_lock lock(mutex_);
        if (!released_cv_.wait(lock, stop, [this] { return released_; })) return;  // stopped
        if (body) body();
        core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
      });
    };
    return e;
  }
  // Lets the worker finish and joins it.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_cv_.notify_all();
    calc::WaitCalcWorker();
  }
  // The next worker waits again.
  void Rearm() {
    std::lock_guard lock(mutex_);
    released_ = false;
    started.clear();
  }

  std::vector<std::string> started;  // the names of the workers started
  std::function<void()> body;        // what the worker does once released

 private:
  std::mutex mutex_;
  std::condition_variable_any released_cv_;
  bool released_ = false;
};

}  // namespace app::testing
