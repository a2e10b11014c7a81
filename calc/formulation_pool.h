#pragma once
// A set of helper threads that run the independent evaluations of one formulation stage
// side by side. The caller's thread takes part; with one thread (or no helpers) the work
// runs inline, in index order. One pool serves one calculation at a time.
//
// The helpers outlive the pool: a pool borrows the process's helper crew when no other pool
// holds it (calculations run one after another, so starting the threads is paid once), and
// starts a crew of its own when it is held or too small. What a helper keeps per thread is
// kept by scopes that a task opens, never across tasks.

#include <cstddef>
#include <functional>
#include <memory>

namespace calc {

class FormulationPool {
 public:
  // `threads` counts the caller's thread: 0 sizes the pool to the machine, 1 runs inline.
  explicit FormulationPool(int threads);
  ~FormulationPool();
  FormulationPool(const FormulationPool&) = delete;
  FormulationPool& operator=(const FormulationPool&) = delete;

  int Threads() const { return helpers_ + 1; }

  // Calls task(i) once for every i below n and returns when all calls have returned. Calls
  // may run on any of the threads, in any order; `task` must not depend on that order.
  void ForEach(std::size_t n, const std::function<void(std::size_t)>& task);

  class Crew;

 private:
  int helpers_ = 0;
  Crew* crew_ = nullptr;  // the crew in use: the shared one or own_
  std::unique_ptr<Crew> own_;
  bool shared_ = false;  // crew_ is borrowed from the process
};

}  // namespace calc
