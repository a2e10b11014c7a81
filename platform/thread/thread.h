#pragma once
// Threads of the system: the user-interface thread, calls carried onto it, calculation
// workers, sleeps and the millisecond tick.
//
// Rules for sharing between a worker and the UI thread:
//  - A task posted with PostToUi / InvokeOnUi runs on the UI thread; everything the
//    poster wrote before posting is visible to the task (the queue hand-over is a
//    release/acquire pair), and InvokeOnUi's caller sees everything the task wrote.
//  - Words both threads read and write while a worker runs (status, stage, progress
//    counters) are std::atomic: the worker's last store is memory_order_release, the
//    poller loads with memory_order_acquire. A table the worker fills belongs to the
//    worker until that status says done, then to the reader.
//  - Join() (and Running() turning false) also orders everything the body wrote before
//    returning before whatever follows in the joining / polling thread.
//  - There is no forced termination: RequestStop() sets the stop token and the body
//    returns at its next check.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace platform::thread {

// The user-interface thread is the one that last called SetUiThread() (the program's
// main thread; tests call it in main or a fixture). Before any call, no thread is it.
void SetUiThread();
bool IsUiThread();

using Task = std::function<void()>;

// How calls reach the UI thread: the UI layer installs a dispatcher that posts a callable
// into its event loop. Until one is installed (or after an empty function is installed),
// PostToUi queues into a built-in queue that PumpUiQueue() drains on the UI thread.
void SetUiDispatcher(std::function<void(Task)> post);

// Never blocks; the task runs later on the UI thread.
void PostToUi(Task task);

// Runs the task on the UI thread and waits until it has run; on the UI thread itself it
// runs at once, and so it does when no UI thread was ever declared (a tool without a user
// interface). An exception thrown by the task is rethrown in the caller.
void InvokeOnUi(Task task);

// Runs the tasks queued in the built-in queue (UI thread only; elsewhere returns 0 and
// runs nothing). Tasks posted while pumping run in the same call. Returns how many ran.
std::size_t PumpUiQueue();

// A calculation thread: std::jthread with a stop token; requests a stop and joins on
// destruction.
class Worker {
 public:
  Worker() = default;
  explicit Worker(std::function<void(std::stop_token)> body);
  Worker(Worker&&) noexcept;
  Worker& operator=(Worker&&) noexcept;  // stops and joins the current thread first
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker();

  void RequestStop();
  bool StopRequested() const;
  bool Joinable() const;

  // Waits for the body to return (the destructor requests a stop, then joins). On the UI thread, keeps pumping the
  // built-in UI queue while waiting, so a worker blocked in InvokeOnUi (e.g. a message box) cannot deadlock the join.
  // Does nothing when not joinable or called from the worker itself.
  void Join();

  // The body has been started and has not returned yet.
  bool Running() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

void SleepMs(std::uint32_t ms);

// How many threads a parallel stage may use: the CPUs the calling thread may run on (its
// affinity, which a taskset or a container's CPU set narrows; the machine's hardware threads
// where that cannot be read), at most the number in ORBANTH_MAX_THREADS when that is set to
// a positive number (the test runs set it, since ctest runs many test programs side by
// side); at least 1.
int MachineThreads();

// Milliseconds since an arbitrary start, wrapping at 2^32 like GetTickCount (steady
// clock): compare ticks by unsigned difference, `TickCount() - start >= timeout`.
std::uint32_t TickCount();

}  // namespace platform::thread
