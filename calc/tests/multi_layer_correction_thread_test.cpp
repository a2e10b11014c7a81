// The correction of slot formulas: which additions are tried, the top-layer additive rule,
// the outputs and the trial row it leaves, and what failed or stopped runs leave.

#include "calc/multi_layer_correction_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/correction_flow.h"
#include "calc/tests/two_coat_fixture.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/tables/colorant_substitutes.h"
#include "engine/optics/models/slot_models.h"
#include "engine/recipe/job_fields.h"
#include "platform/prompt/prompt.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kFlop = core::kFlopControl;

TEST(ShareSlotTopAdditivesTest, KindFiveKeepsItsAmountAndTheOthersShareTheRest) {
  std::int16_t saved[core::kColorantSlots];
  std::copy(std::begin(core::FfLayerRole), std::end(core::FfLayerRole), saved);
  core::FfLayerRole[3] = 5;
  core::FfLayerRole[4] = 0;
  core::FfLayerRole[6] = 0;
  const std::int16_t ids[5] = {3, 4, 6, -1, -1};
  const float base[5] = {2.0f, 3.0f, 1.0f, 0.0f, 0.0f};
  struct Case {
    const char* name;
    float working[5];
    float expected[5];
    double colorant_factor;
  };
  const Case cases[] = {
      {"working 6: the others share 4 as 3 to 1", {2.5f, 2.5f, 1.0f, 0, 0}, {2.0f, 3.0f, 1.0f, 0, 0}, 1.0},
      {"working 10: the others share 8", {1, 8, 1, 0, 0}, {2.0f, 6.0f, 2.0f, 0, 0}, 1.0},
      {"working 1, below the kind-5 2: others 0, colorants x 98/99",
       {0.5f, 0.5f, 0, 0, 0},
       {2.0f, 0, 0, 0, 0},
       98.0 / 99.0},
  };
  for (const Case& c : cases) {
    float working[5];
    std::copy(std::begin(c.working), std::end(c.working), working);
    double top[2] = {10.0, 4.0};
    double* const colorants[2] = {&top[0], &top[1]};
    ShareSlotTopAdditives(ids, base, working, colorants, 2);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(working[i], c.expected[i], 1e-5) << c.name << " " << i;
    EXPECT_NEAR(top[0], 10.0 * c.colorant_factor, 1e-5) << c.name;
    EXPECT_NEAR(top[1], 4.0 * c.colorant_factor, 1e-5) << c.name;
  }
  // Every used additive of kind 5: nothing is left to share, and nothing is divided by 0.
  const std::int16_t kept_ids[5] = {3, -1, -1, -1, -1};
  float working[5] = {4.0f, 0, 0, 0, 0};
  ShareSlotTopAdditives(kept_ids, base, working, nullptr, 0);
  EXPECT_FLOAT_EQ(working[0], 2.0f);
  std::copy(std::begin(saved), std::end(saved), std::begin(core::FfLayerRole));
}

// A slot job on the synthetic set: work 0, trial 1 corrects the first batch (row 0).
class MultiLayerCorrectionTest : public TwoCoatTest {
 protected:
  struct Slots {
    core::SlotFormula s{};
    int n = 0;
    Slots() { std::fill(std::begin(s.Ids), std::end(s.Ids), std::int16_t{-1}); }
    Slots& Add(int id, int layer, int cls, double amount) {
      s.Ids[n] = static_cast<std::int16_t>(id), s.Layers[n] = static_cast<std::uint8_t>(layer);
      s.Classes[n] = static_cast<std::uint8_t>(cls), s.Amounts[n++] = amount;
      return *this;
    }
  };

  void SetUp() override {
    TwoCoatTest::SetUp();
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    core::ClearHistoryData(0);
    for (core::HistoryRecord& h : core::HistoryTable) {
      std::fill(std::begin(h.Slots.Ids), std::end(h.Slots.Ids), std::int16_t{-1});
      std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
      std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
    }
    core::ResetLowAmountSubstitutes();
    core::CorrectionSelection = core::CorrectionSelectionRecord{};
    core::CorrectionSelection.work = 0;
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 108;
    w.CorrectionType = 1;
    w.JobMode = 1;
    engine::BatchSize(w) = 1000.0;
    engine::BaseBatchSize(w) = 1000.0;
    for (int c = 0; c < 4; ++c) w.ClassLists[1][c] = w.ClassLists[3][c] = 1;
    core::CurrentHistoryStep = 1;
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    core::CorrectionSelection = core::CorrectionSelectionRecord{};
    core::ResetLowAmountSubstitutes();
    core::ClearHistoryData(0);
    TwoCoatTest::TearDown();
  }

  // Base coat: colorants 2 and 4 with aluminium 1; top coat: colorant 6.
  static Slots Aim() {
    Slots a;
    a.Add(2, 0, kAbs, 5.0).Add(4, 0, kAbs, 1.5).Add(1, 0, kMet, 6.0).Add(6, 1, kAbs, 1.0);
    return a;
  }
  static void MakeSlotTarget(const Slots& aim) {
    core::WorkRecord& w = core::WorkTable[0];
    engine::SimulateSlotsReflectance(aim.s.Ids, aim.s.Amounts, aim.s.Layers, aim.s.Classes, w.TargetSpectra,
                                     w.SubstrateSpectra);
  }
  // The first batch mixed from `batch` with its quantities in the can, written as the Re-Input
  // dialog leaves row 0 and row 1.
  static void Mix(const Slots& batch, double top = 400.0, double base = 300.0) {
    for (int r : {0, 1}) {
      core::HistoryRecord& h = core::HistoryTable[r];
      h.Slots = batch.s;
      engine::WeightBeforeAdding(h) = top;
      engine::BaseWeightBeforeAdding(h) = base;
    }
  }
  static void Allow(int layer, int cls, std::initializer_list<int> ids) {
    for (int id : ids) core::CorrectionSelection.states[layer * 4 + cls][id] = 1;
  }
  static double MeanDeltaE(const core::AngleSpectra& a) {
    double sum = 0.0;
    for (int g = 0; g < 5; ++g)
      sum += core::DeltaEab(core::SpectrumToLab(a[g]), core::SpectrumToLab(core::WorkTable[0].TargetSpectra[g]));
    return sum / 5.0;
  }
  static int Done(int slot) { return core::CalcProgressBlock.stageCount[slot].done.load(); }
  static int Outputs() {
    int n = 0;
    while (n < core::kOutputCount && core::OutputTable[n].Slots.Ids[0] != -1) ++n;
    return n;
  }

  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

TEST_F(MultiLayerCorrectionTest, AnAppendCorrectionBringsATenPercentShortTrialBackToTheTarget) {
  const Slots aim = Aim();
  MakeSlotTarget(aim);
  Slots short_batch = aim;
  short_batch.s.Amounts[0] *= 0.9;
  Mix(short_batch);
  Allow(0, kAbs, {0, 1, 2, 4});  // 2 and 4 are in the base coat already
  Allow(1, kAbs, {2, 3});
  core::AngleSpectra before{};
  engine::SimulateSlotsReflectance(short_batch.s.Ids, short_batch.s.Amounts, short_batch.s.Layers,
                                   short_batch.s.Classes, before, core::WorkTable[0].SubstrateSpectra);
  ASSERT_GT(MeanDeltaE(before), 0.3);

  CorrectMultiLayerThread(std::stop_token{}, 1);

  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << ::testing::PrintToString(prompter_->Texts());
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 6);
  EXPECT_EQ(Done(core::AbsorptionLower), 2);  // colorants 0 and 1
  EXPECT_EQ(Done(core::AbsorptionUpper), 2);  // 2 may go on top although it is in the base coat
  EXPECT_EQ(Done(core::FinalMatch), 4);
  EXPECT_EQ(Outputs(), 4);
  EXPECT_EQ(core::CurrentOutput, 0);
  const core::OutputRecord& best = core::OutputTable[0];
  EXPECT_LT(MeanDeltaE(best.PredictedSpectra), 0.3);
  EXPECT_GT(best.BatchTotals[0], 400.0);  // the top coat
  EXPECT_GT(best.BatchTotals[1], 300.0);  // the base coat
  // The trial row takes the best prediction and colours, not its formula.
  const core::HistoryRecord& row = core::HistoryTable[1];
  EXPECT_EQ(row.TrialSpectra, best.PredictedSpectra);
  EXPECT_EQ(row.ColourValues[2][3], best.ColourValues[2][3]);
  EXPECT_EQ(row.Slots.Amounts[0], short_batch.s.Amounts[0]);
}

// REMAKE on a base-coat-only formula without an effect colorant: the top-coat and the
// base-coat metallic and pearl stages never run, the batch quantities are the base coat's
// alone, and the outputs are the same on one thread and on four.
TEST_F(MultiLayerCorrectionTest, StageConditionsAndTheSameOutputsForAnyThreadCount) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 0;
  Slots aim;
  aim.Add(2, 0, kAbs, 3.0).Add(4, 0, kAbs, 1.5);
  MakeSlotTarget(aim);
  Slots batch = aim;
  batch.s.Amounts[1] = 1.2;
  Mix(batch, 400.0, 250.0);
  for (int layer = 0; layer < 2; ++layer)
    for (int cls = 0; cls < 4; ++cls) Allow(layer, cls, {0, 1});
  core::LowAmountSubstitute[kAbs][1] = 4;  // 1 stands in for 4, which the base coat holds

  CorrectMultiLayerThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(Done(core::AbsorptionLower), 1);
  EXPECT_EQ(Done(core::FlopLower), 2);
  for (int slot : {core::MetallicLower, core::PearlLower, core::AbsorptionUpper, core::MetallicUpper, core::PearlUpper,
                   core::FlopUpper})
    EXPECT_EQ(Done(slot), 0) << slot;
  const int n = Outputs();
  ASSERT_EQ(n, 3);
  std::vector<core::OutputRecord> one(core::OutputTable, core::OutputTable + n);
  for (const core::OutputRecord& o : one) {
    EXPECT_EQ(o.BatchTotals[0], 400.0) << "REMAKE keeps the only coat's quantity, not the base field's 250";
    EXPECT_EQ(o.BatchTotals[1], 0.0);
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(o.Slots.Ids[i] != -1 && o.Slots.Layers[i] == 1) << i;
  }

  core::ClearCalcProgress();
  core::ClearOutputData(0);
  CorrectMultiLayerThread(std::stop_token{}, 4);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  ASSERT_EQ(Outputs(), n);
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(std::memcmp(&one[k].Slots, &core::OutputTable[k].Slots, sizeof one[k].Slots), 0) << k;
    EXPECT_EQ(one[k].PredictedSpectra, core::OutputTable[k].PredictedSpectra) << k;
  }
}

// Without any optimisation every try is the base formula: the added colorant keeps amount 0
// and is taken out again, and the additives keep their base amounts.
TEST_F(MultiLayerCorrectionTest, WithoutOptimisationTheAddedColorantIsTakenOutAgain) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 2;
  const Slots aim = Aim();
  MakeSlotTarget(aim);
  Mix(aim);
  core::HistoryTable[0].ExtraIds[6] = 3;
  core::HistoryTable[0].ExtraAmounts[6] = 4.0f;
  Allow(0, kFlop, {0});
  CorrectMultiLayerThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  ASSERT_EQ(Outputs(), 1);
  const core::OutputRecord& o = core::OutputTable[0];
  EXPECT_EQ(std::memcmp(&o.Slots, &aim.s, sizeof aim.s), 0);
  EXPECT_FLOAT_EQ(o.ExtraAmounts[6], 4.0f);
  EXPECT_LT(MeanDeltaE(o.PredictedSpectra), 1e-9);
}

// Runs that end without a result leave the outputs and the trial row as they were.
TEST_F(MultiLayerCorrectionTest, FailedAndStoppedRunsWriteNothing) {
  struct Case {
    const char* name;
    int coat, correction_type;
    bool full_group, allow, stop;
    double base_quantity;
    std::string message;
    std::int32_t status;
  };
  const Case cases[] = {
      {"nothing to try", 108, 1, false, false, false, 300.0, std::string(kNothingToTry), core::kCalcFailed},
      {"a group holds all 15 slots", 108, 1, true, true, false, 300.0, std::string(kNothingToTry), core::kCalcFailed},
      {"no try has an add-only correction", 108, 1, false, true, false, 1000.0, std::string(kNoAddOnlyCorrection),
       core::kCalcFailed},
      {"not a slot coat type", 0, 1, false, true, false, 300.0, "", core::kCalcFailed},
      {"stopped", 109, 0, false, true, true, 300.0, "", core::kCalcStopped},
  };
  for (const Case& c : cases) {
    prompter_->Clear();
    ClearCalcRefusal();
    core::ClearCalcProgress();
    core::ClearOutputData(0);
    core::CorrectionSelection = core::CorrectionSelectionRecord{};
    core::CorrectionSelection.work = 0;
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = c.coat;
    w.CorrectionType = c.correction_type;
    Slots batch = Aim();
    if (c.full_group) {
      batch = Slots{};
      for (int i = 0; i < 15; ++i) batch.Add(i % 8, 0, kAbs, 1.0);
    }
    Mix(batch, 400.0, c.base_quantity);
    if (c.allow) Allow(0, c.full_group ? kAbs : kFlop, {c.full_group ? 8 : 0, 1});
    core::HistoryTable[1].TrialSpectra[0][0] = 0.25;
    const core::HistoryRecord row = core::HistoryTable[1];
    core::ReferenceCorrectionSwitch = 1;
    std::stop_source source;
    if (c.stop) source.request_stop();
    CorrectMultiLayerThread(source.get_token(), 1);
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), c.status) << c.name;
    // A failure leaves its reason for the user interface, which shows it once; the worker
    // itself opens no box.
    EXPECT_TRUE(prompter_->Texts().empty()) << c.name;
    if (c.status == core::kCalcFailed) {
      EXPECT_FALSE(CalcRefusalReason().empty()) << c.name;
      if (!c.message.empty()) {
        EXPECT_EQ(CalcRefusalReason(), c.message) << c.name;
      }
    } else {
      EXPECT_TRUE(CalcRefusalReason().empty()) << c.name;
    }
    EXPECT_EQ(Outputs(), 0) << c.name;
    EXPECT_EQ(std::memcmp(&row, &core::HistoryTable[1], sizeof row), 0) << c.name;
    if (c.stop) {
      EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1) << c.name;
    }
    core::ReferenceCorrectionSwitch = 0;
  }
}

// Trial 0: the base formula and the quantities are row 0's, and the result goes into row 0.
TEST_F(MultiLayerCorrectionTest, TrialZeroCorrectsRowZeroItself) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 2;
  const Slots aim = Aim();
  MakeSlotTarget(aim);
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Slots = aim.s;
  engine::WeightBeforeAdding(h) = 420.0;
  engine::BaseWeightBeforeAdding(h) = 310.0;
  core::CurrentHistoryStep = 0;
  Allow(1, kAbs, {3});
  CorrectMultiLayerThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::OutputTable[0].BatchTotals[0], 420.0);
  EXPECT_EQ(core::OutputTable[0].BatchTotals[1], 310.0);
  EXPECT_EQ(h.TrialSpectra, core::OutputTable[0].PredictedSpectra);
}

// A laboratory refinish corrected by appending works from the first batch's formula, while
// the quantities and the result belong to the current trial.
TEST_F(MultiLayerCorrectionTest, ALaboratoryAppendStartsFromTheFirstBatch) {
  core::WorkRecord& w = core::WorkTable[0];
  w.JobMode = 0;  // "Laboratory Refinishing"
  const Slots aim = Aim();
  MakeSlotTarget(aim);
  Mix(aim);
  Slots other;
  other.Add(5, 0, kAbs, 2.0).Add(7, 1, kAbs, 1.0);
  for (int r : {2, 3}) {
    core::HistoryTable[r].Slots = other.s;
    engine::WeightBeforeAdding(core::HistoryTable[r]) = 400.0;
    engine::BaseWeightBeforeAdding(core::HistoryTable[r]) = 300.0;
  }
  core::CurrentHistoryStep = 3;
  Allow(1, kAbs, {3});
  const core::HistoryRecord row2 = core::HistoryTable[2];
  CorrectMultiLayerThread(std::stop_token{}, 1);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  ASSERT_EQ(Outputs(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(core::OutputTable[0].Slots.Ids[i], aim.s.Ids[i]) << i;
  EXPECT_EQ(core::HistoryTable[3].TrialSpectra, core::OutputTable[0].PredictedSpectra);
  EXPECT_EQ(std::memcmp(&row2, &core::HistoryTable[2], sizeof row2), 0);
}

}  // namespace
}  // namespace calc::testing
