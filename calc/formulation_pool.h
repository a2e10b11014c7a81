#pragma once
// A fixed set of helper threads that run the independent evaluations of one formulation
// stage side by side. The caller's thread takes part; with one thread (or no helpers) the
// work runs inline, in index order. One pool serves one calculation at a time.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace calc {

class FormulationPool {
 public:
  // `threads` counts the caller's thread: 0 sizes the pool to the machine, 1 runs inline.
  explicit FormulationPool(int threads);
  ~FormulationPool();
  FormulationPool(const FormulationPool&) = delete;
  FormulationPool& operator=(const FormulationPool&) = delete;

  int Threads() const { return static_cast<int>(helpers_.size()) + 1; }

  // Calls task(i) once for every i below n and returns when all calls have returned. Calls
  // may run on any of the threads, in any order; `task` must not depend on that order.
  void ForEach(std::size_t n, const std::function<void(std::size_t)>& task);

 private:
  void HelperLoop();
  void RunShare();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0, next_ = 0, running_ = 0;
  unsigned generation_ = 0;
  bool quit_ = false;
};

}  // namespace calc
