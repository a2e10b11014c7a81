/*
 * Keeps one background thread for calculations, together with the text of the last refusal.
 * Starting, stopping and joining go through start_mutex; the running flag is set before the thread
 * is made and cleared once the body returns. The refusal text has a lock of its own, so
 * RefuseCalculation can be called while start_mutex is held, as the failed start does.
 */
#include "calc/calc_worker.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/data/state/calc_progress.h"
#include "platform/thread/thread.h"

namespace calc {

namespace {

std::mutex start_mutex;
std::atomic<bool> running{false};
platform::thread::Worker worker;

std::mutex reason_mutex;
std::string refusal;

}  // namespace

bool StartCalcWorker(std::function<void(std::stop_token)> body) {
  std::lock_guard lock(start_mutex);
  if (running.load()) return false;
  running.store(true);
  // Running before the thread exists, so a poller never reads the last run's 0.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning, std::memory_order_relaxed);
  ClearCalcRefusal();
  // The worker keeps the process's priority: an unprivileged process cannot raise a thread's.
  try {
    worker = platform::thread::Worker([body = std::move(body)](std::stop_token stop) {
      body(stop);
      running.store(false);
    });
  } catch (const std::system_error&) {
    running.store(false);
    RefuseCalculation("The calculation thread could not be started.");
    return false;
  }
  return true;
}

bool CalcWorkerRunning() { return running.load(); }

void StopCalcWorker() {
  std::lock_guard lock(start_mutex);
  worker.RequestStop();
}

void WaitCalcWorker() {
  std::lock_guard lock(start_mutex);
  worker.Join();
}

void RefuseCalculation(std::string reason) {
  {
    std::lock_guard lock(reason_mutex);
    refusal = std::move(reason);
  }
  // Written after the reason is in place, so a poller that sees the failed status finds the text
  // already stored.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcFailed, std::memory_order_release);
}

std::string CalcRefusalReason() {
  std::lock_guard lock(reason_mutex);
  return refusal;
}

void ClearCalcRefusal() {
  std::lock_guard lock(reason_mutex);
  refusal.clear();
}

}  // namespace calc
