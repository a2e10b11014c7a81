// Predictions and optimisations run on several threads at once give bit for bit what one
// thread gives: the formulation's pool relies on it.

#include <thread>
#include <vector>

#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/tests/recovery_fixture.h"

namespace engine::optimise_testing {
namespace {

using ParallelPredictionTest = RecoveryTest;

// Runs `body` on four threads forty times each and counts the runs whose result differs
// from `expected`.
template <typename Result, typename Body>
int MismatchesOnFourThreads(const Result& expected, Body body) {
  constexpr int kThreads = 4, kRounds = 40;
  // Each thread adds only to its own element, so the counts need no lock or atomic.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop goes on changing it while the threads run;
    // the rest is captured by reference and outlives them, since they are joined below.
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        // All four threads call the same `body` object, so it must not write to anything it
        // captured. The comparison is exact, with no tolerance.
        if (body() != expected) ++mismatches[t];
      }
    });
  }
  // The counts may be read only after the joins, and destroying a thread that is still joinable
  // would end the program.
  for (auto& th : threads) th.join();
  int total = 0;
  for (int m : mismatches) total += m;
  return total;
}

TEST_F(ParallelPredictionTest, EveryGroupedModelPredictsOnThreadsWhatItPredictsAlone) {
  Formula f;
  f.Add(0, kTint1, 3.0).Add(0, kTint2, 2.0).Add(0, kBlack, 0.5).Add(1, 1, 4.0).Add(3, kFlop1, 1.0);
  const core::AngleSpectra substrate{};
  for (int coat : {0, 3, 4, 5, 6, 7}) {
    // Written only while no prediction thread runs: the helper has joined the previous coat type's
    // threads before the loop gets here.
    core::WorkTable[0].CoatType = coat;
    core::AngleSpectra expected{};
    SimulateFormulaReflectance(f.View(), expected, substrate);
    EXPECT_EQ(MismatchesOnFourThreads(expected,
                                      [&] {
                                        core::AngleSpectra got{};
                                        SimulateFormulaReflectance(f.View(), got, substrate);
                                        return got;
                                      }),
              0)
        << "coat type " << coat;
  }
}

TEST_F(ParallelPredictionTest, OptimisationsOnThreadsEndWhereOneThreadEnds) {
  core::WorkTable[0].CoatType = 0;
  Formula known;
  known.Add(0, kTint1, 3.0).Add(0, kTint2, 2.0).Add(1, 1, 4.0);
  SimulateFormulaReflectance(known.View(), core::WorkTable[0].TargetSpectra, core::WorkTable[0].SubstrateSpectra);
  // The search writes its amounts in place, so each call builds its own start formula.
  auto optimise = [] {
    Formula start;
    start.Add(0, kTint1, 2.0).Add(0, kTint2, 3.0).Add(1, 1, 3.0);
    OptimizeFormula(0, 100.0, start.ids[0], start.amounts[0], start.counts[0], start.ids[1], start.amounts[1],
                    start.counts[1], start.ids[2], start.amounts[2], start.counts[2], start.ids[3], start.amounts[3],
                    start.counts[3], 2);
    // Copies 4 * 6 = 24 consecutive doubles, so amounts beyond the three added entries are
    // compared too.
    return std::vector<double>(&start.amounts[0][0], &start.amounts[0][0] + 4 * 6);
  };
  const std::vector<double> expected = optimise();
  EXPECT_EQ(MismatchesOnFourThreads(expected, optimise), 0);
}

// The count over every thread takes the predictions of threads that ended with those of the
// threads still running.
TEST_F(ParallelPredictionTest, TheCountOverEveryThreadTakesEachThreadsPredictions) {
  core::WorkTable[0].CoatType = 0;
  Formula f;
  f.Add(0, kTint1, 3.0).Add(1, 1, 4.0);
  const SearchTarget target = PrepareSearchTarget(0);
  auto score = [&](int times) {
    for (int i = 0; i < times; ++i) {
      AmountScore out;
      ScoreAmounts(f.View(), target, AppearanceWeights{}, kScoreAll, &out);
    }
  };
  // The count may already hold earlier predictions, so the test checks the growth from here.
  const std::int64_t before = ScorePredictionCountAllThreads();
  std::vector<std::thread> threads;
  // The threads score 1, 2 and 3 times. With the 4 below that makes 10, and losing the second
  // thread's share, for example, would give 8.
  for (int t = 0; t < 3; ++t) threads.emplace_back([&, t] { score(t + 1); });
  for (auto& th : threads) th.join();
  score(4);
  EXPECT_EQ(ScorePredictionCountAllThreads() - before, 1 + 2 + 3 + 4);
}

}  // namespace
}  // namespace engine::optimise_testing
