#include "calc/formulation_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace calc {
namespace {

// Every index runs exactly once per call, on any thread count, and calls follow each other.
TEST(FormulationPoolTest, RunsEveryIndexOnceForEveryThreadCount) {
  for (int threads : {1, 2, 4, 0}) {
    FormulationPool pool(threads);
    EXPECT_GE(pool.Threads(), 1);
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{500}}) {
      std::vector<std::atomic<int>> runs(n);
      pool.ForEach(n, [&](std::size_t i) { runs[i].fetch_add(1); });
      for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i].load(), 1) << threads << " threads, n " << n << ", " << i;
    }
  }
  EXPECT_EQ(FormulationPool(1).Threads(), 1);
  EXPECT_EQ(FormulationPool(3).Threads(), 3);
}

}  // namespace
}  // namespace calc
