// The random-restart search.

#include "engine/optimise/random_restart_search.h"

#include <gtest/gtest.h>

#include "engine/optimise/tests/recovery_fixture.h"

namespace engine::optimise_testing {
namespace {

// Runs the random-restart search on work 0 against a target simulated from a known formula, so the
// right answer is known beforehand. Each test makes the target, sets the formula total, builds a
// start and calls Restart, which changes that formula in place. A run with 0 passes shows how the
// start is prepared; runs with passes check the early end, the live prediction, repeatability and
// the score.
Formula KnownTwoCoat() {
  Formula f;
  f.Add(0, kTint1, 3.0).Add(0, kTint2, 1.5).Add(1, 0, 8.0);
  return f;
}

void Restart(Formula& f, int passes, unsigned seed = 7) {
  // Args() holds pointers into f, so the amounts found land in the caller's formula.
  FormulaArgs a = f.Args();
  RandomRestartSearchSeeded(seed, 0, passes, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1],
                            a.ids[2], a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3]);
}

using RandomRestartTest = RecoveryTest;

TEST_F(RandomRestartTest, NoPassReturnsTheRaisedStartRescaledToTheFormulaTotal) {
  MakeTarget(KnownTwoCoat(), 0);
  core::FormulaTotal(core::WorkTable[0]) = 0.0;  // read as 100
  Formula f;
  f.Add(0, kTint1, 30.0).Add(0, kTint2, 0.0).Add(1, 0, 20.0);
  Restart(f, 0);
  // 0 is raised to 0.001 first, then all scale to 100.
  const double s = 100.0 / 50.001;
  EXPECT_DOUBLE_EQ(f.amounts[0][0], 30.0 * s);
  EXPECT_DOUBLE_EQ(f.amounts[0][1], 0.001 * s);
  EXPECT_DOUBLE_EQ(f.amounts[1][0], 20.0 * s);
}

TEST_F(RandomRestartTest, AContentsRatioOf50CountsTwiceInTheAsIsTotal) {
  MakeTarget(KnownTwoCoat(), 0);
  core::FormulaTotal(core::WorkTable[0]) = 60.0;
  // At a ratio of 50 the 10 counts as 20, so the total is already 60 and the scale is 1. Counted
  // plainly, 10 + 40 = 50 would scale the amounts to 12 and 48.
  core::ContentsRatioTable[0][kTint1] = 50.0;
  Formula f;
  f.Add(0, kTint1, 10.0).Add(1, 0, 40.0);  // as-is total 20 + 40
  Restart(f, 0);
  EXPECT_DOUBLE_EQ(f.amounts[0][0], 10.0);
  EXPECT_DOUBLE_EQ(f.amounts[1][0], 40.0);
}

TEST_F(RandomRestartTest, AGoodStartEndsAfterTheFirstPass) {
  MakeTarget(KnownTwoCoat(), 0);
  core::FormulaTotal(core::WorkTable[0]) = KnownTwoCoat().Total();
  // The known amounts sum to 12.5 and the doubled start to 25, so rescaling alone restores the
  // match.
  Formula f = KnownTwoCoat();
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < f.counts[c]; ++k) f.amounts[c][k] *= 2.0;  // the same formula at twice the total
  Restart(f, 50);
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < f.counts[c]; ++k) EXPECT_NEAR(f.amounts[c][k], KnownTwoCoat().amounts[c][k], 1e-12);
}

TEST_F(RandomRestartTest, APassShowsThePredictionItScores) {
  MakeTarget(KnownTwoCoat(), 0);
  core::FormulaTotal(core::WorkTable[0]) = KnownTwoCoat().Total();
  // No reflectance or colour difference is -1, so a value the pass did not write fails below.
  for (int g = 0; g < 10; ++g) {
    for (auto& v : core::LivePrediction.Spectra[g]) v.store(-1.0f);
    core::LivePrediction.DeltaE[g].store(-1.0f);
  }
  Formula f = KnownTwoCoat();
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < f.counts[c]; ++k) f.amounts[c][k] *= 2.0;  // rescaled to the target's own formula
  Restart(f, 1);
  const core::WorkRecord& w = core::WorkTable[0];
  for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
    for (int b = 0; b < 31; b += 10)
      EXPECT_NEAR(core::LivePrediction.Spectra[g][b].load(), w.TargetSpectra[g][b], 1e-5);
    EXPECT_NEAR(core::LivePrediction.DeltaE[g].load(), 0.0f, 1e-4) << g;
  }
}

TEST_F(RandomRestartTest, DrawsRepeatWithTheSeedAndNeverLoseTheBest) {
  MakeTarget(KnownTwoCoat(), 0);
  core::FormulaTotal(core::WorkTable[0]) = KnownTwoCoat().Total();
  Formula start;
  start.Add(0, kTint1, 1.0).Add(0, kTint2, 4.0).Add(1, 0, 7.5);
  Formula rescaled = start;
  // Zero passes give the prepared start, the baseline for the score.
  Restart(rescaled, 0);
  Formula a = start, b = start;
  Restart(a, 30, 11);
  Restart(b, 30, 11);
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < a.counts[c]; ++k) EXPECT_EQ(a.amounts[c][k], b.amounts[c][k]);
  // Equality is allowed: a run whose draws all score worse keeps the start.
  EXPECT_LE(ScoreOf(a), ScoreOf(rescaled));
  EXPECT_NEAR(a.Total(), KnownTwoCoat().Total(), 1e-9);
}

}  // namespace
}  // namespace engine::optimise_testing
