#include "calc/formulation_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "core/data/tables/amount_search_tables.h"
#include "platform/thread/thread.h"

namespace calc {

// Helper threads waiting for a generation of work; the first `active` of them take part.
//
// Indexes are taken without the lock, and the caller waits only for indexes that are taken
// and still running: on a busy machine a helper that is woken late, or preempted while it
// holds the lock, then costs the caller nothing.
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
    std::uint32_t generation;
    {
      std::lock_guard lock(mutex_);
      task_ = &task;
      count_ = n;
      active_ = active;
      generation = ++generation_;
      done_.store(0, std::memory_order_relaxed);
      next_.store(Pack(generation, 0), std::memory_order_release);
    }
    wake_.notify_all();
    std::size_t done = Finished(RunShare(generation, n, task));
    while (done < n) {
      done_.wait(done, std::memory_order_acquire);
      done = done_.load(std::memory_order_acquire);
    }
  }

 private:
  // The generation in the high half, so that a helper still holding an older generation's
  // task can take no index of a newer one.
  static std::uint64_t Pack(std::uint32_t generation, std::size_t index) {
    return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint64_t>(index);
  }

  bool Take(std::uint32_t generation, std::size_t n, std::size_t& index) {
    std::uint64_t word = next_.load(std::memory_order_acquire);
    for (;;) {
      if (static_cast<std::uint32_t>(word >> 32) != generation) return false;
      const std::size_t i = static_cast<std::size_t>(word & 0xFFFFFFFFu);
      if (i >= n) return false;
      if (next_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
        index = i;
        return true;
      }
    }
  }

  // Runs indexes until none is left; returns how many this thread ran.
  std::size_t RunShare(std::uint32_t generation, std::size_t n, const std::function<void(std::size_t)>& task) {
    std::size_t ran = 0, i = 0;
    while (Take(generation, n, i)) {
      task(i);
      ++ran;
    }
    return ran;
  }

  // Counts the caller's own finished indexes; the helper that finishes the last wakes it.
  std::size_t Finished(std::size_t ran) { return done_.fetch_add(ran, std::memory_order_acq_rel) + ran; }

  void HelperLoop(int index) {
    core::SetThreadWritesLivePrediction(false);  // the caller's thread shows its search
    std::uint32_t seen = 0;
    for (;;) {
      const std::function<void(std::size_t)>* task = nullptr;
      std::size_t n = 0;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        if (index >= active_) continue;
        task = task_;
        n = count_;
      }
      const std::size_t ran = RunShare(seen, n, *task);
      if (ran > 0 && done_.fetch_add(ran, std::memory_order_acq_rel) + ran == n) done_.notify_all();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::uint64_t> next_{0};
  std::atomic<std::size_t> done_{0};
  int active_ = 0;
  std::uint32_t generation_ = 0;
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
  // An index must fit beside the generation in the word the threads take indexes from.
  if (helpers_ == 0 || n == 1 || n > 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < n; ++i) task(i);
    return;
  }
  crew_->ForEach(n, task, helpers_);
}

}  // namespace calc
