#include "calc/formulation_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace calc
