// The two-coat correction worker end to end: a trial mixed with one colorant short is
// corrected back to its target; the runs that cannot correct write nothing.

#include "calc/two_coat_correction_thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stop_token>
#include <string_view>

#include "calc/calc_worker.h"
#include "calc/tests/correction_thread_fixture.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;

// The order of the calls sets the places: colorant 4 is absorption place 0 and colorant 2 is place
// 1, which later tests check by index.
Known Aim() {
  Known k;
  k.Add(kAbs, 4, 12.0).Add(kAbs, 2, 4.0).Add(kMet, 1, 3.0);
  return k;
}

Known Short() { return OneShort(Aim(), kAbs, 0); }

class TwoCoatCorrectionThreadTest : public CorrectionThreadTest {
 protected:
  void SetUp() override {
    CorrectionThreadTest::SetUp();
    Arrange();
  }
  // Static and complete in itself, so that a test can call it again between cases to undo what the
  // last one changed. The clearing comes first because the job and the trial are written into the
  // cleared tables.
  static void Arrange() {
    core::ClearWorkSlot(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    // Row 0 holds the measured trial, and the corrected formula goes to row 1.
    core::CurrentHistoryStep = 1;
    MakeJob(0, Aim());
    SetTrialRow(0, Short());
    // Colorants 2 and 4 are already in the trial, which leaves 5 to add; of the metallics 1 and 3,
    // only 3 is left. With the plain pass that makes three tries.
    Allow(kAbs, 0, {2, 4, 5});
    Allow(kMet, 0, {1, 3});
  }
  static void Run(int threads = 1) {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers assert the
    // status afterwards.
    ASSERT_TRUE(PrepareCalculation(1));
    CorrectTwoCoatThread(std::stop_token{}, threads);
  }
};

TEST_F(TwoCoatCorrectionThreadTest, ATrialOneColorantShortIsCorrectedBackToItsTarget) {
  // The trial must be clearly off its target first, or the limit of 0.3 below would prove nothing.
  ASSERT_GT(WorstDeltaE(Short()), 0.9);
  for (int type : {1, 0}) {  // APPEND, REMAKE
    SCOPED_TRACE(type);
    core::WorkTable[0].CorrectionType = type;
    // Emptied for each type, so the second type's counts and best output cannot come from the
    // first.
    core::ClearOutputData(0);
    Run();
    ASSERT_EQ(Status(), core::kCalcDone);
    EXPECT_LE(WorstDeltaE(0), 0.3);
    // Pass 0, the one absorption and the one metallic colorant the set-up left to add.
    EXPECT_EQ(OutputCount(), 3);
    // The plain pass is counted with the absorption passes: itself and added colorant 5 make 2.
    EXPECT_EQ(Done(core::AbsorptionLower), 2);
    EXPECT_EQ(Done(core::MetallicLower), 1);
    EXPECT_EQ(Done(core::FinalMatch), 3);
    EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 6);
    // The best is in the trial row.
    const core::HistoryRecord& row = core::HistoryTable[1];
    // Compared byte by byte: the row has to be a copy of the best output, not a formula worked out
    // again.
    EXPECT_EQ(std::memcmp(&row.Formula, &core::OutputTable[0].Formula, sizeof row.Formula), 0);
    EXPECT_EQ(row.ColourValues[2][3], core::OutputTable[0].ColourValues[2][3]);
    EXPECT_EQ(row.TrialSpectra[1][10], core::OutputTable[0].PredictedSpectra[1][10]);
    EXPECT_EQ(core::CurrentOutput, 0);
  }
}

TEST_F(TwoCoatCorrectionThreadTest, OneThreadAndFourGiveTheSameOutputs) {
  Run(1);
  ASSERT_EQ(Status(), core::kCalcDone);
  // Static storage keeps three whole output records off the stack.
  static core::OutputRecord one[3];
  std::memcpy(one, core::OutputTable, sizeof one);
  core::ClearOutputData(0);
  Run(4);
  ASSERT_EQ(Status(), core::kCalcDone);
  for (int k = 0; k < 3; ++k) {
    // Bytes rather than a tolerance, so even a rounding difference caused by the order in which
    // threads finish would fail.
    EXPECT_EQ(std::memcmp(&one[k].Formula, &core::OutputTable[k].Formula, sizeof one[k].Formula), 0) << k;
    EXPECT_EQ(
        std::memcmp(&one[k].PredictedSpectra, &core::OutputTable[k].PredictedSpectra, sizeof one[k].PredictedSpectra),
        0)
        << k;
    EXPECT_EQ(one[k].BatchTotals[0], core::OutputTable[k].BatchTotals[0]) << k;
  }
}

TEST_F(TwoCoatCorrectionThreadTest, RunsThatCannotCorrectEndFailedAndWriteNothing) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and work on the global tables.
    void (*arrange)();
    std::string_view reason;
  };
  const Case cases[] = {
      {"the can already holds the batch size", [] { engine::WeightBeforeAdding(core::HistoryTable[0]) = kBatchSize; },
       kNoAddOnlyCorrection},
      {"appending to the first batch, which has no measured trial before it", [] { core::CurrentHistoryStep = 0; },
       kNoAddOnlyCorrection},
      {"every group full",
       [] {
         // The trial has two absorption colorants and one metallic. Four and two more fill those
         // groups at six and three, and three pearls and three flop controls fill the others, so
         // no kind has a place left.
         Known full = Short();
         for (int id : {0, 1, 3, 5}) full.Add(kAbs, id, 0.5);
         for (int id : {0, 2}) full.Add(kMet, id, 1.0);
         for (int id : {0, 1, 2}) full.Add(kPearl, id, 1.0).Add(kFlop, id, 0.2);
         SetTrialRow(0, full);
       },
       kNothingToTry},
      {"a slot coat type", [] { core::WorkTable[0].CoatType = 200; }, kSlotCoatType},
      {"a coat type without a grouped model", [] { core::WorkTable[0].CoatType = 9; }, kNoCorrectionForCoatType},
      {"no trial index", [] { core::CurrentHistoryStep = -1; }, kNoTrial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange();
    c.arrange();
    ASSERT_TRUE(PrepareCalculation(1));
    // Marked after the preparation, so that only what the worker itself writes is judged.
    MarkUntouched();
    CorrectTwoCoatThread(std::stop_token{}, 1);
    EXPECT_EQ(Status(), core::kCalcFailed);
    ExpectUntouched(c.name);
    EXPECT_EQ(CalcRefusalReason(), c.reason);
  }
}

TEST_F(TwoCoatCorrectionThreadTest, AFullAbsorptionGroupHasNoPassAtAllNotEvenThePlainOne) {
  Known full = Short();
  // Two colorants of the trial and these four take all six absorption places. The plain pass
  // belongs to that group's passes and goes with them, which leaves added metallic 3 as the one
  // try.
  for (int id : {0, 1, 3, 5}) full.Add(kAbs, id, 0.3);
  SetTrialRow(0, full);
  core::WorkTable[0].CorrectionType = 0;
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  EXPECT_EQ(Done(core::AbsorptionLower), 0);
  EXPECT_EQ(Done(core::MetallicLower), 1);
  EXPECT_EQ(OutputCount(), 1);
  // Metallic 1 from the trial keeps the first place, and the added colorant takes the next one.
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kMetallicSlot0 + 1], 3);
}

TEST_F(TwoCoatCorrectionThreadTest, WithNothingSelectableThePlainPassIsTheOneOutput) {
  core::WorkRecord& w = core::WorkTable[0];
  // Takes back the selections made in the set-up. The absorption group still has free places here,
  // so its plain pass runs, unlike with a full group.
  std::memset(w.SelectionStates, 0, sizeof w.SelectionStates);
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  EXPECT_EQ(OutputCount(), 1);
  EXPECT_EQ(Done(core::AbsorptionLower), 1);
}

TEST_F(TwoCoatCorrectionThreadTest, AnUnknownCorrectionTypeScoresTheBuiltAmounts) {
  core::WorkTable[0].CorrectionType = 2;
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  const Known mixed = Short();
  for (int k = 0; k < OutputCount(); ++k) {
    const core::GroupedFormula& f = core::OutputTable[k].Formula;
    EXPECT_DOUBLE_EQ(f.Amounts[0], mixed.f.amounts[kAbs][0]) << k;
    EXPECT_DOUBLE_EQ(f.Amounts[1], mixed.f.amounts[kAbs][1]) << k;
    EXPECT_DOUBLE_EQ(f.Amounts[core::kMetallicSlot0], mixed.f.amounts[kMet][0]) << k;
    // An added colorant keeps the amount it was built with.
    if (f.Ids[2] >= 0) {
      // The third absorption place is filled only in the output that adds an absorption colorant,
      // and without an optimisation its amount stays 0.
      EXPECT_EQ(f.Amounts[2], 0.0) << k;
    }
  }
}

TEST_F(TwoCoatCorrectionThreadTest, AStoppedRunEndsStoppedAndLeavesTheTables) {
  ASSERT_TRUE(PrepareCalculation(1));
  MarkUntouched();
  std::stop_source stop;
  // Requested before the worker starts, so the outcome does not depend on timing.
  stop.request_stop();
  CorrectTwoCoatThread(stop.get_token(), 1);
  EXPECT_EQ(Status(), core::kCalcStopped);
  ExpectUntouched("stopped");
}

TEST_F(TwoCoatCorrectionThreadTest, ALaboratoryAppendCorrectsFromTheFirstBatch) {
  // Trial 3 of a laboratory refinish appended: the formula is row 0's, not row 2's.
  core::WorkTable[0].JobMode = 0;
  core::WorkTable[0].CorrectionType = 1;
  Known other;
  // Neither id is in the first batch's formula, so reading row 2 by mistake would show as 6 in the
  // first place.
  other.Add(kAbs, 6, 2.0).Add(kMet, 0, 5.0);
  SetTrialRow(2, other);
  core::CurrentHistoryStep = 3;
  // The add-only search reads the trial before the current one.
  engine::WeightBeforeAdding(core::HistoryTable[2]) = kTrialBatch;
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  for (int k = 0; k < OutputCount(); ++k) {
    EXPECT_EQ(core::OutputTable[k].Formula.Ids[0], 4) << k;
    EXPECT_EQ(core::OutputTable[k].Formula.Ids[1], 2) << k;
  }
  EXPECT_EQ(core::HistoryTable[3].Formula.Ids[0], 4);
}

}  // namespace
}  // namespace calc::testing

namespace calc::testing {
namespace {

TEST_F(TwoCoatCorrectionThreadTest, MoreTriesThanOutputsLeaveTheTwentyBest) {
  // Unoptimised tries (correction type 2) keep this quick: 30 tries, 20 outputs.
  core::WorkTable[0].CorrectionType = 2;
  // All eight colorants of each kind are allowed. The trial already holds two absorption colorants
  // and one metallic, so the tries are 1 plain + 6 + 7 + 8 + 8 = 30.
  for (int kind = 0; kind < 4; ++kind)
    for (int id = 0; id < kSetSize; ++id) core::WorkTable[0].SelectionStates[kind][id] = 1;
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  // Each try counts once, and each of the twenty kept outputs once more.
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 30 + 20);
  EXPECT_EQ(OutputCount(), core::kCorrectionOutputCount);
  EXPECT_EQ(core::OutputTable[core::kCorrectionOutputCount].Formula.Ids[0], -1);
}

TEST_F(TwoCoatCorrectionThreadTest, TheTextureIsPredictedOnlyWhenTheKindAsksAndTheWorkWasMeasured) {
  core::WorkTable[0].CorrectionType = 2;
  struct Case {
    int kind;
    float measured;
    bool predicted;
  };
  // The last case repeats kind 3 without a measured value, which shows that the kind alone is not
  // enough.
  const Case cases[] = {{0, 5.0f, false}, {1, 5.0f, false}, {2, 5.0f, true}, {3, 5.0f, true}, {3, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    core::TextureKind = c.kind;
    core::WorkTable[0].TextureValues[0] = c.measured;
    // Without this, the values predicted in one case could still stand in the row when the next
    // case expects none.
    core::ClearOutputData(0);
    Run();
    ASSERT_EQ(Status(), core::kCalcDone);
    // Predicted intensities and areas are at least 0.1; an output without a prediction keeps 0.
    bool any = false;
    for (float v : core::OutputTable[0].TextureValues) any = any || v != 0.0f;
    EXPECT_EQ(any, c.predicted);
    // The trial row takes the best output's texture values.
    EXPECT_EQ(core::HistoryTable[1].TextureValues[3], core::OutputTable[0].TextureValues[3]);
  }
  core::TextureKind = 0;
}

}  // namespace
}  // namespace calc::testing
