#include "platform/thread/thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace platform::thread {
namespace {

// One call carried to the UI thread by InvokeOnUi. It may be reached twice: through the
// dispatcher (or the built-in queue) and through a Join() pumping on the UI thread; the
// first to claim it runs it.
struct Invocation {
  Task task;
  std::atomic<bool> claimed{false};
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  std::exception_ptr error;

  void Run() {
    if (claimed.exchange(true, std::memory_order_acq_rel)) return;
    std::exception_ptr caught;
    try {
      task();
    } catch (...) {
      caught = std::current_exception();
    }
    {
      std::lock_guard lock(mutex);
      error = std::move(caught);  // the caller alone holds it from here
      done = true;
    }
    cv.notify_all();
  }
};

// Everything the UI thread waits on in Join() is guarded by this one mutex, so that a
// post or a worker's end can never slip between the check and the wait.
std::mutex g_mutex;
std::condition_variable g_wake;
std::deque<Task> g_queue;
std::deque<std::shared_ptr<Invocation>> g_invocations;  // waiting callers, for Join()
std::function<void(Task)> g_dispatcher;
std::atomic<std::thread::id> g_ui_thread{};

void RunWaitingInvocations() {
  for (;;) {
    std::shared_ptr<Invocation> next;
    {
      std::lock_guard lock(g_mutex);
      if (g_invocations.empty()) return;
      next = std::move(g_invocations.front());
      g_invocations.pop_front();
    }
    next->Run();
  }
}

}  // namespace

void SetUiThread() { g_ui_thread.store(std::this_thread::get_id(), std::memory_order_release); }

bool IsUiThread() { return g_ui_thread.load(std::memory_order_acquire) == std::this_thread::get_id(); }

void SetUiDispatcher(std::function<void(Task)> post) {
  std::lock_guard lock(g_mutex);
  g_dispatcher = std::move(post);
}

void PostToUi(Task task) {
  if (!task) return;
  std::function<void(Task)> dispatcher;
  {
    std::lock_guard lock(g_mutex);
    if (!g_dispatcher) {
      g_queue.push_back(std::move(task));
      g_wake.notify_all();
      return;
    }
    dispatcher = g_dispatcher;
  }
  // Outside the lock: a dispatcher may run the task at once or post more.
  dispatcher(std::move(task));
}

void InvokeOnUi(Task task) {
  if (!task) return;
  // Without a declared UI thread (a tool with no user interface) there is nothing to
  // protect and nobody to pump: run in the caller.
  if (IsUiThread() || g_ui_thread.load(std::memory_order_acquire) == std::thread::id{}) {
    task();
    return;
  }
  auto call = std::make_shared<Invocation>();
  call->task = std::move(task);
  {
    std::lock_guard lock(g_mutex);
    g_invocations.push_back(call);
    g_wake.notify_all();
  }
  PostToUi([call] { call->Run(); });
  std::exception_ptr error;
  {
    std::unique_lock lock(call->mutex);
    call->cv.wait(lock, [&] { return call->done; });
    error = std::exchange(call->error, nullptr);
  }
  {
    std::lock_guard lock(g_mutex);
    std::erase(g_invocations, call);
  }
  if (error) std::rethrow_exception(error);
}

std::size_t PumpUiQueue() {
  if (!IsUiThread()) return 0;
  std::size_t ran = 0;
  for (;;) {
    Task next;
    {
      std::lock_guard lock(g_mutex);
      if (g_queue.empty()) break;
      next = std::move(g_queue.front());
      g_queue.pop_front();
    }
    next();
    ++ran;
  }
  return ran;
}

struct Worker::State {
  std::jthread thread;
  std::atomic<bool> done{false};  // stored under g_mutex, so Join() on the UI thread wakes for it
};

Worker::Worker(std::function<void(std::stop_token)> body) : state_(std::make_shared<State>()) {
  state_->thread = std::jthread([state = state_, body = std::move(body)](std::stop_token stop) {
    struct MarkDone {
      State& state;
      ~MarkDone() {
        {
          std::lock_guard lock(g_mutex);
          state.done.store(true, std::memory_order_release);
        }
        g_wake.notify_all();
      }
    } mark{*state};
    if (body) body(stop);
  });
}

Worker::Worker(Worker&&) noexcept = default;

Worker& Worker::operator=(Worker&& other) noexcept {
  if (this != &other) {
    if (state_) {
      state_->thread.request_stop();
      Join();
    }
    state_ = std::move(other.state_);
  }
  return *this;
}

Worker::~Worker() {
  if (!state_) return;
  state_->thread.request_stop();
  // A body that destroys its own Worker cannot join itself; its thread ends on its own.
  if (state_->thread.get_id() == std::this_thread::get_id()) {
    state_->thread.detach();
    return;
  }
  Join();
}

void Worker::RequestStop() {
  if (state_) state_->thread.request_stop();
}

bool Worker::StopRequested() const { return state_ && state_->thread.get_stop_token().stop_requested(); }

bool Worker::Joinable() const { return state_ && state_->thread.joinable(); }

void Worker::Join() {
  if (!Joinable()) return;
  if (state_->thread.get_id() == std::this_thread::get_id()) return;
  if (IsUiThread()) {
    for (;;) {
      PumpUiQueue();
      RunWaitingInvocations();
      std::unique_lock lock(g_mutex);
      g_wake.wait(lock, [&] { return state_->done.load() || !g_queue.empty() || !g_invocations.empty(); });
      if (state_->done.load()) break;
    }
  }
  state_->thread.join();
}

bool Worker::Running() const { return state_ && !state_->done.load(std::memory_order_acquire); }

void SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {

// The CPUs this thread may run on: a taskset or a container's CPU set leaves fewer than the
// machine has, and threads beyond them only queue for the same cores. 0 when unknown.
int AllowedCpus() {
#ifdef __linux__
  const int machine = std::max(static_cast<int>(std::thread::hardware_concurrency()), CPU_SETSIZE);
  cpu_set_t* set = CPU_ALLOC(machine);
  if (set == nullptr) return 0;
  const std::size_t size = CPU_ALLOC_SIZE(machine);
  CPU_ZERO_S(size, set);
  const int n = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
  CPU_FREE(set);
  return n;
#else
  return 0;
#endif
}

}  // namespace

int MachineThreads() {
  int n = AllowedCpus();
  if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
  if (const char* cap = std::getenv("ORBANTH_MAX_THREADS"); cap != nullptr) {
    const int limit = std::atoi(cap);
    if (limit > 0 && (n <= 0 || limit < n)) n = limit;
  }
  return n > 0 ? n : 1;
}

std::uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace platform::thread
