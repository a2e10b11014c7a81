/*
 * Exercises the hand-over of work from worker threads to the UI thread, the life of a Worker, the
 * tick counter and the thread count. The UI thread, dispatcher and queue are process-wide, so the
 * tests that post or invoke share a fixture that resets them. In those tests the test thread plays
 * the UI thread, and tasks run when it pumps, joins a Worker or calls a captured task. The
 * thread-count tests change an environment variable and restore it at the end.
 */
#include "platform/thread/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace platform::thread {
namespace {

// Makes the test thread the UI thread and starts and ends each test with the built-in queue empty.
// The dispatcher is removed before the pump, so anything a drained task posts lands in the queue
// and is run by that same pump.
class UiThread : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUiThread();
    SetUiDispatcher({});
    PumpUiQueue();
  }
  void TearDown() override {
    SetUiDispatcher({});
    PumpUiQueue();
  }
};

TEST_F(UiThread, InvokeOnUiRunsOnTheUiThreadAndWaitsForIt) {
  const auto ui_id = std::this_thread::get_id();
  std::thread::id ran_on;
  bool ran = false;
  bool saw_ran_after_return = false;
  Worker worker([&](std::stop_token) {
    InvokeOnUi([&] {
      ran_on = std::this_thread::get_id();
      SleepMs(20);  // a caller that did not wait would read `ran` too early
      ran = true;
    });
    saw_ran_after_return = ran;
  });
  EXPECT_TRUE(worker.Joinable());
  // Joining through a plain std::thread would deadlock here: the worker waits for its call while
  // this thread waits for the worker. The join also makes the variables the worker wrote readable
  // below.
  worker.Join();  // pumps the queue: the worker's call is served here
  EXPECT_FALSE(worker.Running());
  EXPECT_EQ(ran_on, ui_id);
  EXPECT_TRUE(saw_ran_after_return);
}

TEST_F(UiThread, InvokeOnUiOnTheUiThreadRunsAtOnce) {
  int calls = 0;
  InvokeOnUi([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // The direct call bypasses the queue, so nothing is left to pump.
  EXPECT_EQ(PumpUiQueue(), 0u);
}

TEST_F(UiThread, InvokeOnUiCarriesTheTasksExceptionBack) {
  std::string caught;
  Worker worker([&](std::stop_token) {
    try {
      // The exception is caught on the UI thread, stored with the call and rethrown from
      // InvokeOnUi in the worker, where the handler below sees it.
      InvokeOnUi([] { throw std::runtime_error("no device"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  });
  worker.Join();
  EXPECT_EQ(caught, "no device");
}

// The UI layer's event loop does not spin while the UI thread sits in Join(): the call
// must still be served, or a worker asking a question would hang the program.
TEST_F(UiThread, JoinServesAWaitingWorkerEvenWhenTheDispatcherNeverRuns) {
  std::vector<Task> swallowed;
  std::mutex swallowed_mutex;
  // This dispatcher keeps the tasks without running them. It is called on the posting thread, here
  // the worker, hence the mutex.
  SetUiDispatcher([&](Task t) {
    std::lock_guard lock(swallowed_mutex);
    swallowed.push_back(std::move(t));
  });
  std::atomic<int> answers{0};
  std::thread::id ran_on;
  Worker worker([&](std::stop_token) {
    // InvokeOnUi blocks until its call has run, so the three calls go one after another and each
    // needs Join() to wake again.
    for (int i = 0; i < 3; ++i) {
      InvokeOnUi([&] {
        ran_on = std::this_thread::get_id();
        ++answers;
      });
    }
  });
  worker.Join();
  EXPECT_EQ(answers.load(), 3);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  // The dispatcher's copies arrive late (the event loop resumes): they must not run twice.
  std::lock_guard lock(swallowed_mutex);
  ASSERT_EQ(swallowed.size(), 3u);
  // Each late copy shares its Invocation with the call Join() already ran; the claimed flag is
  // set, so it returns without touching the task.
  for (Task& t : swallowed) t();
  EXPECT_EQ(answers.load(), 3);
}

TEST_F(UiThread, PostToUiQueuesInOrderUntilTheUiThreadPumps) {
  std::vector<int> order;
  // A plain thread: Worker::Join() would pump the queue itself.
  std::thread poster([&] {
    PostToUi([&] { order.push_back(1); });
    PostToUi([&] {
      order.push_back(2);
      PostToUi([&] { order.push_back(3); });  // posted while pumping: same pump
    });
    // Called from the poster with two tasks waiting, the pump returns 0 and leaves them queued.
    EXPECT_EQ(PumpUiQueue(), 0u) << "only the UI thread drains the queue";
  });
  poster.join();
  EXPECT_TRUE(order.empty()) << "posting never runs the task in the poster";
  // The pump goes on until the queue is empty: tasks 1 and 2 were waiting, and 2 adds 3 during the
  // run, which makes three.
  EXPECT_EQ(PumpUiQueue(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(PumpUiQueue(), 0u);
}

TEST_F(UiThread, DispatcherReceivesPostsAndEmptyOneRestoresTheQueue) {
  std::vector<Task> posted;
  SetUiDispatcher([&](Task t) { posted.push_back(std::move(t)); });
  int ran = 0;
  PostToUi([&] { ++ran; });
  ASSERT_EQ(posted.size(), 1u);
  // With a dispatcher set, posts go to it alone, so the built-in queue stays empty and the task
  // runs only when called by hand.
  EXPECT_EQ(PumpUiQueue(), 0u);
  posted[0]();
  EXPECT_EQ(ran, 1);
  SetUiDispatcher({});
  PostToUi([&] { ++ran; });
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(PumpUiQueue(), 1u);
  EXPECT_EQ(ran, 2);
}

TEST(Worker, BodySeesTheStopRequest) {
  std::atomic<bool> started{false};
  std::atomic<int> loops{0};
  Worker worker([&](std::stop_token stop) {
    started = true;
    while (!stop.stop_requested()) {
      ++loops;
      SleepMs(1);
    }
  });
  while (!started) SleepMs(1);
  // The body can't have returned yet, because it loops until a stop is requested and none has
  // been.
  EXPECT_TRUE(worker.Running());
  EXPECT_FALSE(worker.StopRequested());
  worker.RequestStop();
  EXPECT_TRUE(worker.StopRequested());
  worker.Join();
  EXPECT_FALSE(worker.Running());
  // Join() has joined the underlying thread, so a further Join() would return at once.
  EXPECT_FALSE(worker.Joinable());
  EXPECT_GE(loops.load(), 1);
}

TEST(Worker, DestructionStopsAndJoinsAndMoveKeepsTheThread) {
  // Declared outside the block so that it outlives both workers and can be read once they are
  // destroyed.
  std::atomic<bool> returned{false};
  {
    Worker outer;
    EXPECT_FALSE(outer.Joinable());
    EXPECT_FALSE(outer.Running());
    Worker inner([&](std::stop_token stop) {
      while (!stop.stop_requested()) SleepMs(1);
      returned = true;
    });
    // The thread's state moves to `outer`, which held none and so has nothing to stop first.
    // `inner` is destroyed first at the end of the block and, being empty, does nothing; `outer`
    // then stops and joins the body.
    outer = std::move(inner);
    EXPECT_TRUE(outer.Joinable());
  }
  EXPECT_TRUE(returned.load()) << "the destructor must request a stop and wait for the body";
}

TEST(TickCount, AdvancesAcrossASleep) {
  const std::uint32_t start = TickCount();
  SleepMs(30);
  // If the counter goes from 4294967290 round to 30, the 32-bit difference is still 36.
  const std::uint32_t elapsed = TickCount() - start;  // unsigned difference survives the wrap
  EXPECT_GE(elapsed, 30u);
  // The wide upper limit leaves room for a loaded machine yet would catch a counter in
  // microseconds.
  EXPECT_LT(elapsed, 10000u);
}

TEST(MachineThreads, TheRunsCapIsHonouredAndANonsenseCapIgnored) {
  const char* saved = std::getenv("ORBANTH_MAX_THREADS");
  // Copied because the pointer from getenv may not survive the setenv and unsetenv calls below.
  const std::string kept = saved ? saved : "";
  ::unsetenv("ORBANTH_MAX_THREADS");
  // Taken with the cap unset, this is the value that an ignored cap must give back.
  const int machine = MachineThreads();
  EXPECT_GE(machine, 1);
  struct Case {
    const char* cap;
    int expected;
  };
  for (const Case& c :
       {Case{"1", 1}, Case{"100000", machine}, Case{"0", machine}, Case{"-3", machine}, Case{"many", machine}}) {
    ::setenv("ORBANTH_MAX_THREADS", c.cap, 1);
    // "100000" is expected to exceed the machine's count, and "many" reads as 0 through atoi; only
    // a positive cap below the count takes effect.
    EXPECT_EQ(MachineThreads(), c.expected) << c.cap;
  }
  if (saved)
    ::setenv("ORBANTH_MAX_THREADS", kept.c_str(), 1);
  else
    ::unsetenv("ORBANTH_MAX_THREADS");
}

#ifdef __linux__
// A thread narrowed to some of the allowed CPUs counts those, not the machine's, and the cap
// still applies below them.
TEST(MachineThreads, CountsTheCpusTheThreadMayRunOn) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  // Holds the CPU numbers themselves, since the allowed set may have gaps and need not start at 0.
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  ASSERT_FALSE(cpus.empty());
  const char* saved = std::getenv("ORBANTH_MAX_THREADS");
  const std::string kept = saved ? saved : "";
  struct Case {
    int cpus;
    const char* cap;
    int expected;
  };
  std::vector<Case> cases = {{1, nullptr, 1}, {static_cast<int>(cpus.size()), nullptr, static_cast<int>(cpus.size())}};
  // Three allowed CPUs are needed to tell the two limits apart: 3 CPUs with cap 2 give 2 through
  // the cap, 2 CPUs with cap 3 give 2 through the affinity.
  if (cpus.size() >= 3) cases.push_back({2, nullptr, 2}), cases.push_back({3, "2", 2}), cases.push_back({2, "3", 2});
  for (const Case& c : cases) {
    if (c.cap)
      ::setenv("ORBANTH_MAX_THREADS", c.cap, 1);
    else
      ::unsetenv("ORBANTH_MAX_THREADS");
    // Stays 0 if the affinity can't be set, which fails the check below, as MachineThreads returns
    // at least 1.
    int counted = 0;
    // On a thread of its own, so that this thread's affinity stays.
    std::thread narrowed([&] {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int i = 0; i < c.cpus; ++i) CPU_SET(cpus[i], &set);
      if (sched_setaffinity(0, sizeof set, &set) == 0) counted = MachineThreads();
    });
    narrowed.join();
    EXPECT_EQ(counted, c.expected) << c.cpus << " CPUs, cap " << (c.cap ? c.cap : "none");
  }
  if (saved)
    ::setenv("ORBANTH_MAX_THREADS", kept.c_str(), 1);
  else
    ::unsetenv("ORBANTH_MAX_THREADS");
}
#endif

}  // namespace
}  // namespace platform::thread
