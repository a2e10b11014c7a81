#include "calc/formulation_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/data/tables/amount_search_tables.h"

namespace calc {
namespace {

void ExpectEveryIndexOnce(FormulationPool& pool, std::size_t n, const char* what) {
  std::vector<std::atomic<int>> runs(n);
  pool.ForEach(n, [&](std::size_t i) { runs[i].fetch_add(1); });
  for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i].load(), 1) << what << ", n " << n << ", " << i;
}

// Every index runs exactly once per call, on any thread count, and calls follow each other.
TEST(FormulationPoolTest, RunsEveryIndexOnceForEveryThreadCount) {
  for (int threads : {1, 2, 4, 0}) {
    FormulationPool pool(threads);
    EXPECT_GE(pool.Threads(), 1);
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{500}})
      ExpectEveryIndexOnce(pool, n, threads == 0 ? "machine" : "given");
  }
  EXPECT_EQ(FormulationPool(1).Threads(), 1);
  EXPECT_EQ(FormulationPool(3).Threads(), 3);
}

// Pools that live at the same time, one made inside another's task, each get helpers of
// their own while the process's crew is lent; the crew serves again once they are gone.
TEST(FormulationPoolTest, PoolsAliveTogetherAndNestedEachRunTheirWork) {
  FormulationPool outer(0), second(3);
  ExpectEveryIndexOnce(second, 300, "second");
  std::atomic<int> inner_runs{0};
  outer.ForEach(4, [&](std::size_t) {
    FormulationPool inner(2);
    inner.ForEach(50, [&](std::size_t) { inner_runs.fetch_add(1); });
  });
  EXPECT_EQ(inner_runs.load(), 200);
  ExpectEveryIndexOnce(outer, 300, "outer after the nested pools");
}

// A pool with fewer threads than the crew it borrows lets no more threads take part.
TEST(FormulationPoolTest, BorrowedCrewRunsOnNoMoreThreadsThanThePoolHas) {
  { FormulationPool machine(0); }  // the crew now exists at the machine's size
  FormulationPool pool(2);
  std::mutex mutex;
  std::set<std::thread::id> seen;
  pool.ForEach(2000, [&](std::size_t i) {
    volatile double x = 0.0;
    for (std::size_t k = 0; k < 2000 + i % 7; ++k) x = x + 1.0;
    std::lock_guard lock(mutex);
    seen.insert(std::this_thread::get_id());
  });
  EXPECT_LE(static_cast<int>(seen.size()), 2);
}

// Only the calculation's own thread writes the live prediction: the helpers' searches run
// beside it without writing the one table the panel reads. The caller's tasks wait until a
// helper has run one, so that helpers always take part.
TEST(FormulationPoolTest, OnlyTheCallersThreadWritesTheLivePrediction) {
  core::AngleSpectra prediction{};
  const double delta_e[10] = {0.5};
  prediction[0][0] = 0.25;
  core::WriteLivePrediction(prediction, delta_e, 1, 1);
  EXPECT_FLOAT_EQ(core::LivePrediction.Spectra[0][0].load(), 0.25F);
  core::SetThreadWritesLivePrediction(false);
  prediction[0][0] = 0.75;
  core::WriteLivePrediction(prediction, delta_e, 1, 1);
  EXPECT_FLOAT_EQ(core::LivePrediction.Spectra[0][0].load(), 0.25F) << "written while turned off";
  core::SetThreadWritesLivePrediction(true);

  FormulationPool pool(4);
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable helper_ran;
  int helper_tasks = 0, caller_tasks = 0, wrong = 0;
  pool.ForEach(16, [&](std::size_t) {
    const bool on_caller = std::this_thread::get_id() == caller;
    std::unique_lock lock(mutex);
    if (core::ThreadWritesLivePrediction() != on_caller) ++wrong;
    if (on_caller) {
      ++caller_tasks;
      helper_ran.wait(lock, [&] { return helper_tasks > 0; });
    } else {
      ++helper_tasks;
      helper_ran.notify_all();
    }
  });
  EXPECT_GT(helper_tasks, 0);
  EXPECT_EQ(wrong, 0) << caller_tasks << " tasks on the caller's thread, " << helper_tasks << " on helpers";
  EXPECT_TRUE(core::ThreadWritesLivePrediction());
}

}  // namespace
}  // namespace calc
