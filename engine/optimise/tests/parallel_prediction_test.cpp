// Predictions made on several threads at once equal the one-thread prediction: the
// formulation's pool relies on it. The two-coat prediction still shares some state between
// threads (the curves differ from run to run), so the pool stays on one thread and this
// check is off until that state is found.

#include <thread>
#include <vector>

#include "engine/optimise/tests/recovery_fixture.h"

namespace engine::optimise_testing {
namespace {

using ParallelPredictionTest = RecoveryTest;

TEST_F(ParallelPredictionTest, DISABLED_ThreadsPredictBitForBitWhatOneThreadPredicts) {
  core::WorkTable[0].CoatType = 0;
  Formula f;
  f.Add(0, kTint1, 3.0).Add(0, kTint2, 2.0).Add(0, kBlack, 0.5).Add(1, 1, 4.0);
  core::AngleSpectra substrate{};
  core::AngleSpectra expected{};
  SimulateFormulaReflectance(f.View(), expected, substrate);
  constexpr int kThreads = 4, kRounds = 40;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        core::AngleSpectra got{};
        SimulateFormulaReflectance(f.View(), got, substrate);
        if (got != expected) ++mismatches[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace engine::optimise_testing
