// "Re-Input": which dialog opens, what it receives, what OK writes back and stores, the
// re-entered formula, and the total colour material.

#include <gtest/gtest.h>

#include <string>

#include "app/editions/standard/standard_window_access.h"
#include "app/editions/standard/tests/standard_fake.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/reinput_exchange.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/reinput/reinput_dialog.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

class ReInputTest : public testing::StandardTest {
 protected:
  static constexpr int kWork = 3;
  void SetUp() override {
    StandardTest::SetUp();
    core::CurrentWork = kWork;
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].TargetSpectra[0][0] = 0.4;
    // Every dialog records what it was given and answers `answer_`, after `edit_`.
    auto fake = [this](const char* name) {
      return [this, name] {
        opened_ = name;
        // The copies are taken before `edit_` runs, so they hold what the launcher passed in and
        // not what the test typed. `edit_` and `answer_` are read when the dialog opens, so a test
        // can set them after SetUp.
        seen_ = core::ReinputExchange;
        seen_slots_ = core::ReinputSlotExchange;
        if (edit_) edit_();
        return answer_;
      };
    };
    answers_.Answer(gui::reinput::kReinputDialogId, fake("CReinput"));
    answers_.Answer(gui::reinput::kReinputConvertDialogId, fake("Reinput2"));
    answers_.Answer(gui::reinput::kReinputThreeDialogId, fake("CReinput4"));
    answers_.Answer(gui::reinput::kReinputCandyDialogId, fake("CReinput5"));
    answers_.Answer(gui::reinput::kReinputSlotsDialogId, fake("CReinput6"));
  }

  std::string opened_;
  core::ReinputExchangeRecord seen_{};
  core::ReinputSlotExchangeRecord seen_slots_{};
  std::function<void()> edit_;
  int answer_ = platform::ui::IDOK;
};

TEST_F(ReInputTest, AThreeCoatCandidateSplitsItsTotalsByLayer) {
  core::WorkTable[kWork].CoatType = 4;
  // Step -1 means that no trial is shown, so the re-input works on the candidate that
  // CurrentOutput selects, here number 2. The dialog sees this as mark -1 with candidate 2.
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 2;
  core::OutputRecord& o = core::OutputTable[2];
  const double amounts[6] = {10.0, 20.0, 30.0, 40.0, 5.0, 6.0};  // slots 5 and 6 are the top layer
  // Id 0 is a real colorant here and its 10.0 counts. Indices 0 to 3 add up to 100.0 for the base,
  // indices 4 and 5 to 11.0 for the top.
  for (int k = 0; k < 6; ++k) o.Formula.Ids[k] = k, o.Formula.Amounts[k] = amounts[k];
  o.Formula.Ids[core::kMetallicSlot0] = 1, o.Formula.Amounts[core::kMetallicSlot0] = 0.456;  // top
  o.ExtraIds[0] = 7, o.ExtraAmounts[0] = 2.0f;                                               // base
  o.ExtraIds[6] = 8, o.ExtraAmounts[6] = 1.0f;                                               // top
  ReInputFromMainWindow(window_);

  EXPECT_EQ(opened_, "CReinput4");
  EXPECT_EQ(seen_.mark, -1);
  EXPECT_EQ(seen_.candidate, 2);
  EXPECT_EQ(seen_.ids[4], 4);
  EXPECT_DOUBLE_EQ(seen_.totals[0], 0.0) << "a candidate has no weight before adding";
  // Totals 1 and 4 carry the extras of one layer each: the top's 1.0 from extra 6 and the base's
  // 2.0 from extra 0. Totals 2 and 5 are whole layers, extras included: 12.456 for the top and
  // 102.0 for the base.
  EXPECT_DOUBLE_EQ(seen_.totals[1], 1.0);
  EXPECT_DOUBLE_EQ(seen_.totals[2], 5.0 + 6.0 + 0.456 + 1.0);
  EXPECT_DOUBLE_EQ(seen_.totals[4], 2.0);
  EXPECT_DOUBLE_EQ(seen_.totals[5], 100.0 + 2.0);
  // The total colour material: colorants only, rounded through "%6.2f".
  core::WorkRecord& w = core::WorkTable[kWork];
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(w), 100.0);
  // The extras are left out here: 5.0 + 6.0 + 0.456 = 11.456, which the two decimals turn into
  // 11.46. The format is six wide, hence the leading blank in the control text below, while
  // "100.00" fills the width.
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal2(w), 11.46);
  EXPECT_EQ(window_.texts[std_ids::kTotalColourBase], "100.00");
  EXPECT_EQ(window_.texts[std_ids::kTotalColourTop], " 11.46");
  EXPECT_TRUE(window_.Saw("panels"));
  EXPECT_TRUE(window_.Saw("fields"));
  // The slot is emptied first, so the 11.46 found after the read can only have come from the
  // work's file.
  core::ClearWorkSlot(kWork);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal2(core::WorkTable[kWork]), 11.46) << "stored";
}

TEST_F(ReInputTest, ACandyTrialCountsItsMetallicsInTheBaseAndARemakeAddsNothing) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.CoatType = 6;
  w.CorrectionType = 0;  // remake
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  h.TrialKind = 2;
  h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 50.0;
  h.Formula.Ids[core::kMetallicSlot0] = 2, h.Formula.Amounts[core::kMetallicSlot0] = 73.456;
  h.Formula.Ids[4] = 3, h.Formula.Amounts[4] = 8.0;  // top
  // A nonzero addition is planted so that the remake's reset shows: the dialog must receive 0.0,
  // and the stored step must hold 0.0 as well.
  engine::GroupedAdditions(h)[0] = 5.0;
  h.StepDoubles[2] = 900.0;
  h.SideDoubles[2] = 300.0;
  // Only the exchange is changed, as a dialog would do it. The 60.0 reaches the trial's formula
  // and the totals because OK copies the exchange back.
  edit_ = [] { core::ReinputExchange.amounts[0] = 60.0; };
  ReInputFromMainWindow(window_);

  EXPECT_EQ(opened_, "CReinput5");
  EXPECT_EQ(seen_.mark, 1);
  EXPECT_DOUBLE_EQ(seen_.additions[0], 0.0) << "a remake passes no additions";
  EXPECT_DOUBLE_EQ(seen_.totals[2], 900.0);
  EXPECT_DOUBLE_EQ(seen_.totals[5], 300.0);
  // With coat type 6 the metallic slot belongs to the first layer: 60.0 + 73.456 = 133.456,
  // rounded to 133.46. With coat type 4 the same slot counted in the second layer.
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(w), 133.46) << "60 + 73.456, rounded";
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal2(w), 8.0);
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[1].Formula.Amounts[0], 60.0);
  EXPECT_DOUBLE_EQ(engine::GroupedAdditions(core::HistoryTable[1])[0], 0.0) << "and on file stays 0";
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 2) << "edited, not re-entered";
}

// A formula typed in anew no longer matches the colour measured for the old one. The trial
// therefore keeps its formula but loses its spectra, colour values and texture, and returns to
// TrialKind 0 and StepValue -1. Each of these fields starts with a different value, so that a
// forgotten one shows.
TEST_F(ReInputTest, AReenteredTrialLosesItsColourDataAndTheTrialBeforeIsShown) {
  core::WorkTable[kWork].CoatType = 0;
  core::CurrentHistoryStep = 3;
  core::HistoryRecord& h = core::HistoryTable[3];
  h.TrialKind = 2;
  h.StepValue = 4;
  h.TrialSpectra[0][0] = 0.3;
  h.ColourValues[0][3] = 1.5;
  h.TextureValues[0] = 2.0f;
  h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 10.0;
  // The mark is how the dialog tells the launcher that the formula was re-entered and not just
  // edited. Without it TrialKind stays as it was, as the candy test shows.
  edit_ = [] { core::ReinputExchange.mark = core::kReinputReentered; };
  ReInputFromMainWindow(window_);

  EXPECT_EQ(opened_, "CReinput");
  // The shown step moves from 3 to 2, yet the changed record has to be stored under step 3, which
  // is why step 3 is read back below.
  EXPECT_EQ(core::CurrentHistoryStep, 2);
  EXPECT_TRUE(window_.Saw("images 1"));
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 3, core::kHistoryRead), 0);
  const core::HistoryRecord& stored = core::HistoryTable[3];
  EXPECT_EQ(stored.TrialKind, 0);
  EXPECT_EQ(stored.StepValue, -1);
  EXPECT_EQ(stored.TrialSpectra[0][0], 0.0);
  EXPECT_EQ(stored.ColourValues[0][3], 0.0);
  EXPECT_EQ(stored.TextureValues[0], 0.0f);
  EXPECT_EQ(stored.Formula.Ids[0], 1);
}

TEST_F(ReInputTest, ConversionWorksEditTheirSourceFormulaOnlyWhileACandidateIsShown) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.CoatType = 0;
  // In this mode the work has a source formula of its own in TargetFormula. Which formula is
  // edited depends on what is shown: with step 0 the trial's through the usual dialog, with step
  // -1 the source formula through "Reinput2".
  w.CalculationMode = 2;
  w.TargetFormula.Ids[0] = 5, w.TargetFormula.Amounts[0] = 70.0;
  w.ExtraIds[0] = 9, w.ExtraAmounts[0] = 3.456f;
  w.FormulaSlotFlags[0] = 1;
  core::CurrentHistoryStep = 0;
  core::HistoryTable[0].Formula.Ids[0] = 1;
  ReInputFromMainWindow(window_);
  EXPECT_EQ(opened_, "CReinput") << "a trial is shown: the coat type's dialog";

  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  // A prediction is planted in the shown candidate. It was made from the old source formula, so
  // re-entering that formula has to clear it.
  core::OutputTable[0].PredictedSpectra[0][0] = 0.5;
  edit_ = [] {
    core::ReinputExchange.amounts[0] = 80.0;
    core::ReinputExchange.mark = core::kReinputReentered;
  };
  ReInputFromMainWindow(window_);
  EXPECT_EQ(opened_, "Reinput2");
  EXPECT_EQ(seen_.ids[0], 5);
  EXPECT_FLOAT_EQ(seen_.additive_amounts[0], 3.456f);
  EXPECT_DOUBLE_EQ(w.TargetFormula.Amounts[0], 80.0);
  EXPECT_EQ(w.FormulaSlotFlags[0], 0) << "the fix flags are released";
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.0);
  // The source formula's total includes its additives: 80.0 + 3.456 = 83.456, rounded to 83.46. A
  // candidate's total counts its colorants without the extras.
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(w), 83.46) << "colorants and additives, rounded";
}

// The 99.0 typed into the exchange must stay there: the candidate keeps its 10.0. The panels are
// still redrawn after Cancel, but the fields are not refreshed and no total is written to a
// control.
TEST_F(ReInputTest, CancelStoresNothing) {
  core::WorkTable[kWork].CoatType = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::OutputTable[0].Formula.Ids[0] = 1;
  core::OutputTable[0].Formula.Amounts[0] = 10.0;
  answer_ = platform::ui::IDCANCEL;
  edit_ = [] { core::ReinputExchange.amounts[0] = 99.0; };
  ReInputFromMainWindow(window_);
  EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], 10.0);
  EXPECT_TRUE(window_.Saw("panels"));
  EXPECT_FALSE(window_.Saw("fields"));
  EXPECT_TRUE(window_.texts.empty());
}

// Before the start-up data are loaded the tables hold nothing to re-enter: not even a
// remake's reset of the trial's additions may happen.
TEST_F(ReInputTest, NothingHappensBeforeTheStartUpDataAreLoaded) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.CoatType = 0;
  // A remake is chosen because it is the case that zeroes additions. If the start-up check came
  // after that step, the 2.0 below would already be lost.
  w.CorrectionType = 0;
  core::CurrentHistoryStep = 0;
  core::HistoryTable[0].Formula.Ids[0] = 1;
  engine::GroupedAdditions(core::HistoryTable[0])[0] = 2.0;
  window_.startup_loaded = false;
  ReInputFromMainWindow(window_);
  EXPECT_TRUE(opened_.empty());
  EXPECT_DOUBLE_EQ(engine::GroupedAdditions(core::HistoryTable[0])[0], 2.0);
  EXPECT_TRUE(window_.events.empty());

  // The same tables with only the flag changed now open the dialog, which shows that the flag
  // alone held the first call back.
  window_.startup_loaded = true;
  ReInputFromMainWindow(window_);
  EXPECT_EQ(opened_, "CReinput");
}

TEST_F(ReInputTest, SlotFormulasGoThroughTheSlotExchange) {
  core::WorkRecord& w = core::WorkTable[kWork];
  // This coat type keeps its formula in Slots, where every entry names its own layer, so the
  // launcher fills ReinputSlotExchange. The correction type is not the remake's 0, so the addition
  // of 2.0 is passed on.
  w.CoatType = 108;
  w.CorrectionType = 1;
  core::CurrentHistoryStep = 0;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Slots.Ids[0] = 3, h.Slots.Layers[0] = 0, h.Slots.Amounts[0] = 40.0;
  h.Slots.Ids[1] = 4, h.Slots.Layers[1] = 1, h.Slots.Classes[1] = 1, h.Slots.Amounts[1] = 12.5;
  engine::SlotAdditions(h)[1] = 2.0;
  edit_ = [] { core::ReinputSlotExchange.amounts[1] = 15.0; };
  ReInputFromMainWindow(window_);
  EXPECT_EQ(opened_, "CReinput6");
  EXPECT_EQ(seen_slots_.ids[1], 4);
  // An unused slot reaches the dialog with id -1, because 0 can be a colorant's id.
  EXPECT_EQ(seen_slots_.ids[2], -1);
  EXPECT_EQ(seen_slots_.layers[1], 1);
  EXPECT_DOUBLE_EQ(seen_slots_.additions[1], 2.0);
  EXPECT_DOUBLE_EQ(h.Slots.Amounts[1], 15.0);
  // The layer number picks the total: slot 0 in layer 0 gives 40.0, and slot 1 in layer 1 gives
  // its edited 15.0.
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(w), 40.0);
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal2(w), 15.0);
}

}  // namespace
}  // namespace app
