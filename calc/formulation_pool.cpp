#include "calc/formulation_pool.h"

#include "platform/thread/thread.h"

namespace calc {

FormulationPool::FormulationPool(int threads) {
  int n = threads > 0 ? threads : platform::thread::MachineThreads();
  if (n < 1) n = 1;
  for (int i = 1; i < n; ++i) helpers_.emplace_back([this] { HelperLoop(); });
}

FormulationPool::~FormulationPool() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

// Takes indexes until none is left; the lock is held only to take one.
void FormulationPool::RunShare() {
  for (;;) {
    std::size_t i;
    {
      std::lock_guard lock(mutex_);
      if (next_ >= count_) return;
      i = next_++;
    }
    (*task_)(i);
  }
}

void FormulationPool::HelperLoop() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
      ++running_;
    }
    RunShare();
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    finished_.notify_all();
  }
}

void FormulationPool::ForEach(std::size_t n, const std::function<void(std::size_t)>& task) {
  if (n == 0) return;
  if (helpers_.empty() || n == 1) {
    for (std::size_t i = 0; i < n; ++i) task(i);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = n;
    next_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  RunShare();
  std::unique_lock lock(mutex_);
  // Every index is taken; wait until the helpers that took one have finished it.
  finished_.wait(lock, [&] { return running_ == 0; });
  task_ = nullptr;
}

}  // namespace calc
