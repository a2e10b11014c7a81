// The three-coat correction worker: a base coat under a top coat corrected together, the
// additives of the first batch with the top coat shared out to 100 percent, and the
// history step stored by the worker.

#include "calc/three_coat_correction_thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stop_token>

#include "calc/calc_worker.h"
#include "calc/tests/correction_thread_fixture.h"
#include "core/data/tables/colorant_tables.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl;

// Base coat: absorption entries 0 and 1; top coat: one pearl.
Known Aim() {
  Known k;
  k.Add(kAbs, 4, 12.0).Add(kAbs, 2, 4.0).Add(kPearl, 1, 3.0);
  return k;
}

// The aim with the base coat's first colorant 10 % short, the base coat made up to its total.
Known Short() {
  Known k = Aim();
  k.f.amounts[kAbs][0] *= 0.9;
  const double scale = 16.0 / (k.f.amounts[kAbs][0] + k.f.amounts[kAbs][1]);
  for (int e = 0; e < 2; ++e) k.f.amounts[kAbs][e] *= scale;
  return k;
}

class ThreeCoatCorrectionThreadTest : public CorrectionThreadTest {
 protected:
  void SetUp() override {
    CorrectionThreadTest::SetUp();
    MakeHistoryFiles();
    Arrange();
    for (int id : {20, 21, 22, 23}) saved_roles_[id - 20] = core::FfLayerRole[id];
  }
  void TearDown() override {
    for (int id : {20, 21, 22, 23}) core::FfLayerRole[id] = saved_roles_[id - 20];
    CorrectionThreadTest::TearDown();
  }
  static void Arrange() {
    core::ClearWorkSlot(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = 1;
    MakeJob(4, Aim());
    SetTrialRow(0, Short());
    Allow(kAbs, 0, {2, 4, 5});
    Allow(kMet, 1, {0});
    Allow(kPearl, 1, {1, 3});
  }
  static void Run(int threads = 1) {
    ASSERT_TRUE(PrepareCalculation(1));
    CorrectThreeCoatThread(std::stop_token{}, threads);
  }
  std::int16_t saved_roles_[4] = {};
};

TEST_F(ThreeCoatCorrectionThreadTest, ATrialOneColorantShortIsCorrectedBackAndStoredAsItsHistoryStep) {
  ASSERT_GT(WorstDeltaE(Short()), 0.45);
  for (int type : {1, 0}) {  // APPEND, REMAKE
    SCOPED_TRACE(type);
    Arrange();
    core::WorkTable[0].CorrectionType = type;
    Run();
    ASSERT_EQ(Status(), core::kCalcDone);
    EXPECT_LE(WorstDeltaE(0), 0.3);
    // One pass for each colorant left: base absorption 5, top metallic 0, top pearl 3.
    EXPECT_EQ(OutputCount(), 3);
    EXPECT_EQ(Done(core::AbsorptionLower), 1);
    EXPECT_EQ(Done(core::MetallicUpper), 1);
    EXPECT_EQ(Done(core::PearlUpper), 1);
    EXPECT_EQ(Done(core::AbsorptionUpper), 0) << "no top-coat absorption was offered";
    const core::GroupedFormula stored = core::HistoryTable[1].Formula;
    EXPECT_EQ(std::memcmp(&stored, &core::OutputTable[0].Formula, sizeof stored), 0);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    EXPECT_EQ(std::memcmp(&core::HistoryTable[1].Formula, &stored, sizeof stored), 0);
  }
}

TEST_F(ThreeCoatCorrectionThreadTest, TheFirstBatchsAdditivesGoOutWithTheTopCoatSharedOutToAHundred) {
  // Trial 2 corrects the formula of row 1; the additives are always those of the first batch.
  core::CurrentHistoryStep = 2;
  SetTrialRow(1, Short());
  core::HistoryRecord& first = core::HistoryTable[0];
  const std::int16_t ids[10] = {22, -1, -1, -1, -1, 20, 21, -1, -1, -1};
  const float amounts[10] = {1.5f, 0, 0, 0, 0, 4.0f, 2.0f, 0, 0, 0};
  std::memcpy(first.ExtraIds, ids, sizeof ids);
  std::memcpy(first.ExtraAmounts, amounts, sizeof amounts);
  core::HistoryTable[1].ExtraIds[0] = 23, core::HistoryTable[1].ExtraAmounts[0] = 9.0f;
  core::FfLayerRole[20] = 5;  // keeps its amount
  core::FfLayerRole[21] = core::FfLayerRole[22] = 0;
  Run();
  ASSERT_EQ(Status(), core::kCalcDone);
  ASSERT_GT(OutputCount(), 0);
  for (int k = 0; k < OutputCount(); ++k) {
    const core::OutputRecord& o = core::OutputTable[k];
    EXPECT_EQ(o.ExtraIds[0], 22) << k;
    EXPECT_EQ(o.ExtraAmounts[0], 1.5f) << k;
    EXPECT_EQ(o.ExtraIds[5], 20) << k;
    EXPECT_EQ(o.ExtraAmounts[5], 4.0f) << k;
    double top = o.Formula.Amounts[4] + o.Formula.Amounts[5];
    for (int slot = core::kMetallicSlot0; slot < core::kFlopSlot0; ++slot) top += o.Formula.Amounts[slot];
    top += o.Formula.Amounts[core::kFlopSlot0 + 1] + o.Formula.Amounts[core::kFlopSlot0 + 2];
    EXPECT_NEAR(top + o.ExtraAmounts[5] + o.ExtraAmounts[6], 100.0, 1e-3) << k;
    EXPECT_EQ(o.ExtraIds[7], -1) << k;
  }
  // The best went into row 2, not the row its formula came from.
  EXPECT_EQ(
      std::memcmp(&core::HistoryTable[2].Formula, &core::OutputTable[0].Formula, sizeof core::HistoryTable[2].Formula),
      0);
}

TEST_F(ThreeCoatCorrectionThreadTest, WithNothingToAddThereIsNoPassAtAll) {
  std::memset(core::WorkTable[0].SelectionStates, 0, sizeof core::WorkTable[0].SelectionStates);
  ASSERT_TRUE(PrepareCalculation(1));
  MarkUntouched();
  CorrectThreeCoatThread(std::stop_token{}, 1);
  EXPECT_EQ(Status(), core::kCalcFailed);
  EXPECT_EQ(CalcRefusalReason(), kNothingToTry);
  ExpectUntouched("nothing to add");
}

TEST_F(ThreeCoatCorrectionThreadTest, AFullTopCoatGroupGetsNoPassEvenWithColorantsOffered) {
  Known trial = Short();
  for (int id : {0, 2}) trial.Add(kPearl, id, 1.0);
  SetTrialRow(0, trial);
  core::WorkTable[0].CorrectionType = 2;
  ASSERT_TRUE(PrepareCalculation(1));
  core::CorrectionSelection.states[4 + kPearl][5] = 1;  // offered although the top coat's pearls are full
  CorrectThreeCoatThread(std::stop_token{}, 1);
  ASSERT_EQ(Status(), core::kCalcDone);
  EXPECT_EQ(Done(core::PearlUpper), 0);
  EXPECT_EQ(Done(core::AbsorptionLower), 1);
  EXPECT_EQ(Done(core::MetallicUpper), 1);
  EXPECT_EQ(OutputCount(), 2);
}

}  // namespace
}  // namespace calc::testing
