// The eight-language window's Re-Input by coat type: which dialog runs, and what reaches the
// trial; candy formulas go through the slot form and back into their grouped places.

#include "app/mainwindow/tools/re_input_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/mainwindow/tests/work_data_fixture.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "engine/recipe/job_fields.h"
#include "gui/reinput/reinput_dialog.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

namespace reinput = gui::reinput;

class EditionReinputFlowTest : public testing::WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    core::CurrentWork = 0;
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = 0;
  }
  void TearDown() override {
    // The work's coat type and the exchange records are the process's: leave them as found.
    core::ClearWorkSlot(0);
    core::ClearReinputExchange();
    core::ClearReinputSlotExchange();
    WorkDataTest::TearDown();
  }
  // The shown trial: absorption 0 (base) and absorption 4 (top of the layered types).
  void Trial(int coat) {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = static_cast<std::int16_t>(coat);
    w.CorrectionType = 0;
    core::HistoryRecord& h = core::HistoryTable[0];
    for (auto& id : h.Formula.Ids) id = -1;
    for (auto& id : h.Slots.Ids) id = -1;
    std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
    h.Formula.Ids[0] = 6, h.Formula.Amounts[0] = 30.0;
    h.Formula.Ids[4] = 2, h.Formula.Amounts[4] = 20.0;
    h.Slots.Ids[0] = 6, h.Slots.Layers[0] = 0, h.Slots.Classes[0] = 0, h.Slots.Amounts[0] = 30.0;
    core::ClearReinputExchange();
    core::ClearReinputSlotExchange();
    core::ReinputExchange.mark = 0;
  }
  platform::testkit::ModalAnswers answers_;
};

TEST_F(EditionReinputFlowTest, EachCoatTypeRunsItsDialog) {
  struct Case {
    int coat, dialog;
    bool slots;  // the dialog edits the slot record
  } const cases[] = {
      {0, reinput::kEditionReinputDialogId, false},   {3, reinput::kEditionReinputDialogId, false},
      {4, reinput::kEditionThreeCoatDialogId, false}, {5, reinput::kEditionThreeCoatDialogId, false},
      {6, reinput::kEditionSlotDialogId, true},       {7, reinput::kEditionSlotDialogId, true},
      {108, reinput::kEditionSlotDialogId, true},     {109, reinput::kEditionSlotDialogId, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coat);
    Trial(c.coat);
    answers_.AnswerNext(c.dialog, [&] {
      // Every grouped coat type's formula is packed into the slot record too, top positions
      // in layer 1.
      if (c.coat < 100) {
        EXPECT_EQ(core::ReinputSlotExchange.ids[0], 6);
        EXPECT_EQ(core::ReinputSlotExchange.ids[4], 2);
        EXPECT_EQ(core::ReinputSlotExchange.layers[4], c.coat >= 4 ? 1 : 0);
      }
      if (c.slots) {
        EXPECT_EQ(core::ReinputSlotExchange.ids[0], 6);
        core::ReinputSlotExchange.amounts[0] = 25.0;
      } else {
        EXPECT_EQ(core::ReinputExchange.ids[0], 6);
        core::ReinputExchange.amounts[0] = 25.0;
      }
      return platform::ui::IDOK;
    });
    const ReinputOutcome out = ReInputShown(0, kEditionReinputDialogs);
    EXPECT_TRUE(out.ok);
    EXPECT_FALSE(out.reentered);
    ASSERT_EQ(answers_.Answered().back(), c.dialog);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    const core::HistoryRecord& h = core::HistoryTable[0];
    if (core::IsWorkSlotCoatType(c.coat)) {
      EXPECT_DOUBLE_EQ(h.Slots.Amounts[0], 25.0);
    } else {
      EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 25.0);
      EXPECT_EQ(h.Formula.Ids[4], 2);
      EXPECT_DOUBLE_EQ(h.Formula.Amounts[4], 20.0);
    }
  }
  // Return leaves the trial as it was.
  Trial(4);
  answers_.AnswerNext(reinput::kEditionThreeCoatDialogId, [] {
    core::ReinputExchange.amounts[0] = 99.0;
    return platform::ui::IDCANCEL;
  });
  EXPECT_FALSE(ReInputShown(0, kEditionReinputDialogs).ok);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 30.0);
}

// A candy row whose class or layer changed goes to the next free place of that class in its
// layer; the totals, additives and Data Clear's mark come back too.
TEST_F(EditionReinputFlowTest, CandySlotsReturnToTheirGroupedPlaces) {
  Trial(6);
  core::HistoryTable[0].SideDoubles[2] = 300.0;  // the base layer's final weight
  answers_.AnswerNext(reinput::kEditionSlotDialogId, [] {
    core::ReinputSlotExchangeRecord& s = core::ReinputSlotExchange;
    EXPECT_EQ(s.layers[4], 1);
    EXPECT_EQ(s.classes[core::kPearlSlot0], 2);
    EXPECT_DOUBLE_EQ(s.totals[5], 300.0);
    EXPECT_EQ(CandySlotRefusal(6, s), "");
    s.classes[0] = 1;  // absorption 0 becomes a metallic colorant of the base layer
    s.classes[4] = 3;  // absorption 4 a flop control of the top layer
    s.ids[9] = 8, s.classes[9] = 2, s.layers[9] = 0, s.amounts[9] = 5.0;
    return platform::ui::IDOK;
  });
  ASSERT_TRUE(ReInputShown(0, kEditionReinputDialogs).ok);
  const core::HistoryRecord& h = core::HistoryTable[0];
  EXPECT_EQ(h.Formula.Ids[0], -1);
  EXPECT_EQ(h.Formula.Ids[4], -1);
  EXPECT_EQ(h.Formula.Ids[core::kMetallicSlot0], 6);
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[core::kMetallicSlot0], 30.0);
  EXPECT_EQ(h.Formula.Ids[core::kPearlSlot0], 8);
  EXPECT_EQ(h.Formula.Ids[core::kFlopSlot0 + 2], 2);  // the top layer's flop-control place
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[core::kFlopSlot0 + 2], 20.0);
  EXPECT_DOUBLE_EQ(h.SideDoubles[2], 300.0);

  core::ReinputSlotExchangeRecord s{};
  for (auto& id : s.ids) id = -1;
  s.ids[0] = 3, s.classes[0] = 1, s.layers[0] = 1;  // candy has no metallic place on top
  EXPECT_EQ(CandySlotRefusal(6, s), "Row 1: the top layer of this candy formula has no metallic place left.");
  s.layers[0] = 0;
  for (int r = 1; r < 5; ++r) s.ids[r] = 3, s.classes[r] = 1;  // four metallic colorants for three places
  EXPECT_EQ(CandySlotRefusal(6, s), "Row 4: the base layer of this candy formula has no metallic place left.");
}

// A remake enters no additions: the trial's stored ones go before the dialog opens, also when
// it is then left with Return; an addition work hands them over.
TEST_F(EditionReinputFlowTest, ARemakeDropsTheTrialsAdditions) {
  for (const int correction : {0, 1}) {
    SCOPED_TRACE(correction);
    Trial(0);
    core::WorkTable[0].CorrectionType = static_cast<std::int16_t>(correction);
    core::HistoryRecord& h = core::HistoryTable[0];
    engine::GroupedAdditions(h)[0] = 5.0;
    engine::AdditiveAdditions(h)[2] = 1.5f;
    const double kept = correction == 1 ? 5.0 : 0.0;
    answers_.AnswerNext(reinput::kEditionReinputDialogId, [&] {
      EXPECT_DOUBLE_EQ(core::ReinputExchange.additions[0], kept);
      return platform::ui::IDCANCEL;
    });
    EXPECT_FALSE(ReInputShown(0, kEditionReinputDialogs).ok);
    EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[0], kept);
    EXPECT_FLOAT_EQ(engine::AdditiveAdditions(h)[2], correction == 1 ? 1.5f : 0.0f);
  }
  // A coat type without a Re-Input face opens nothing and leaves a remake's additions alone.
  Trial(50);
  core::HistoryRecord& h = core::HistoryTable[0];
  engine::GroupedAdditions(h)[0] = 5.0;
  EXPECT_FALSE(ReInputShown(0, kEditionReinputDialogs).ok);
  EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[0], 5.0);
}

// Without a trial the batch weights come from the candidate, a formula on a 100 basis, layer
// by layer: three-coat bases hold absorption 1-4, flop control 1 and other materials 1-5.
TEST_F(EditionReinputFlowTest, ACandidateOpensWithItsLayersWeights) {
  struct Case {
    int coat, dialog;
    double top[3], base[3];  // before adding, other materials, final weight
  } const cases[] = {
      {0, reinput::kEditionReinputDialogId, {0, 4, 99}, {0, 0, 0}},
      {4, reinput::kEditionThreeCoatDialogId, {0, 3, 53}, {0, 1, 46}},
  };
  // The output table is the process's: leave it as found.
  const auto saved = std::make_unique<core::OutputRecord>(core::OutputTable[0]);
  const int saved_output = core::CurrentOutput;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coat);
    Trial(c.coat);
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::OutputRecord& o = core::OutputTable[0];
    const double amounts[core::kGroupedSlots] = {10, 10, 10, 10, 20, 20, 0, 0, 0, 0, 0, 0, 5, 5, 5};
    for (int k = 0; k < core::kGroupedSlots; ++k)
      o.Formula.Ids[k] = amounts[k] != 0 ? 1 : -1, o.Formula.Amounts[k] = amounts[k];
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), std::int16_t{-1});
    o.ExtraIds[0] = 2, o.ExtraAmounts[0] = 1.0f;  // with the base of a layered coat
    o.ExtraIds[7] = 3, o.ExtraAmounts[7] = 3.0f;  // with the top
    answers_.AnswerNext(c.dialog, [&] {
      for (int f = 0; f < 3; ++f) {
        EXPECT_DOUBLE_EQ(core::ReinputExchange.totals[f], c.top[f]) << f;
        EXPECT_DOUBLE_EQ(core::ReinputExchange.totals[3 + f], c.base[f]) << f;
      }
      return platform::ui::IDCANCEL;
    });
    EXPECT_FALSE(ReInputShown(0, kEditionReinputDialogs).ok);
  }
  core::OutputTable[0] = *saved;
  core::CurrentOutput = saved_output;
}

// The five-language, command-folder and weighing windows hand over the formula, additions,
// fix flags and batch weights only; the trial's limits, other materials and group choices stay
// as stored whatever the dialog returns, and the window's mixing method decides the additions.
core::ReinputExchangeRecord FormulaOnlySeen;
int FormulaOnlyDialog(int) {
  FormulaOnlySeen = core::ReinputExchange;
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  x.amounts[0] = 25.0;
  x.limits[0][0] = 1.0, x.limits[1][0] = 2.0;
  x.additive_ids[3] = 9, x.additive_amounts[3] = 4.0f;
  x.choices[0] = 2;
  return platform::ui::IDOK;
}
int NoSlotDialog() { return platform::ui::IDCANCEL; }

TEST_F(EditionReinputFlowTest, TheFormulaOnlyWindowsLeaveLimitsAndOtherMaterialsAlone) {
  for (const int appending : {0, 1}) {
    SCOPED_TRACE(appending);
    Trial(0);
    core::WorkRecord& w = core::WorkTable[0];
    w.CorrectionType = 1;  // the work appends; the window's setting wins
    w.JobInt16_5294[0] = 1;
    core::HistoryRecord& h = core::HistoryTable[0];
    h.ThirdAmounts[0] = 7.0, h.FourthAmounts[0] = 8.0;
    h.ExtraIds[3] = 5, h.ExtraAmounts[3] = 2.0f;
    engine::GroupedAdditions(h)[0] = 5.0;
    h.StepDoubles[2] = 120.0;
    const ReinputDialogs dialogs{FormulaOnlyDialog, NoSlotDialog, nullptr, true, appending};
    ASSERT_TRUE(ReInputShown(0, dialogs).ok);
    EXPECT_DOUBLE_EQ(FormulaOnlySeen.amounts[0], 30.0);
    EXPECT_DOUBLE_EQ(FormulaOnlySeen.additions[0], appending == 1 ? 5.0 : 0.0);
    EXPECT_DOUBLE_EQ(FormulaOnlySeen.totals[2], 120.0);
    EXPECT_DOUBLE_EQ(FormulaOnlySeen.limits[0][0], 0.0);
    EXPECT_EQ(FormulaOnlySeen.additive_ids[3], -1);
    EXPECT_EQ(FormulaOnlySeen.choices[0], 0);
    EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 25.0);
    EXPECT_DOUBLE_EQ(h.ThirdAmounts[0], 7.0);
    EXPECT_DOUBLE_EQ(h.FourthAmounts[0], 8.0);
    EXPECT_EQ(h.ExtraIds[3], 5);
    EXPECT_FLOAT_EQ(h.ExtraAmounts[3], 2.0f);
    EXPECT_EQ(w.JobInt16_5294[0], 1);
  }
  // A candidate opens with its batch weights at 0.
  const auto saved = std::make_unique<core::OutputRecord>(core::OutputTable[0]);
  const int saved_output = core::CurrentOutput;
  Trial(0);
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::OutputTable[0].Formula.Ids[0] = 1, core::OutputTable[0].Formula.Amounts[0] = 100.0;
  ASSERT_TRUE(ReInputShown(0, ReinputDialogs{FormulaOnlyDialog, NoSlotDialog, nullptr, true, -1}).ok);
  for (double total : FormulaOnlySeen.totals) EXPECT_DOUBLE_EQ(total, 0.0);
  EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], 25.0);
  core::OutputTable[0] = *saved;
  core::CurrentOutput = saved_output;
}

// The five-language windows total the formula as entered: after Data Clear the shown step
// moves back, but the work's colour material is that of the re-entered formula.
TEST_F(EditionReinputFlowTest, TheFiveLanguageTotalIsTheEnteredFormulas) {
  Trial(0);
  core::HistoryTable[1] = core::HistoryTable[0];
  core::HistoryTable[0].Formula.Amounts[0] = 70.0;  // the step shown after Data Clear
  core::CurrentHistoryStep = 1;
  core::ReinputExchange.mark = 1;
  answers_.AnswerNext(138, [] {
    core::ReinputExchangeRecord& x = core::ReinputExchange;
    x.amounts[0] = 30.0, x.amounts[4] = 20.04;
    x.mark = core::kReinputReentered;
    return platform::ui::IDOK;
  });
  std::string ratio;
  const ReinputOutcome out = FiveLanguageReInput(0, ratio);
  ASSERT_TRUE(out.ok);
  EXPECT_TRUE(out.reentered);
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  EXPECT_EQ(ratio, "  50.0");
  EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 50.0);
}

// A convert-mode work's own formula: the five-language windows hand over and total only the
// colorants; the work's other materials and group choices are left as stored, and the exchange
// names no step or candidate.
TEST_F(EditionReinputFlowTest, TheFiveLanguageWorkFormulaLeavesOtherMaterialsOut) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CalculationMode = 1000;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 3;
  for (auto& id : w.TargetFormula.Ids) id = -1;
  w.TargetFormula.Ids[0] = 6, w.TargetFormula.Amounts[0] = 40.0;
  w.TargetFormula.Ids[6] = 2, w.TargetFormula.Amounts[6] = 12.5;
  std::fill(std::begin(w.ExtraIds), std::end(w.ExtraIds), std::int16_t{-1});
  w.ExtraIds[0] = 9, w.ExtraAmounts[0] = 7.0f;
  w.JobInt16_5294[0] = 1;
  answers_.AnswerNext(reinput::kReinputConvertDialogId, [] {
    const core::ReinputExchangeRecord& x = core::ReinputExchange;
    EXPECT_EQ(x.mark, 0);
    EXPECT_EQ(x.candidate, 0);
    EXPECT_EQ(x.ids[6], 2);
    EXPECT_EQ(x.additive_ids[0], -1);
    EXPECT_EQ(x.additive_amounts[0], 0.0);
    return platform::ui::IDOK;
  });
  std::string ratio;
  ASSERT_TRUE(FiveLanguageReInput(0, ratio).ok);
  EXPECT_EQ(ratio, "  52.5");
  EXPECT_DOUBLE_EQ(engine::JobRatioPercent(w), 52.5);
  EXPECT_EQ(w.ExtraIds[0], 9);
  EXPECT_FLOAT_EQ(w.ExtraAmounts[0], 7.0f);
  EXPECT_EQ(w.JobInt16_5294[0], 1);
  w.CalculationMode = 0;
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The colour-material totals after a re-entry, per layer by coat type: a solid counts its
// absorption colorants and the first flop-control agent only; the layered types split the
// groups between base and top.
TEST(ReinputLayerSumsTest, LayerTotalsByCoatType) {
  core::GroupedFormula f{};
  // Absorption 0-5, metallic 6-8, pearl 9-11, flop control 12-14: slot k holds 2^k / 1000.
  for (int k = 0; k < core::kGroupedSlots; ++k) f.Ids[k] = k, f.Amounts[k] = (1 << k) / 1000.0;
  core::SlotFormula s{};
  for (int k = 0; k < core::kSlotCount; ++k) s.Ids[k] = -1;
  auto bits = [](std::initializer_list<int> slots) {
    double v = 0.0;
    for (int k : slots) v += (1 << k) / 1000.0;
    return v;
  };
  const struct {
    int coat;
    double base, top;
  } cases[] = {
      {0, bits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), 0.0},
      {3, bits({0, 1, 2, 3, 4, 5, 12}), 0.0},
      {4, bits({0, 1, 2, 3, 12}), bits({4, 5, 6, 7, 8, 9, 10, 11, 13, 14})},
      {6, bits({0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13}), bits({4, 5, 14})},
  };
  for (const auto& c : cases) {
    double sums[2];
    ReinputLayerSums(c.coat, f, s, sums);
    EXPECT_NEAR(sums[0], c.base, 1e-9) << c.coat;
    EXPECT_NEAR(sums[1], c.top, 1e-9) << c.coat;
  }
}

}  // namespace
}  // namespace app
