#include "calc/formulation_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/data/tables/amount_search_tables.h"
#include "platform/thread/thread.h"

namespace calc {

// Helper threads waiting for a generation of work; the first `active` of them take part.
class FormulationPool::Crew {
 public:
  explicit Crew(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { HelperLoop(i); });
  }
  ~Crew() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  int Size() const { return static_cast<int>(threads_.size()); }

  void ForEach(std::size_t n, const std::function<void(std::size_t)>& task, int active) {
    {
      std::lock_guard lock(mutex_);
      task_ = &task;
      count_ = n;
      next_ = 0;
      active_ = active;
      ++generation_;
    }
    wake_.notify_all();
    RunShare();
    std::unique_lock lock(mutex_);
    // Every index is taken; wait until the helpers that took one have finished it.
    finished_.wait(lock, [&] { return running_ == 0; });
    task_ = nullptr;
  }

 private:
  // Takes indexes until none is left; the lock is held only to take one.
  void RunShare() {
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

  void HelperLoop(int index) {
    core::SetThreadWritesLivePrediction(false);  // the caller's thread shows its search
    unsigned seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        if (index >= active_ || next_ >= count_) continue;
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

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0, next_ = 0;
  int running_ = 0, active_ = 0;
  unsigned generation_ = 0;
  bool quit_ = false;
};

namespace {

// The process's crew, started on first use with the machine's helpers and never stopped
// (its threads wait on their condition until the process ends).
struct SharedCrew {
  std::mutex mutex;
  FormulationPool::Crew* crew = nullptr;
  bool lent = false;
};
SharedCrew& Shared() {
  static SharedCrew* shared = new SharedCrew;
  return *shared;
}

}  // namespace

FormulationPool::FormulationPool(int threads) {
  int n = threads > 0 ? threads : platform::thread::MachineThreads();
  if (n < 1) n = 1;
  helpers_ = n - 1;
  if (helpers_ == 0) return;
  SharedCrew& s = Shared();
  {
    std::lock_guard lock(s.mutex);
    if (!s.lent) {
      if (s.crew == nullptr) s.crew = new Crew(std::max(platform::thread::MachineThreads() - 1, 0));
      if (s.crew->Size() >= helpers_) {
        s.lent = true;
        shared_ = true;
        crew_ = s.crew;
        return;
      }
    }
  }
  own_ = std::make_unique<Crew>(helpers_);
  crew_ = own_.get();
}

FormulationPool::~FormulationPool() {
  if (!shared_) return;
  SharedCrew& s = Shared();
  std::lock_guard lock(s.mutex);
  s.lent = false;
}

void FormulationPool::ForEach(std::size_t n, const std::function<void(std::size_t)>& task) {
  if (n == 0) return;
  if (helpers_ == 0 || n == 1) {
    for (std::size_t i = 0; i < n; ++i) task(i);
    return;
  }
  crew_->ForEach(n, task, helpers_);
}

}  // namespace calc
