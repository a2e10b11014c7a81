// The weighing window's remaining-paint entry: the typed cups checked, and what is left taken
// as the shown step's coat quantities, a candidate becoming the first batch first.

#include "app/editions/weighing/wpx_remaining.h"

#include <gtest/gtest.h>

#include "app/editions/weighing/wpx_weighing.h"
#include "app/editions/weighing/wpx_window.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/weighing_window_state.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/weighing/remain_entry.h"
#include "platform/testkit/driver.h"

namespace app {
namespace {

namespace testkit = platform::testkit;

// An empty text from WpxRemainRefusal means the entry is accepted. A total equal to its cup
// passes, as nothing is left in it, and a single cup may be 0; with two cups the second needs a
// weight of its own, so 0 g of cup is refused even with 90 g typed as its total.
TEST(WpxRemainingPaint, TypedCupsAreRefusedWhenACupOutweighsItsPaintOrASecondCupIsMissing) {
  const struct {
    int cups;
    float cup0, cup1;
    double gross0, gross1;
    bool refused;
  } cases[] = {
      {1, 50.0f, 0.0f, 49.9, 0.0, true},    {1, 50.0f, 0.0f, 50.0, 0.0, false}, {1, 0.0f, 0.0f, 0.0, 0.0, false},
      {2, 50.0f, 40.0f, 80.0, 0.0, true},   {2, 50.0f, 0.0f, 80.0, 90.0, true}, {2, 50.0f, 40.0f, 80.0, 39.0, true},
      {2, 50.0f, 40.0f, 80.0, 90.0, false},
  };
  for (const auto& c : cases) {
    WpxRemainEntry e;
    e.cups = c.cups;
    e.cup[0] = c.cup0, e.cup[1] = c.cup1, e.gross[0] = c.gross0, e.gross[1] = c.gross1;
    EXPECT_EQ(!WpxRemainRefusal(e, 0).empty(), c.refused) << c.cups << " " << c.gross0 << " " << c.gross1;
  }
  // The total stays at 0, which is less than the 1 g cup, so this entry is refused in whatever
  // language is asked for.
  WpxRemainEntry bad;
  bad.cup[0] = 1.0f;
  EXPECT_EQ(WpxRemainRefusal(bad, 0), "Cup or Total Remain weight is Invalid. Please check it.");
  EXPECT_EQ(WpxRemainRefusal(bad, 5), "カップ重量、または残塗料重量が無効です。再度入力してください。");
  // No entry is refused without a word: another language is told in English.
  for (const int language : {3, 12}) EXPECT_EQ(WpxRemainRefusal(bad, language), WpxRemainRefusal(bad, 0)) << language;
}

// Runs on the main window's data fixture and puts back the global settings these tests change.
class WpxRemainingPaintTest : public window_testing::MainWindowTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so the language set after it is the one that holds.
    MainWindowTest::SetUp();
    core::CurrentLanguage = 0;  // whatever an earlier test left
  }
  void TearDown() override {
    core::CurrentCorrectionMix = 0;
    core::DefaultBatchQuantity[0] = default_quantities_[0];
    core::DefaultBatchQuantity[1] = default_quantities_[1];
    MainWindowTest::TearDown();
  }
  // Copied while the fixture object is being made, which is before SetUp and the test body, so
  // TearDown has the untouched values to put back.
  const float default_quantities_[2] = {core::DefaultBatchQuantity[0], core::DefaultBatchQuantity[1]};
};

// What is left is total less cup for each coat: 250 - 40 = 210 g of base and 400.5 - 60 = 340.5 g
// of top.
TEST_F(WpxRemainingPaintTest, ALayeredCandidateBecomesTheFirstBatchWithWhatIsLeftInBothCups) {
  core::CurrentCorrectionMix = 1;  // APPEND
  core::DefaultBatchQuantity[0] = 300.0f;
  core::DefaultBatchQuantity[1] = 500.0f;
  core::OutputRecord& candidate = core::OutputTable[2];
  candidate.Formula.Ids[0] = 7;
  candidate.Formula.Amounts[0] = 100.0;
  // The coat type is set on the candidate alone; the work receives it only when the paint is
  // taken.
  database::OutputCoatType(candidate) = 4;  // three-coat
  core::CurrentOutput = 2;
  core::CurrentHistoryStep = -1;
  ASSERT_TRUE(WpxRemainLayered(0));

  WpxRemainEntry e;
  e.cups = 2;
  e.cup[0] = 40.0f, e.gross[0] = 250.0, e.cup[1] = 60.0f, e.gross[1] = 400.5;
  WpxTakeRemainingPaint(0, e);
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  EXPECT_EQ(core::WorkTable[0].CoatType, 4);

  // Empties the table in memory and reads the step back, so the checks below see what was stored
  // and not what was still lying in memory.
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  core::HistoryRecord& first = core::HistoryTable[0];
  EXPECT_EQ(first.Formula.Ids[0], 7);
  EXPECT_EQ(StepSourceCandidate(first), 2);
  // The weights before adding keep the default batches, 300 g base and 500 g top, while the final
  // weights hold what is left.
  EXPECT_EQ(engine::BaseWeightBeforeAdding(first), 300.0) << "the first coat's default batch";
  EXPECT_EQ(engine::WeightBeforeAdding(first), 500.0);
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(first), 210.0);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(first), 340.5);
  // State 2 on both coats counts as weighed out; the step forward refuses an APPEND step whose
  // state is 1.
  EXPECT_EQ(WpxWeighState(first, 0), 2);
  EXPECT_EQ(WpxWeighState(first, 1), 2);
}

TEST_F(WpxRemainingPaintTest, TheEntryOpensWithTheShownStepsCupWeightsAndEmptyOnTheCandidateView) {
  core::WorkTable[0].CoatType = 4;  // three-coat: two cups
  core::HistoryRecord& step = core::HistoryTable[1];
  step.CupGrams[0] = 41.5f, step.CupGrams[1] = 58.0f;
  core::CurrentHistoryStep = 1;
  WpxRemainEntry e = WpxRemainStart(0);
  EXPECT_EQ(e.cups, 2);
  EXPECT_FLOAT_EQ(e.cup[0], 41.5f);
  EXPECT_FLOAT_EQ(e.cup[1], 58.0f);
  // The totals are not carried over from the step; they start at 0 and have to be typed.
  EXPECT_EQ(e.gross[0], 0.0);

  // The step still stores 58 g for its second cup, but a single coat must not pass it on.
  core::WorkTable[0].CoatType = 0;  // one cup: the second stays empty
  e = WpxRemainStart(0);
  EXPECT_EQ(e.cups, 1);
  EXPECT_FLOAT_EQ(e.cup[0], 41.5f);
  EXPECT_EQ(e.cup[1], 0.0f);

  core::OutputTable[0].Formula.Ids[0] = 7;
  core::CurrentOutput = 0;
  // Step 1 keeps its cups in the table; it is the view at -1 that makes the entry start empty.
  core::CurrentHistoryStep = -1;
  e = WpxRemainStart(0);
  EXPECT_EQ(e.cup[0], 0.0f) << "a candidate has no cup yet";
}

// A trial measured on the candidate view: the first batch's quantities by method and by whether
// the formula is layered, a three-coat slot formula always, a multi-layer one by its slots.
TEST_F(WpxRemainingPaintTest, AFirstBatchStartsFromTheDefaultQuantitiesOfItsCoatsOrTheWorksOwn) {
  core::DefaultBatchQuantity[0] = 300.0f;
  core::DefaultBatchQuantity[1] = 500.0f;
  engine::BatchSize(core::WorkTable[0]) = 700.0;
  engine::BaseBatchSize(core::WorkTable[0]) = 600.0;
  // A second_layer_slot of -1 leaves the formula with the first layer only, which is what
  // separates the two rows of coat type 108.
  const struct {
    int mix, coat, second_layer_slot;
    double before, base_before;
  } cases[] = {
      {1, 109, -1, 500.0, 300.0},  // three-coat slot formula: two coats
      {1, 108, -1, 300.0, 0.0},    // multi-layer with one layer: one coat
      {1, 108, 3, 500.0, 300.0},   // multi-layer with both layers
      {1, 4, -1, 500.0, 300.0},   {1, 0, -1, 300.0, 0.0}, {0, 109, -1, 700.0, 600.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mix << " " << c.coat << " " << c.second_layer_slot);
    core::CurrentCorrectionMix = c.mix;
    core::WorkTable[0].CoatType = c.coat;
    core::ClearHistoryData(0);
    core::HistoryRecord& first = core::HistoryTable[0];
    first.Slots.Ids[0] = 4, first.Slots.Layers[0] = 0, first.Slots.Classes[0] = 0, first.Slots.Amounts[0] = 50.0;
    if (c.second_layer_slot >= 0) {
      // Layer 1 in any used slot makes the multi-layer formula a layered one; here slot 3 is used,
      // with slots 1 and 2 left empty.
      const int s = c.second_layer_slot;
      first.Slots.Ids[s] = 6, first.Slots.Layers[s] = 1, first.Slots.Classes[s] = 0, first.Slots.Amounts[s] = 50.0;
    }
    // The record is already the shown step, so WpxStartFirstBatch only has to give it its
    // quantities and store it.
    core::CurrentHistoryStep = 0;
    WpxStartFirstBatch(0);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), c.before);
    // Nothing has been added or used yet, so the final weight starts equal to the weight before
    // adding.
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), c.before);
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(core::HistoryTable[0]), c.base_before);
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(core::HistoryTable[0]), c.base_before);
  }
}

// Each case spoils one thing in a state that could step forward and names the answer expected;
// after that the step from batch to batch and the one from a candidate are followed in full.
TEST_F(WpxRemainingPaintTest, TheStepForwardRefusesInItsOrderAndOpensAStepWithBothCoatsOfTheOneBefore) {
  // A layered work with a measured first batch of 200 g base and 450 g top, weighed out.
  auto prepare = [] {
    // Rebuilds the work and its steps for each case, because the cases change global records and
    // would otherwise add up.
    core::WorkRecord& w = core::WorkTable[0];
    w = core::WorkRecord{};
    w.CoatType = 4;
    engine::BatchSize(w) = 700.0;
    engine::BaseBatchSize(w) = 300.0;
    core::ClearHistoryData(0);
    core::HistoryRecord& first = core::HistoryTable[0];
    first.Formula.Ids[0] = 7, first.Formula.Amounts[0] = 55.0;
    first.ExtraIds[0] = 2, first.ExtraAmounts[0] = 1.5f;
    engine::FinalWeight(first) = 450.0;
    engine::BaseFinalWeight(first) = 200.0;
    // A left-over on the next step, which opening that step has to wipe; it is checked as 0
    // further down.
    engine::OtherMaterialsWeight(core::HistoryTable[1]) = 9.0;
    first.TrialKind = 2;
    first.TrialSpectra[0][0] = 0.3;
    // Weighed out, as APPEND demands before it goes on. The case that sets this to 1 is refused,
    // and the same state passes under REMAKE.
    WpxWeighState(first, 0) = 2;
    // The first batch comes from candidate 1 while the calls below pass 2, so going on from the
    // candidate view would replace it. That needs a yes, and the callback's false gives kDeclined.
    StepSourceCandidate(first) = 1;
    first.CupGrams[0] = 41.0f, first.CupGrams[1] = 57.5f;
    core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
    core::CurrentHistoryStep = 0;
    core::CurrentCorrectionMix = 1;
  };
  const struct {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing and work on the global
    // tables.
    void (*change)();
    WpxForward result;
    const char* text;
  } cases[] = {
      {"radar formula", [] { core::WorkTable[0].WorkEditionFlag = 1; }, WpxForward::kRadarFormula,
       "Forbiden to access color matching function. This formula is millimeter-wave radar corresponding type."},
      {"no results",
       [] {
         // No results is a matter of the candidate view, so the step goes to -1 along with the
         // cleared prediction.
         core::CurrentHistoryStep = -1;
         core::OutputTable[0].PredictedSpectra[0][0] = 0.0;
       },
       WpxForward::kNoResults, ""},
      {"rest not weighed", [] { WpxWeighState(core::HistoryTable[0], 0) = 1; }, WpxForward::kRemainNotWeighed,
       "Not yet completed weighing rest paint. "},
      {"rest not weighed, remake", [] { core::CurrentCorrectionMix = 0; }, WpxForward::kStepped, ""},
      {"no trial", [] { core::HistoryTable[0].TrialSpectra[0][0] = 0.0; }, WpxForward::kNoTrial,
       "Please Set Trial Color."},
      {"last step",
       [] {
         // Step 3 has no trial either, yet the answer is the last step and not a missing trial;
         // REMAKE keeps the weighing check out of the way.
         core::CurrentHistoryStep = 3;
         core::CurrentCorrectionMix = 0;
       },
       WpxForward::kLastStep, ""},
      {"other candidate declined", [] { core::CurrentHistoryStep = -1; }, WpxForward::kDeclined, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepare();
    c.change();
    // A refusal must leave the shown step where it was, so it is noted before the call.
    const int before = core::CurrentHistoryStep;
    const WpxForward result = WpxStepForward(0, 2, [] { return false; });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(WpxForwardText(result, 0), c.text);
    // The pager's refusals are said in English and Japanese only.
    EXPECT_EQ(WpxForwardText(result, 5).empty(), *c.text == '\0');
    EXPECT_TRUE(WpxForwardText(result, 12).empty());
    if (result != WpxForward::kStepped) {
      EXPECT_EQ(core::CurrentHistoryStep, before);
    }
  }

  prepare();
  ASSERT_EQ(WpxStepForward(0, 2, {}), WpxForward::kStepped);
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  core::HistoryRecord& opened = core::HistoryTable[1];
  // The paint and formula go on, but the trial does not: the first batch had kind 2, and the new
  // step waits for its own.
  EXPECT_EQ(opened.TrialKind, -1);
  EXPECT_EQ(opened.Formula.Ids[0], 7);
  EXPECT_EQ(opened.ExtraAmounts[0], 1.5f);
  EXPECT_EQ(engine::WeightBeforeAdding(opened), 450.0);
  // The 450 g left of the first batch is both the start and, until something is added, the final
  // weight of the new one.
  EXPECT_EQ(engine::FinalWeight(opened), 450.0);
  EXPECT_EQ(engine::BaseWeightBeforeAdding(opened), 200.0) << "the first coat's batch goes on too";
  EXPECT_EQ(engine::BaseFinalWeight(opened), 200.0);
  EXPECT_EQ(opened.CupGrams[0], 41.0f) << "the cups go on with the paint";
  EXPECT_EQ(opened.CupGrams[1], 57.5f);
  EXPECT_EQ(engine::OtherMaterialsWeight(opened), 0.0);

  // From the candidate view onto an empty first batch: the candidate, the work's quantities.
  prepare();
  // With the first batch emptied there is nothing to replace, so the step succeeds without a
  // question being answered.
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  core::OutputTable[2].Formula.Ids[0] = 9;
  database::OutputCoatType(core::OutputTable[2]) = 6;
  ASSERT_EQ(WpxStepForward(0, 2, {}), WpxForward::kStepped);
  core::HistoryRecord& first = core::HistoryTable[0];
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  EXPECT_EQ(first.Formula.Ids[0], 9);
  EXPECT_EQ(StepSourceCandidate(first), 2);
  // APPEND is still set, but this way in takes the work's 700 g and 300 g, not the default
  // quantities WpxStartFirstBatch would use.
  EXPECT_EQ(engine::FinalWeight(first), 700.0);
  EXPECT_EQ(engine::BaseWeightBeforeAdding(first), 300.0);
  EXPECT_EQ(core::WorkTable[0].CoatType, 6);
}

// The window's remaining-paint entry is the picture dialog: it opens on the shown cups with
// their weights to one decimal ("----.-" for a second cup a single coat has not), keeps a wrong
// entry open and hands a right one back, and Cancel hands back nothing.
TEST_F(WpxRemainingPaintTest, TheEntryDialogKeepsAWrongEntryOpenAndHandsBackARightOne) {
  namespace ids = gui::weighing::ids;
  WpxRemainEntry one;
  one.cup[0] = 55.0f;
  // The script has to be registered before the dialog is opened, because the opening call returns
  // only when the dialog has closed.
  testkit::OnNextModal([&](testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Remaining Paint");
    EXPECT_EQ(d.Text(ids::kFirstCup), "  55.0");
    EXPECT_EQ(d.Text(ids::kSecondCup), "----.-");
    d.Type(ids::kFirstTotal, "50");
    d.Leave(ids::kFirstTotal);
    // The answer is queued ahead of Enter, which raises the message: a total of 50 g is less than
    // the 55 g cup.
    prompts_.Answer(platform::ui::IDOK);
    d.Enter();
    EXPECT_TRUE(d.dialog().IsModalRunning());
    // The caller's entry is written only when the dialog is accepted, so a refused try leaves it
    // as it was.
    EXPECT_EQ(one.gross[0], 0.0) << "nothing handed back yet";
    d.Type(ids::kFirstTotal, "180.54");
    d.Leave(ids::kFirstTotal);
    d.Enter();
  });
  // Goes through the window's default hook, which shows that the window itself opens this dialog;
  // the later parts call RunRemainEntry directly.
  EXPECT_EQ(COrbanthDlgWPX::Hooks{}.remain(one), platform::ui::IDOK);
  EXPECT_EQ(one.cup[0], 55.0f);
  EXPECT_NEAR(one.gross[0], 180.5, 1e-4);  // kept to one decimal
  ASSERT_FALSE(prompts_.Texts().empty());
  EXPECT_EQ(prompts_.Texts().back(), "Cup or Total Remain weight is Invalid. Please check it.");

  WpxRemainEntry two;
  two.cups = 2;
  two.cup[0] = 40.0f, two.cup[1] = 30.0f;
  // Both totals exceed their cups, 240 over 40 and 130 over 30, so one Enter is enough.
  testkit::OnNextModal([&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ids::kSecondCup), "  30.0");
    d.Type(ids::kFirstTotal, "240");
    d.Leave(ids::kFirstTotal);
    d.Type(ids::kSecondTotal, "130");
    d.Leave(ids::kSecondTotal);
    d.Enter();
  });
  EXPECT_EQ(RunRemainEntry(two), platform::ui::IDOK);
  EXPECT_EQ(two.cup[1], 30.0f);
  EXPECT_NEAR(two.gross[0], 240.0, 1e-4);
  EXPECT_NEAR(two.gross[1], 130.0, 1e-4);

  // A total of 10 g is below the 30 g cup and Enter would refuse it, but Escape closes without
  // that check and the caller keeps 130.
  WpxRemainEntry kept = two;
  testkit::OnNextModal([&](testkit::Driver& d) {
    d.Type(ids::kSecondTotal, "10");
    d.Leave(ids::kSecondTotal);
    EXPECT_TRUE(d.Escape());
  });
  EXPECT_EQ(RunRemainEntry(kept), platform::ui::IDCANCEL);
  EXPECT_NEAR(kept.gross[1], 130.0, 1e-4);
}

}  // namespace
}  // namespace app
