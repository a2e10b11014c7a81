// The solid search, the solid Newton step and the start-amount estimates.

#include "engine/optimise/solid_search.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/optimise/tests/recovery_fixture.h"

namespace engine::optimise_testing {
namespace {

// Tests the solid Newton step, the solid search, the entry that runs one after the other, and the
// estimates of start amounts. Targets are mostly simulated from a known solid formula whose
// amounts sum to 100, and the routines change the formula in place through the pointers of Args().
// The prediction counter shows how much work a call did, which tells an early return from a sweep.
// The estimate tests at the end need the base data that the fixture loads once per suite, so they
// must leave it as they found it.
Formula KnownSolid() {
  Formula f;
  f.Add(0, kBlack, 0.4).Add(0, kTint1, 4.0).Add(0, kTint2, 2.0).Add(3, kWhite, 93.6);
  return f;
}

// Returns the result of the Newton step: 0 when it fitted the target, -1 when it gave up or did
// not take the job.
int Newton(Formula& f, double total = 0.0) {
  FormulaArgs a = f.Args();
  return SolidAmountNewton(0, total, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                           a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 10, 1);
}

void SolidSearch(Formula& f, int iteration_limit, double total = 0.0) {
  FormulaArgs a = f.Args();
  SolidAmountSearch(0, total, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                    a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], iteration_limit, 0);
}

using SolidSearchTest = RecoveryTest;

TEST_F(SolidSearchTest, NewtonReturnsAMatchingFormulaAsPrepared) {
  MakeTarget(KnownSolid(), 3);
  core::CurrentWork = 0;
  Formula f = KnownSolid();
  // The counter keeps running across calls, so the tests look only at differences.
  const std::int64_t before = ScorePredictionCount();
  EXPECT_EQ(Newton(f), 0);
  EXPECT_EQ(ScorePredictionCount() - before, 1);  // the prepared formula's prediction meets the stop test
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(f.amounts[0][k], KnownSolid().amounts[0][k]);
  EXPECT_NEAR(f.amounts[3][0], 93.6, 1e-9);
}

TEST_F(SolidSearchTest, NewtonPutsTheRestIntoTheFirstFlopEntryEvenWithoutAFlopColorant) {
  MakeTarget(KnownSolid(), 3);
  Formula f;
  f.Add(0, kBlack, 0.8).Add(0, kTint1, 3.0).Add(0, kTint2, 3.0);  // no flop-control colorant
  // The id is set directly because Add would also raise the count, and the case needs a count of
  // 0.
  f.ids[3][0] = kWhite;                                           // predicted, but not counted
  Newton(f, 100.0);
  // The total is the given amounts' sum, 6.8; the white takes what the three leave of it.
  const double sum = f.amounts[0][0] + f.amounts[0][1] + f.amounts[0][2];
  EXPECT_LT(sum, 6.8);
  EXPECT_NEAR(f.amounts[3][0], 6.8 - sum, 1e-9);
}

TEST_F(SolidSearchTest, NewtonFitsAtTheThirdOfFiveGeometriesAndOtherwiseAtTheFourth) {
  struct Case {
    int geometries;
    int fitted;
  };
  // Geometry indices count from 0, so 2 is the third and 3 the fourth.
  for (const Case c : {Case{5, 2}, Case{4, 3}}) {
    core::MeasureConditions.GeometryCount = c.geometries;
    for (int changed = 2; changed <= 3; ++changed) {
      // The target is made anew for each round; otherwise the factor of 0.8 from the round before
      // would remain in another geometry.
      MakeTarget(KnownSolid(), 3);
      // Only one geometry is darkened while the formula starts at the exact match for the rest.
      // The amounts can therefore move only if the step fits at that geometry.
      for (double& v : core::WorkTable[0].TargetSpectra[changed]) v *= 0.8;
      Formula f = KnownSolid();
      Newton(f);
      const bool moved = std::fabs(f.amounts[0][1] - KnownSolid().amounts[0][1]) > 1e-6;
      EXPECT_EQ(moved, changed == c.fitted) << c.geometries << " geometries, geometry " << changed << " changed";
    }
  }
}

TEST_F(SolidSearchTest, NewtonGivesUpOnAColourItCannotReachAndTheEntrySearchesInstead) {
  // A green no mixture of the black and two tints with the white comes near.
  core::WorkTable[0].CoatType = 3;
  // Bands 10 to 16 reflect 0.8 and the others 0.02, the same at all five geometries.
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) core::WorkTable[0].TargetSpectra[g][b] = b > 9 && b < 17 ? 0.8 : 0.02;
  Formula f = KnownSolid();
  EXPECT_EQ(Newton(f), -1);
  // The live prediction is filled in even when the step gives up; index 2 is the geometry it fits
  // with five geometries.
  EXPECT_GT(core::LivePrediction.DeltaE[2].load(), 5.0f);
  double sum = 0.0;
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(std::isfinite(f.amounts[0][k]));
    sum += f.amounts[0][k];
  }
  // The white takes what the others leave of 100 and is held at 0 if they exceed it: a sum of 104
  // gives 0, not -4.
  EXPECT_NEAR(f.amounts[3][0], std::max(100.0 - sum, 0.0), 1e-9);

  Formula g = KnownSolid();
  FormulaArgs a = g.Args();
  const std::int64_t before = ScorePredictionCount();
  OptimizeFormula(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                  a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 5);
  const std::int64_t made = ScorePredictionCount() - before;
  // Newton alone, from the same start, gives the count that the entry must exceed if it went on to
  // the search.
  Formula newton_only = KnownSolid();
  const std::int64_t before_newton = ScorePredictionCount();
  Newton(newton_only);
  EXPECT_GT(made, ScorePredictionCount() - before_newton);  // the first run went on to the search
}

TEST_F(SolidSearchTest, NewtonLeavesJobsWithFewerThanFourGeometriesToTheSearch) {
  // Changed for this test only, as SetUp resets the measuring conditions before the next one.
  core::MeasureConditions.GeometryCount = 3;
  MakeTarget(KnownSolid(), 3);
  Formula f = KnownSolid();
  // Moved off the known 4.0, so the start does not match and the search has something to find.
  f.amounts[0][1] = 3.0;
  EXPECT_EQ(Newton(f), -1);
  // A job the step does not take keeps its amounts, so the search begins from the caller's start.
  EXPECT_EQ(f.amounts[0][1], 3.0);
  // The entry then runs the search, which still finds the colour.
  FormulaArgs a = f.Args();
  OptimizeFormula(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                  a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 100);
  EXPECT_LT(ScoreOf(f), kStopScore);
}

TEST_F(SolidSearchTest, AStartBelowTheThresholdReturnsWithoutASweep) {
  MakeTarget(KnownSolid(), 3);
  Formula f = KnownSolid();
  const std::int64_t before = ScorePredictionCount();
  SolidSearch(f, 100);
  // The one prediction is that of the start, although 100 iterations were allowed.
  EXPECT_EQ(ScorePredictionCount() - before, 1);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(f.amounts[0][k], KnownSolid().amounts[0][k]);
}

TEST_F(SolidSearchTest, AValueFixedSlotKeepsItsStartAmount) {
  MakeTarget(KnownSolid(), 3);
  Formula f = KnownSolid();
  f.amounts[0][1] = 3.0, f.amounts[0][2] = 3.0;
  // The class mode and the flag of the slot work together: the mode is set for the absorption
  // class, the flag picks the black, and both tints stay free to move.
  core::FixControl(core::WorkTable[0])[0] = core::kFixValue;
  core::FixFlags(core::WorkTable[0])[0] = 1;  // the black
  f.Add(1, 0, 7.0);                           // a metallic is predicted at 0 and its amount left alone
  SolidSearch(f, 100);
  EXPECT_DOUBLE_EQ(f.amounts[0][0], 0.4);
  EXPECT_NE(f.amounts[0][1], 3.0);
  EXPECT_EQ(f.amounts[1][0], 7.0);
}

TEST_F(SolidSearchTest, SolidStartAmountsFitTheTarget) {
  MakeTarget(KnownSolid(), 3);
  Formula f = KnownSolid();
  // Zero amounts ensure that the order and size checked below come from the target and not from
  // the start.
  for (int k = 0; k < 3; ++k) f.amounts[0][k] = 0.0;
  f.amounts[3][0] = 0.0;
  FormulaArgs a = f.Args();
  EstimateStartAmountsSolid(0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                            a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3]);
  EXPECT_DOUBLE_EQ(f.amounts[3][0], 100.0);  // the base amount, the black's contents factor 1
  for (int k = 0; k < 3; ++k) {
    EXPECT_GE(f.amounts[0][k], 0.001);
    EXPECT_LE(f.amounts[0][k], 100.0);
  }
  // A linearised fit: the order of the amounts and their size come out right.
  EXPECT_GT(f.amounts[0][1], f.amounts[0][2]);
  EXPECT_GT(f.amounts[0][1], f.amounts[0][0]);
  // A loose bound, since the estimate only has to be a usable start for a search.
  EXPECT_LT(ScoreOf(f), 30.0);
}

TEST_F(SolidSearchTest, SolidStartAmountsAreCappedAndFloored) {
  MakeTarget(KnownSolid(), 3);
  // Far below the 4.0 in the target's formula, so the cap has to act.
  core::MaximumAmountTable[0][kTint1] = 0.5;
  Formula f;
  f.Add(0, kBlack, 0.0).Add(0, kTint1, 0.0).Add(0, kTint3, 0.0);
  FormulaArgs a = f.Args();
  EstimateStartAmountsSolid(0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                            a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3]);
  EXPECT_LE(f.amounts[0][1], 0.5);
  for (int k = 0; k < 3; ++k) EXPECT_GE(f.amounts[0][k], 0.001);
  EXPECT_EQ(f.amounts[3][0], 0.0);  // no flop-control count: nothing copied back
}

TEST_F(SolidSearchTest, TwoCoatStartAmountsKeepTheReferenceTotal) {
  Formula known;
  known.Add(0, kBlack, 0.3).Add(0, kTint1, 3.0).Add(0, kTint2, 1.5).Add(1, 0, 8.0);
  MakeTarget(known, 0);
  Formula f = known;
  FormulaArgs a = f.Args();
  EstimateStartAmounts(1, 0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                       a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3]);
  // The total comes from the base data of the standard metallic, not from the 12.8 that the known
  // amounts sum to.
  const double reference = core::EmEbConc[core::StdMetallicIndex][2] + core::EmEbConc[core::StdMetallicIndex][3];
  ASSERT_GT(reference, 0.0);
  EXPECT_NEAR(f.Total(), reference, 1e-9);
  for (int k = 0; k < 3; ++k) EXPECT_GT(f.amounts[0][k], 0.0);
  // Without a standard metallic there is no reference: every amount is 0.
  const int std_metallic = core::StdMetallicIndex;
  core::StdMetallicIndex = -1;
  EstimateStartAmounts(1, 0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                       a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3]);
  // Put back before the check, because neither SetUp nor the job clearing resets it and later
  // tests would get zero amounts.
  core::StdMetallicIndex = std_metallic;
  EXPECT_EQ(f.Total(), 0.0);
}

TEST_F(SolidSearchTest, SlotEstimatesLeaveEmptySlotsAndOtherClassesAlone) {
  Formula known;
  known.Add(0, kBlack, 0.3).Add(0, kTint1, 3.0).Add(1, 0, 8.0);
  MakeTarget(known, 0);
  std::int16_t ids[15];
  std::uint8_t layers[15] = {}, classes[15] = {};
  double amounts[15];
  // 9.0 marks the amounts as untouched, so a slot the estimate skips can be recognised.
  for (int s = 0; s < 15; ++s) ids[s] = -1, amounts[s] = 9.0;
  // The used slots are scattered with gaps, so each result must find its way back to the right
  // slot.
  ids[2] = kBlack, classes[2] = 0;
  ids[5] = kTint1, classes[5] = 0, layers[5] = 1;  // layer bytes are not read
  ids[7] = 0, classes[7] = 1;
  ids[9] = 3, classes[9] = 4;  // not a colorant class
  EstimateStartAmountsSlots(1, 0, ids, layers, classes, amounts);
  // Slot 9 has an id but a class outside the four, so it is skipped like the empty ones.
  for (int s : {0, 1, 3, 9, 14}) EXPECT_EQ(amounts[s], 9.0) << s;
  double sum = 0.0;
  for (int s : {2, 5, 7}) {
    EXPECT_NE(amounts[s], 9.0) << s;
    sum += amounts[s];
  }
  // The slots in both layers share one total, as the formula is treated as a whole.
  EXPECT_NEAR(sum, core::EmEbConc[core::StdMetallicIndex][2] + core::EmEbConc[core::StdMetallicIndex][3], 1e-9);

  // Marked again, so results of the first estimate cannot pass for those of the second.
  for (int s = 0; s < 15; ++s) amounts[s] = 9.0;
  EstimateStartAmountsSolidSlots(0, ids, layers, classes, amounts);
  EXPECT_EQ(amounts[9], 9.0);
  EXPECT_EQ(amounts[0], 9.0);
  EXPECT_EQ(amounts[7], 0.0);  // metallic colorants get 0 in a solid estimate
  EXPECT_GE(amounts[2], 0.001);
}

}  // namespace
}  // namespace engine::optimise_testing
