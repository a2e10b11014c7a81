// The candy correction worker: additions to either layer corrected together, the sweep of
// the base layer's total by the job's switches, and the starts it refuses.

#include "calc/candy_correction_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stop_token>

#include "calc/calc_worker.h"
#include "calc/tests/correction_thread_fixture.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/recipe/formula_objectives.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic;

// Base layer: two absorption colorants and a metallic; top layer: one tinting absorption.
Known Aim() {
  Known k;
  k.Add(kAbs, 4, 12.0).Add(kAbs, 2, 4.0).Add(kMet, 1, 3.0);
  // Set by hand because entries from 4 on belong to the top layer. The base layer alone sums to 19
  // (12 + 4 + 3); this 2.0 stays outside that total.
  k.f.ids[kAbs][4] = 6, k.f.amounts[kAbs][4] = 2.0;
  return k;
}

// The base layer's first colorant 10 % short, the base layer made up to its total.
Known Short() {
  Known k = Aim();
  k.f.amounts[kAbs][0] *= 0.9;
  // The short colorant drops from 12 to 10.8, so the base sums to 17.8 and the scale is 19 / 17.8,
  // about 1.067. The amounts become about 11.53, 4.27 and 3.20; the top layer's entry is not
  // scaled.
  const double scale = 19.0 / (k.f.amounts[kAbs][0] + k.f.amounts[kAbs][1] + k.f.amounts[kMet][0]);
  for (double* a : {&k.f.amounts[kAbs][0], &k.f.amounts[kAbs][1], &k.f.amounts[kMet][0]}) *a *= scale;
  return k;
}

class CandyCorrectionThreadTest : public CorrectionThreadTest {
 protected:
  void SetUp() override {
    CorrectionThreadTest::SetUp();
    MakeHistoryFiles();
    saved_index_ = core::StdMetallicIndex;
    // These globals outlive a test and the sweep test overwrites them, so they are kept here and
    // put back in TearDown.
    saved_conc_[0] = core::EmEbConc[1][2], saved_conc_[1] = core::EmEbConc[1][3];
    MakeJob(6, Aim());
    SetTrialRow(0, Short());
    // Colorants 2 and 4 are already in the trial, which leaves 5 as the one new absorption
    // colorant that can be added.
    Allow(kAbs, 0, {2, 4, 5});
  }
  void TearDown() override {
    core::StdMetallicIndex = saved_index_;
    core::EmEbConc[1][2] = saved_conc_[0], core::EmEbConc[1][3] = saved_conc_[1];
    CorrectionThreadTest::TearDown();
  }
  static void Run() {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers check the
    // status afterwards.
    ASSERT_TRUE(PrepareCalculation(1));
    CorrectCandyThread(std::stop_token{}, 1);
  }
  // The lowest objective over the outputs, as the worker scores them without appearance.
  static double BestObjective() {
    core::AngleSpectra target{};
    double lab[10][3];
    PrepareTargetCopy(0, core::MeasureConditions.GeometryCount, target, lab);
    // Lower is better. With no output rows the result stays at 1e300.
    double best = 1e300;
    for (int k = 0; k < OutputCount(); ++k) {
      core::OutputRecord& o = core::OutputTable[k];
      double de[10] = {};
      for (int g = 0; g < 10; ++g) de[g] = o.ColourValues[g][3];
      best = std::min(best, engine::FormulaObjective(de, target, o.PredictedSpectra));
    }
    return best;
  }
  std::int32_t saved_index_ = -1;
  double saved_conc_[2] = {};
};

TEST_F(CandyCorrectionThreadTest, ATrialOneColorantShortIsCorrectedBackAndStoredAsItsHistoryStep) {
  // Makes sure the trial is visibly off first; otherwise the limit of 0.3 below would prove
  // nothing.
  ASSERT_GT(WorstDeltaE(Short()), 0.5);
  for (int type : {1, 0}) {  // APPEND, REMAKE
    SCOPED_TRACE(type);
    core::WorkTable[0].CorrectionType = type;
    // Outputs and counters of the first pass must go, because both passes expect exactly one
    // output and one finished try.
    core::ClearOutputData(0);
    core::ClearCalcProgress();
    Run();
    ASSERT_EQ(Status(), core::kCalcDone);
    EXPECT_LE(WorstDeltaE(0), 0.3);
    EXPECT_EQ(OutputCount(), 1) << "one base absorption colorant left to add";
    EXPECT_EQ(Done(core::AbsorptionLower), 1);
    // A copy, not a reference, because the table entry is blanked below before it is read back.
    const core::GroupedFormula stored = core::HistoryTable[1].Formula;
    EXPECT_EQ(std::memcmp(&stored, &core::OutputTable[0].Formula, sizeof stored), 0);
    EXPECT_EQ(stored.Ids[4], 6) << "the top layer's colorant stays in its entry";
    // Blanking the entry in memory means that the comparison can only succeed if the read brings
    // the stored step back.
    core::HistoryTable[1].Formula = core::GroupedFormula{};
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    EXPECT_EQ(std::memcmp(&core::HistoryTable[1].Formula, &stored, sizeof stored), 0);
  }
}

TEST_F(CandyCorrectionThreadTest, TheMinimumDifferenceSweepNeverEndsWorseThanTheUnsweptFormula) {
  core::WorkTable[0].CorrectionType = 0;
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  // Has to be taken before the outputs are cleared for the second run, since it is computed from
  // the output table.
  const double unswept = BestObjective();
  core::StdMetallicIndex = 1;
  core::EmEbConc[1][2] = 40.0, core::EmEbConc[1][3] = 20.0;  // R0 = 60
  core::WorkTable[0].MinimumDeOptimize = 1;
  core::ClearOutputData(0);
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  // The sweep may find nothing better, so the test only asks that it is no worse, with a small
  // margin for rounding.
  EXPECT_LE(BestObjective(), unswept + 1e-9);
}

TEST_F(CandyCorrectionThreadTest, AFullMetallicGroupWithAMetallicStillOfferedIsRefused) {
  Known full = Short();
  // Together with the metallic already in the trial this makes three, which fills the group.
  full.Add(kMet, 0, 1.0).Add(kMet, 3, 1.0);
  SetTrialRow(0, full);
  ASSERT_TRUE(PrepareCalculation(1));
  // Run() leaves no gap between preparing and starting, so the two calls are made separately here
  // to place this offer between them.
  core::CorrectionSelection.states[kMet][5] = 1;  // offered although the group is full
  MarkUntouched();
  CorrectCandyThread(std::stop_token{}, 1);
  EXPECT_EQ(Status(), core::kCalcFailed);
  EXPECT_EQ(CalcRefusalReason(), kNothingToTry);
  ExpectUntouched("full metallic group");
}

TEST_F(CandyCorrectionThreadTest, TopLayerAdditionsGoToTheTopLayersFreeEntries) {
  // Unoptimised tries (correction type 2): the colorants stay where they were put.
  core::WorkTable[0].CorrectionType = 2;
  // Drops the base-layer colorants that SetUp allowed, so the base stages must all count 0 below.
  std::memset(core::WorkTable[0].SelectionStates, 0, sizeof core::WorkTable[0].SelectionStates);
  Allow(kAbs, 1, {3});
  Allow(core::kFlopControl, 1, {1});
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  EXPECT_EQ(Done(core::AbsorptionUpper), 1);
  EXPECT_EQ(Done(core::FlopUpper), 1);
  EXPECT_EQ(Done(core::AbsorptionLower) + Done(core::MetallicLower) + Done(core::PearlLower) + Done(core::FlopLower),
            0);
  ASSERT_EQ(OutputCount(), 2);
  int top_absorption = 0, top_flop = 0;
  for (int k = 0; k < 2; ++k) {
    const core::GroupedFormula& f = core::OutputTable[k].Formula;
    EXPECT_EQ(f.Ids[4], 6) << k;
    // Slot 4 is taken by colorant 6, so the added one lands in slot 5. Hits are summed over both
    // outputs because their order is not what is tested.
    top_absorption += f.Ids[5] == 3 ? 1 : 0;
    top_flop += f.Ids[core::kFlopSlot0 + 2] == 1 ? 1 : 0;
  }
  EXPECT_EQ(top_absorption, 1);
  EXPECT_EQ(top_flop, 1);

  // With the top layer's flop-control entry taken there is no such stage.
  Known trial = Short();
  // Entry 2 is the top layer's only flop-control place; once it is filled, just the absorption
  // addition is left and one output remains.
  trial.f.ids[core::kFlopControl][2] = 4, trial.f.amounts[core::kFlopControl][2] = 1.0;
  SetTrialRow(0, trial);
  core::ClearOutputData(0);
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  EXPECT_EQ(Done(core::FlopUpper), 0);
  EXPECT_EQ(OutputCount(), 1);
}

}  // namespace
}  // namespace calc::testing
