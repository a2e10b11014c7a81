// The solid correction worker: absorption additions only, the first flop-control entry
// kept, at most five outputs, and the history step stored by the worker itself.

#include "calc/solid_correction_thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stop_token>
#include <string_view>

#include "calc/calc_worker.h"
#include "calc/tests/correction_thread_fixture.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kFlop = core::kFlopControl;

Known Aim() {
  Known k;
  k.Add(kAbs, 4, 12.0).Add(kAbs, 2, 4.0);
  return k;
}

class SolidCorrectionThreadTest : public CorrectionThreadTest {
 protected:
  // The history files have to exist before a run, because the worker writes its step to disk
  // itself and the tests read that step back or delete the file.
  void SetUp() override {
    CorrectionThreadTest::SetUp();
    MakeHistoryFiles();
    Arrange();
  }
  // Rebuilds the state a run starts from, so a test can call it again between cases. The work slot
  // is cleared before MakeJob fills it, and settings such as CorrectionType have to be written
  // after this call or they are lost. Of the six allowed colorants, 2 and 4 are already in the
  // trial, which leaves 1, 5, 6 and 7 as possible additions.
  static void Arrange(const Known& trial = OneShort(Aim(), kAbs, 0)) {
    core::ClearWorkSlot(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = 1;
    MakeJob(3, Aim());
    SetTrialRow(0, trial);
    Allow(kAbs, 0, {1, 2, 4, 5, 6, 7});
  }
  static void Run(int threads = 1) {
    // A failed ASSERT leaves only this helper, not the calling test, so callers still check the
    // status after Run.
    ASSERT_TRUE(PrepareCalculation(1));
    CorrectSolidThread(std::stop_token{}, threads);
  }
};

TEST_F(SolidCorrectionThreadTest, ATrialOneColorantShortIsCorrectedBackAndStoredAsItsHistoryStep) {
  // Shows that the trial starts more than 0.5 off, so the bound of 0.3 below cannot be met by
  // leaving the formula alone.
  ASSERT_GT(WorstDeltaE(OneShort(Aim(), kAbs, 0)), 0.5);
  for (int type : {1, 0}) {  // APPEND, REMAKE
    SCOPED_TRACE(type);
    Arrange();
    core::WorkTable[0].CorrectionType = type;
    Run();
    ASSERT_EQ(Status(), core::kCalcDone);
    EXPECT_LE(WorstDeltaE(0), 0.3);
    EXPECT_EQ(OutputCount(), 5) << "five outputs of the plain pass and four additions";
    for (int k = 0; k < OutputCount(); ++k)
      for (int slot = core::kMetallicSlot0; slot < core::kFlopSlot0; ++slot)
        EXPECT_EQ(core::OutputTable[k].Formula.Ids[slot], -1) << k;
    // The trial row as the worker left it is what the history file holds.
    const core::GroupedFormula stored = core::HistoryTable[1].Formula;
    EXPECT_EQ(std::memcmp(&stored, &core::OutputTable[0].Formula, sizeof stored), 0);
    // The table in memory is emptied before the read, so the comparison below can succeed only
    // with what came from the file.
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    EXPECT_EQ(std::memcmp(&core::HistoryTable[1].Formula, &stored, sizeof stored), 0);
    EXPECT_EQ(core::HistoryTable[1].ColourValues[0][3], core::OutputTable[0].ColourValues[0][3]);
  }
}

TEST_F(SolidCorrectionThreadTest, AHistoryStepThatCannotBeStoredEndsFailed) {
  std::filesystem::remove(platform::fs::HostPath(core::DataPathTable.HSTdataPath));
  Run();
  EXPECT_EQ(Status(), core::kCalcFailed);
  EXPECT_EQ(CalcRefusalReason(), kHistoryNotStored);
  EXPECT_EQ(prompter_->Texts().size(), 1u) << "the history routine's own message";
}

TEST_F(SolidCorrectionThreadTest, RunsThatCannotCorrectEndFailedAndWriteNothing) {
  Known full_absorption = Aim();
  // Aim already holds colorants 4 and 2, so these four bring the absorption group to six entries;
  // three entries fill the flop-control group.
  for (int id : {0, 1, 3, 5}) full_absorption.Add(kAbs, id, 0.5);
  Known full_flop = Aim();
  for (int id : {0, 1, 2}) full_flop.Add(kFlop, id, 1.0);
  struct Case {
    const char* name;
    Known trial;
    double batch;
    std::string_view reason;
  };
  const Case cases[] = {
      {"a full absorption group", full_absorption, kTrialBatch, kNothingToTry},
      {"a full flop-control group", full_flop, kTrialBatch, kNothingToTry},
      {"the can already holds the batch size", OneShort(Aim(), kAbs, 0), kBatchSize, kNoAddOnlyCorrection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.trial);
    // Has to follow Arrange, which clears the history table, and precede PrepareCalculation. In
    // the last case the weight equals the batch size, so there is no room left to add anything.
    engine::WeightBeforeAdding(core::HistoryTable[0]) = c.batch;
    ASSERT_TRUE(PrepareCalculation(1));
    // The marks are set after the preparation, so a change found later is the worker's own.
    MarkUntouched();
    CorrectSolidThread(std::stop_token{}, 1);
    EXPECT_EQ(Status(), core::kCalcFailed);
    EXPECT_EQ(CalcRefusalReason(), c.reason);
    ExpectUntouched(c.name);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 0) << "no history step stored";
  }
}

TEST_F(SolidCorrectionThreadTest, OnlyTheFirstFlopControlColorantIsCarriedIntoTheOutputs) {
  Known trial = OneShort(Aim(), kAbs, 0);
  trial.Add(kFlop, 1, 2.0).Add(kFlop, 3, 1.0);
  Arrange(trial);
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  // Without this check the loop below would pass on an empty result.
  ASSERT_GT(OutputCount(), 0);
  for (int k = 0; k < OutputCount(); ++k) {
    EXPECT_EQ(core::OutputTable[k].Formula.Ids[core::kFlopSlot0], 1) << k;
    EXPECT_EQ(core::OutputTable[k].Formula.Ids[core::kFlopSlot0 + 1], -1) << k;
  }
}

TEST_F(SolidCorrectionThreadTest, WithoutASelectableColorantTheBaseFormulaIsTheOneUnoptimisedOutput) {
  core::WorkRecord& w = core::WorkTable[0];
  // Undoes the selection made by Arrange, which leaves the plain pass as the only try. The amounts
  // are then compared exactly, because an optimiser step would have moved them.
  std::memset(w.SelectionStates, 0, sizeof w.SelectionStates);
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  ASSERT_EQ(OutputCount(), 1);
  const Known trial = OneShort(Aim(), kAbs, 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], trial.f.amounts[kAbs][0]);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[1], trial.f.amounts[kAbs][1]);
}

TEST_F(SolidCorrectionThreadTest, MoreTriesThanOutputsLeaveTheFiveBestOfThoseThatKeepAnAddition) {
  // The plain pass and six additions, each counted as done. Optimised, more tries than outputs
  // leave the five best; left unoptimised (correction type 2) every addition stays at 0 and
  // leaves no result, so the trial's own formula is the one output.
  const Known trial = OneShort(Aim(), kAbs, 0);
  struct Case {
    int type, outputs;
  };
  for (const Case c : {Case{0, 5}, Case{2, 1}}) {
    SCOPED_TRACE(c.type);
    Arrange(trial);
    core::WorkTable[0].CorrectionType = c.type;
    for (int id = 0; id < kSetSize; ++id) core::WorkTable[0].SelectionStates[kAbs][id] = 1;
    Run();
    ASSERT_EQ(Status(), core::kCalcDone);
    // The trial's own two colorants are selectable too but are not additions, so the count is one
    // plain pass plus the six others.
    EXPECT_EQ(Done(core::AbsorptionLower), 7);
    EXPECT_EQ(OutputCount(), c.outputs);
  }
  // These lines read what the last case left in the output table, so the unoptimised case has to
  // stay last in the list.
  for (int k = 0; k < 2; ++k) EXPECT_EQ(core::OutputTable[0].Formula.Amounts[k], trial.f.amounts[kAbs][k]) << k;
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[2], -1) << "no addition carried";
}

}  // namespace
}  // namespace calc::testing
