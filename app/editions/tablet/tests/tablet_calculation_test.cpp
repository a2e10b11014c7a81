// The tablet window's calculation: corrections and formulations through the one worker and in the
// window, their steps, stops and refusals, what a finished or declined run stores, and the stage
// panel of a formulation computed in the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/tablet/tests/tablet_window_fixture.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "database/evaluation/trial_residuals.h"
#include "database/store/trial_fields.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/recipe/correction_by_weight.h"
#include "engine/texture/image_band_prediction.h"
#include "gui/common/message.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = kvrs_ids;

using tablet_testing::TabletWindowTest;

TEST(TabletCalculation, TheProgressCaptionSaysHowTheRunStands) {
  struct Case {
    int status, language;
    std::string_view caption;
  } const cases[] = {
      {core::kCalcRunning, 0, "Correction Progressing..."}, {core::kCalcRunning, 5, "修正計算実行中..."},
      {core::kCalcDone, 0, "Calculate Completed"},          {core::kCalcDone, 5, "計算完了"},
      {core::kCalcStopped, 0, "Terminate Calculation!!"},   {core::kCalcStopped, 5, "計算中断!!"},
      {core::kCalcFailed, 0, "Can not Calculation!!"},      {core::kCalcFailed, 5, "Can not Calculation!!"},
  };
  for (const Case& c : cases) EXPECT_EQ(TabletProgressCaption(c.status, c.language), c.caption) << c.status;
}

// A solid, or a coat-free work showing a solid candidate, calculates without a target; the
// others match what the target itself carries.
TEST(TabletCalculation, TheTextureKindComesFromTheTargetAndTheShownCoatType) {
  struct Case {
    int coat, candidate_coat;
    bool target, image, texture;
    int kind;
  } const cases[] = {
      {3, 0, false, false, false, 0},  {-1, 3, false, true, true, 0},  {-1, 0, false, false, false, -1},
      {0, 3, false, false, false, -1}, {0, 0, true, false, false, 0},  {0, 0, true, true, false, 1},
      {4, 0, true, true, true, 2},     {108, 0, true, false, true, 3}, {-1, 6, true, true, false, 1},
  };
  const core::WorkRecord saved = core::WorkTable[0];
  const core::OutputRecord saved_output = core::OutputTable[2];
  for (const Case& c : cases) {
    core::WorkRecord& w = core::WorkTable[0];
    w = core::WorkRecord{};
    w.CoatType = c.coat;
    w.TargetSpectra[0][0] = c.target ? 0.4 : 0.0;
    w.ImageStats.Rows[0][0][0] = c.image ? 1.5f : 0.0f;
    w.TextureValues[core::kTextureSg15] = c.texture ? 2.0f : 0.0f;
    database::OutputCoatType(core::OutputTable[2]) = c.candidate_coat;
    EXPECT_EQ(TabletTextureKind(0, 2), c.kind) << c.coat << " " << c.candidate_coat << " " << c.target;
  }
  core::WorkTable[0] = saved;
  core::OutputTable[2] = saved_output;
}

TEST_F(TabletWindowTest, TwoCoatCorrectionStoresOutputZeroInTheTrialAndClicksWaitForIt) {
  MeasuredFirstBatch();
  worker_.body = [] {
    core::OutputRecord& best = core::OutputTable[0];
    for (int i = 0; i < core::kGroupedSlots; ++i) best.Formula.Ids[i] = -1;
    best.Formula.Ids[0] = 3;
    best.Formula.Amounts[0] = 20.0;
    best.PredictedSpectra[0][0] = 0.4;
    best.BatchTotals[0] = 1125.0;
  };
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    CorrectOnTheWorker();
    d.Click(id::kCalculation);
    ASSERT_EQ(worker_.started, (std::vector<std::string>{"CorrectTwoCoatThread"}));
    ASSERT_TRUE(dlg.Core().Calc().Active());
    EXPECT_EQ(d.TimerInterval(kTabletPollTimer), 1000u);
    EXPECT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_EQ(d.Text(id::kCalculation), "Calc Terminate");

    // While the worker runs nothing else acts on the work.
    for (int control : {id::kNextWork, id::kPreviousHistory, id::kNextCandidate, id::kSearch, id::kExit})
      d.Click(control);
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_TRUE(d.FireTimer(kTabletPollTimer));  // a tick while it runs only draws
    EXPECT_TRUE(dlg.Core().Calc().Active());
    d.Screenshot("tablet-correction-running.png");

    Release();
    ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_TRUE(dlg.Core().MayAct());
    EXPECT_EQ(core::CurrentHistoryStep, 1) << "the corrected trial is shown";
    d.Screenshot("tablet-correction-done.png");
  });

  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  core::HistoryRecord& h = core::HistoryTable[1];
  EXPECT_EQ(h.Formula.Ids[0], 3);
  EXPECT_EQ(h.Formula.Amounts[0], 20.0);
  // The trial holds what to add to the first batch, not the uncorrected step.
  EXPECT_GT(engine::GroupedAdditions(h)[0], 0.0);  // 10 % of 1000 g to 20 % of 1125 g
}

// Before the correction worker is confirmed the window evaluates the measured trials: the
// references' image-band residuals are the trials', not what the last formulation left.
TEST_F(TabletWindowTest, ACorrectionOnTheWorkerRebuildsTheResidualsFromTheTrialsFirst) {
  constexpr float kLeftOver = 9.0f;
  MeasuredFirstBatch();
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    CorrectOnTheWorker();
    const std::int32_t kept_type = core::MeasureConditions.MeasureType;
    core::MeasureConditions.MeasureType = 1;  // one image angle
    core::WorkTable[0].ImageStats.Rows[0][0][0] = 1.0f;
    std::fill(std::begin(core::HistoryTable[0].ImageStats.Rows[0][3]),
              std::begin(core::HistoryTable[0].ImageStats.Rows[0][3]) + engine::kImageBandCount, 20.0f);
    for (auto& row : core::ReferenceFormulaSet.imageBandResidual)
      for (auto& angle : row) std::fill(std::begin(angle), std::end(angle), kLeftOver);
    core::ReferenceCorrectionSwitch.store(0);
    core::BaseDataReady.store(0);

    d.Click(id::kCalculation);
    ASSERT_EQ(worker_.started, (std::vector<std::string>{"CorrectTwoCoatThread"}));
    ASSERT_TRUE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::TextureKind, 1);
    EXPECT_EQ(core::BaseDataReady.load(), 1);
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
    const auto after_start = core::ReferenceFormulaSet.imageBandResidual[0][0];
    EXPECT_NE(after_start[0], kLeftOver);
    EXPECT_NE(after_start[0], 0.0f) << "the trial's bands take a row";
    EXPECT_EQ(core::ReferenceFormulaSet.imageBandResidual[1][0][0], 0.0f) << "one measured trial, one row";
    database::PredictTrialTextures(0, 0);  // the trials' rows once more
    for (int b = 0; b < engine::kImageBandCount; ++b)
      EXPECT_FLOAT_EQ(after_start[b], core::ReferenceFormulaSet.imageBandResidual[0][0][b]) << b;
    core::MeasureConditions.MeasureType = kept_type;
    Release();
    ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
  });
}

// Work 0 with its first batch and C1 measured, C1 shown.
void MeasuredFirstCorrection() {
  core::HistoryRecord& c1 = core::HistoryTable[1];
  c1 = core::HistoryTable[0];
  c1.Formula.Amounts[0] = 15.0;
  c1.TrialSpectra[0][0] = 0.3;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
}

// A measured C1 is corrected into C2: the press moves on first, and C1 keeps its formula.
TEST_F(TabletWindowTest, CalculationOnAMeasuredStepCorrectsIntoTheNextStep) {
  MeasuredFirstBatch();
  MeasuredFirstCorrection();
  worker_.body = [] { core::OutputTable[0].Formula.Amounts[0] = 20.0; };
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    CorrectOnTheWorker();
    d.Click(id::kCalculation);
    EXPECT_EQ(worker_.started, (std::vector<std::string>{"CorrectTwoCoatThread"}));
    EXPECT_EQ(core::CurrentHistoryStep, 2);
    Release();
    ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());
  });
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 2);
  EXPECT_EQ(core::HistoryTable[1].Formula.Amounts[0], 15.0) << "the measured step keeps what was mixed";
}

// The next step measured too, or the pager's last step measured: the press says so and runs nothing.
TEST_F(TabletWindowTest, CalculationRefusesAMeasuredStepWithoutAFreeStepAfterIt) {
  MeasuredFirstBatch();
  MeasuredFirstCorrection();
  for (int t = 2; t <= 3; ++t) {
    core::HistoryTable[t] = core::HistoryTable[1];
    ASSERT_EQ(core::AccessHistoryData(0, t, core::kHistoryWrite), 0);
  }
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    CorrectOnTheWorker();
    for (int shown : {3, 2}) {
      while (core::CurrentHistoryStep > shown) d.Click(id::kPreviousHistory);
      ASSERT_EQ(core::CurrentHistoryStep, shown);
      prompts_.Clear();
      d.Click(id::kCalculation);
      EXPECT_TRUE(worker_.started.empty()) << shown;
      EXPECT_EQ(core::CurrentHistoryStep, shown);
      EXPECT_EQ(
          prompts_.Texts(),
          std::vector<std::string>{"Your histry position already measured. Please move to right history position."})
          << shown;
    }
    // The same refusal in Japanese, and without a word in any other language.
    for (const auto& [language, texts] :
         {std::pair{5,
                    std::vector<std::string>{"指定の履歴位置は既に計測データが存在します. 履歴位置を変更して下さい."}},
          std::pair{1, std::vector<std::string>{}}}) {
      core::CurrentLanguage = language;
      prompts_.Clear();
      d.Click(id::kCalculation);
      core::CurrentLanguage = 0;
      EXPECT_EQ(prompts_.Texts(), texts) << language;
      EXPECT_TRUE(worker_.started.empty()) << language;
      EXPECT_EQ(core::CurrentHistoryStep, 2) << language;
    }
  });
}

// The tablet calculates from the target's texture values as they are: a press does not complete
// a missing sparkle grade from the area and intensity, as other windows do.
TEST_F(TabletWindowTest, APressLeavesTheTargetsTextureValuesAsTheyAre) {
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  w.TextureValues[core::kTextureSi15] = 4.0f;
  w.TextureValues[core::kTextureSa15] = 6.0f;
  w.TextureValues[core::kTextureSg15] = 0.0f;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    CorrectOnTheWorker();
    d.Click(id::kCalculation);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::WorkTable[0].TextureValues[core::kTextureSg15], 0.0f);
    Release();
    ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
  });
}

// A run that the poll finds stopped says so in the window's language, as the button's stop does.
TEST_F(TabletWindowTest, ARunStoppedElsewhereIsReportedInTheWindowsLanguage) {
  MeasuredFirstBatch();
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    CorrectOnTheWorker();
    for (const auto& [language, text] : {std::pair{core::kLanguageJapanese, "計算中断!!"},
                                         std::pair{core::kLanguageEnglish, "Terminate Calculation!!"}}) {
      core::CurrentLanguage = language;
      d.Click(id::kCalculation);
      ASSERT_TRUE(dlg.Core().Calc().Active()) << language;
      Release();
      core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped);
      prompts_.Clear();
      ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
      EXPECT_FALSE(dlg.Core().Calc().Active()) << language;
      EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{text}) << language;
      worker_.Rearm();
      while (core::CurrentHistoryStep > 0) d.Click(id::kPreviousHistory);
    }
    core::CurrentLanguage = 0;
  });
}

TEST_F(TabletWindowTest, StoppedCorrectionStoresNothingAndTheWindowActsAgain) {
  MeasuredFirstBatch();
  worker_.body = [] { core::OutputTable[0].Formula.Amounts[0] = 77.0; };
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    EXPECT_EQ(pauses_, std::vector<int>{1000}) << "the finished start-up panel";
    CorrectOnTheWorker();
    d.Click(id::kCalculation);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    // The press during the run stops it: the worker ends at its next check and nothing it
    // made is kept; the stop's text stays a second.
    d.Click(id::kCalculation);
    EXPECT_EQ(pauses_, (std::vector<int>{1000, 1000}));
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_FALSE(d.TimerRunning(kTabletPollTimer));
    EXPECT_EQ(d.Text(id::kCalculation), "Calculation");
    EXPECT_TRUE(dlg.Core().MayAct());
    d.Click(id::kNextWork);
    EXPECT_EQ(core::CurrentWork, 1);
  });
  EXPECT_EQ(prompts_.Count(), 0u) << "a stop asked for is not reported";
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  // The press opened C1 from the first batch before the run; the run left nothing in it.
  EXPECT_EQ(core::HistoryTable[1].TrialKind, -1);
  EXPECT_EQ(core::HistoryTable[1].Formula.Amounts[0], 10.0);
}

// A solid work needs no target to be calculated (the fixture's colorants then give no
// combination); a two-coat one is refused without one.
TEST_F(TabletWindowTest, ASolidWorkWithoutATargetIsCalculated) {
  for (const int coat : {3, 0}) {
    SCOPED_TRACE(coat);
    core::ClearTargetData(0);
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = coat;
    w.TargetSpectra = {};
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    prompts_.Clear();
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      d.Click(id::kCalculation);
      if (coat == 3) {
        EXPECT_EQ(core::TextureKind, 0);
        const std::vector<std::string> texts = prompts_.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Nothing Target Information."), 0) << "past the target test";
      } else {
        EXPECT_EQ(core::TextureKind, -1);
        EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Nothing Target Information."});
        // The same refusal in Japanese, and without a word in any other language.
        for (const auto& [language, texts] :
             {std::pair{5, std::vector<std::string>{"ターゲット情報が設定されていません."}},
              std::pair{1, std::vector<std::string>{}}}) {
          core::CurrentLanguage = language;
          prompts_.Clear();
          d.Click(id::kCalculation);
          EXPECT_EQ(prompts_.Texts(), texts) << language;
        }
        core::CurrentLanguage = 0;
      }
      Release();
    });
  }
}

// A weighed first batch not yet measured is no start for a correction: the press formulates
// as from the candidates, also for a work in convert mode, and leaves the steps as they are.
TEST_F(TabletWindowTest, CalculationWithAnUnmeasuredStepShownFormulates) {
  MeasuredFirstBatch();
  core::HistoryTable[0].TrialKind = 1;  // weighed
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  core::WorkRecord& w = core::WorkTable[0];
  struct Case {
    int shown;  // step 0 weighed, or the empty step after it
    int calculation_mode;
  };
  for (const Case& k : {Case{0, 0}, Case{0, 1003}, Case{1, 0}}) {
    SCOPED_TRACE(std::to_string(k.shown) + " " + std::to_string(k.calculation_mode));
    worker_.Rearm();
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
      ASSERT_EQ(core::CurrentHistoryStep, 0) << "the work opens at its weighed step";
      core::CurrentHistoryStep = k.shown;
      const int count = core::ColorantCount[core::kAbsorption];
      const double kept[2] = {core::ClLevelSpectraW[1][0][0][0], core::ClLevelSpectraW[3][0][0][0]};
      core::ColorantCount[core::kAbsorption] = std::max(count, 4);
      for (int id : {1, 3}) core::ClLevelSpectraW[id][0][0][0] = 0.4;
      w.CoatType = 1;
      w.CalculationMode = static_cast<std::int16_t>(k.calculation_mode);
      for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 0);
      std::fill(std::begin(w.ColorantCounts), std::end(w.ColorantCounts), 0);
      for (int id : {1, 3}) w.SelectionStates[core::kAbsorption][id] = 1;
      w.ColorantCounts[core::kAbsorption] = 1;  // one of two: the worker searches
      prompts_.Clear();
      d.Click(id::kCalculation);
      EXPECT_EQ(worker_.started, std::vector<std::string>{"FormulateTwoCoatThread"});
      EXPECT_EQ(prompts_.Count(), 0u);
      Release();
      d.FireTimer(kTabletPollTimer);
      core::ColorantCount[core::kAbsorption] = count;
      core::ClLevelSpectraW[1][0][0][0] = kept[0];
      core::ClLevelSpectraW[3][0][0][0] = kept[1];
    });
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 1);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, 0) << "a formulation makes no step";
  }
}

// A new work of no coat type is calculated as a two-coat one: its selection is pruned and
// counted like any other, so that one colorant too many searches on the worker and the exact
// count fixes the formula in the window.
TEST_F(TabletWindowTest, ANewWorkOfNoCoatTypeCountsItsSelectionAsATwoCoatOne) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  struct Case {
    int asked;  // absorption colorants per formula
    std::vector<std::string> workers;
  };
  for (const Case& k : {Case{1, {"FormulateTwoCoatThread"}}, Case{2, {}}}) {
    SCOPED_TRACE(k.asked);
    worker_.started.clear();
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      // Absorption colorants 1 and 3 have primary data, 2 has none.
      const int count = core::ColorantCount[core::kAbsorption];
      const double kept[3] = {core::ClLevelSpectraW[1][0][0][0], core::ClLevelSpectraW[2][0][0][0],
                              core::ClLevelSpectraW[3][0][0][0]};
      core::ColorantCount[core::kAbsorption] = std::max(count, 4);
      for (int id : {1, 2, 3}) core::ClLevelSpectraW[id][0][0][0] = id == 2 ? 0.0 : 0.4;
      w.CoatType = core::kCoatFree;
      for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 0);
      std::fill(std::begin(w.ColorantCounts), std::end(w.ColorantCounts), 0);
      for (int id : {1, 2, 3}) w.SelectionStates[core::kAbsorption][id] = 1;
      w.ColorantCounts[core::kAbsorption] = k.asked;
      prompts_.Clear();
      d.Click(id::kCalculation);
      EXPECT_EQ(worker_.started, k.workers);
      EXPECT_EQ(w.SelectionStates[core::kAbsorption][2], 0) << "no primary data";
      if (k.workers.empty()) {
        EXPECT_EQ(w.TargetFormula.Ids[0], 1);
        EXPECT_EQ(w.TargetFormula.Ids[1], 3);
        EXPECT_EQ(w.TargetFormula.Ids[2], -1);
        const std::vector<std::string> texts = prompts_.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "There is no colorant in the formula."), 0);
      }
      Release();
      d.FireTimer(kTabletPollTimer);
      core::ColorantCount[core::kAbsorption] = count;
      for (int id : {1, 2, 3}) core::ClLevelSpectraW[id][0][0][0] = kept[id - 1];
    });
  }
}

// What the outputs' writer finds in the measuring conditions at each write.
struct TypeAtWrite : core::OutputsWrittenListener {
  void OutputsWritten() override { types.push_back(core::MeasureConditions.MeasureType); }
  std::vector<std::int32_t> types;
};

// Work 0 as a two-coat work with a measured target, stored.
void StoredTwoCoatTarget() {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  w.CoatType = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
}

// The measuring conditions' image setting, put back at the end of the test.
struct KeptMeasureType {
  KeptMeasureType() = default;
  KeptMeasureType(const KeptMeasureType&) = delete;
  KeptMeasureType& operator=(const KeptMeasureType&) = delete;
  ~KeptMeasureType() { core::MeasureConditions.MeasureType = type; }
  std::int32_t type = core::MeasureConditions.MeasureType;
};

// Absorption colorants 1 and 3 with primary data, both selected for a formula of one: the
// press searches on the worker. The colorant data are put back afterwards.
struct OneOfTwoSelected {
  explicit OneOfTwoSelected(core::WorkRecord& w)
      : count(core::ColorantCount[core::kAbsorption]),
        kept{core::ClLevelSpectraW[1][0][0][0], core::ClLevelSpectraW[3][0][0][0]} {
    core::ColorantCount[core::kAbsorption] = std::max(count, 4);
    for (int id : {1, 3}) core::ClLevelSpectraW[id][0][0][0] = 0.4;
    for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 0);
    std::fill(std::begin(w.ColorantCounts), std::end(w.ColorantCounts), 0);
    for (int id : {1, 3}) w.SelectionStates[core::kAbsorption][id] = 1;
    w.ColorantCounts[core::kAbsorption] = 1;
  }
  ~OneOfTwoSelected() {
    core::ColorantCount[core::kAbsorption] = count;
    core::ClLevelSpectraW[1][0][0][0] = kept[0];
    core::ClLevelSpectraW[3][0][0][0] = kept[1];
  }
  OneOfTwoSelected(const OneOfTwoSelected&) = delete;
  OneOfTwoSelected& operator=(const OneOfTwoSelected&) = delete;
  int count;
  double kept[2];
};

// A finished worker's outputs are stored with the first of their image files only, whatever
// image angles the measuring conditions use, and those conditions are back afterwards.
TEST_F(TabletWindowTest, AFinishedRunStoresItsOutputsWithTheFirstImageOnly) {
  core::WorkRecord& w = core::WorkTable[0];
  StoredTwoCoatTarget();
  const KeptMeasureType kept_type;
  const auto listener = std::make_shared<TypeAtWrite>();
  const auto kept_listener = core::OutputsWrittenService().Get();
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    const OneOfTwoSelected selection(w);
    core::MeasureConditions.MeasureType = 8;  // all three image angles
    d.Click(id::kCalculation);
    ASSERT_EQ(worker_.started, std::vector<std::string>{"FormulateTwoCoatThread"});
    ASSERT_TRUE(core::OutputsWrittenService().Install(listener));
    Release();
    d.FireTimer(kTabletPollTimer);
    core::OutputsWrittenService().Install(kept_listener);
    EXPECT_EQ(listener->types, std::vector<std::int32_t>{1});
    EXPECT_EQ(core::MeasureConditions.MeasureType, 8);
  });
}

// Declining the worker's confirmation starts nothing, yet the work is stored (first image file
// only) and reloaded as after a run, for a combination search and a correction alike.
TEST_F(TabletWindowTest, ADeclinedConfirmationStartsNoWorkerButStoresTheOutputs) {
  for (const bool correction : {false, true}) {
    SCOPED_TRACE(correction ? "correction" : "formulation");
    core::WorkRecord& w = core::WorkTable[0];
    if (correction) {
      MeasuredFirstBatch();
    } else {
      ClearStoredHistory();
      StoredTwoCoatTarget();
    }
    const KeptMeasureType kept_type;
    const auto listener = std::make_shared<TypeAtWrite>();
    const auto kept_listener = core::OutputsWrittenService().Get();
    COrbanthDlgKVRS::Hooks hooks = TabletHooks();
    hooks.confirm = [] { return false; };
    RunTablet(hooks, [&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
      const OneOfTwoSelected selection(w);
      if (correction) CorrectOnTheWorker();
      core::MeasureConditions.MeasureType = 8;
      ASSERT_TRUE(core::OutputsWrittenService().Install(listener));
      d.Click(id::kCalculation);
      core::OutputsWrittenService().Install(kept_listener);
      EXPECT_TRUE(worker_.started.empty());
      EXPECT_FALSE(dlg.Core().Calc().Active());
      EXPECT_EQ(listener->types, std::vector<std::int32_t>{1});
      EXPECT_EQ(core::MeasureConditions.MeasureType, 8);
    });
  }
}

TEST_F(TabletWindowTest, ScaleUpCorrectsInTheWindowOrRefusesAnOverfullCan) {
  struct Case {
    double start;
    bool stored;
    double addition, total, dump;
  };
  const Case cases[] = {{500.0, true, 50.0, 1000.0, 450.0}, {1200.0, false, 0.0, 0.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    MeasuredFirstBatch();
    // What the weighing of the first batch left: its total, which the next step starts from.
    engine::FinalWeight(core::HistoryTable[0]) = c.start;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    prompts_.Answer(platform::prompt::IDOK);
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
      core::WorkRecord& w = core::WorkTable[0];
      w.CoatType = 1;
      w.CorrectionAutoMode = 0;  // by added weight, in the window
      w.CorrectionType = 1;
      w.AppendMode = 4;  // Scale Up
      d.Click(id::kCalculation);
      EXPECT_TRUE(worker_.started.empty());
      EXPECT_FALSE(dlg.Core().Calc().Active());
      EXPECT_TRUE(dlg.Core().MayAct());
    });
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    core::HistoryRecord& h = core::HistoryTable[1];
    if (!c.stored) {
      EXPECT_EQ(h.TrialKind, -1) << "opened by the press, not corrected";
      EXPECT_EQ(prompts_.Texts().back(), "Weight Setting is Wrong. Target Volume is Larger than Current Volume.");
      continue;
    }
    EXPECT_EQ(h.TrialKind, 1);
    EXPECT_EQ(h.Formula.Ids[0], 3);
    EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[0], c.addition);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), c.total);
    EXPECT_DOUBLE_EQ(engine::OtherMaterialsWeight(h), c.dump);
  }
}

// The corrected step's colour block holds dE*ab, as the window's trial readings do, for a solid
// work as well, whose job colour difference is CIE94: the block is what the panels and the
// next correction compare.
TEST_F(TabletWindowTest, ACorrectionInTheWindowStoresTheStepsDifferencesAsDeltaEab) {
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 3;                  // solid
  for (auto& g : w.TargetSpectra)  // a chromatic target, where CIE94 and dE*ab part
    for (std::size_t b = 0; b < g.size(); ++b) g[b] = b < 10 ? 0.6 : 0.1;
  engine::FinalWeight(core::HistoryTable[0]) = 500.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    core::WorkRecord& work = core::WorkTable[0];
    work.CorrectionAutoMode = 0;
    work.CorrectionType = 1;
    work.AppendMode = 4;  // Scale Up: no optimisation
    // Colorants that give the corrected formula a colour of its own.
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(8));
    d.Click(id::kCalculation);
  });
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  const core::HistoryRecord& h = core::HistoryTable[1];
  ASSERT_EQ(h.TrialKind, 1) << "corrected";
  ASSERT_GT(h.TrialSpectra[1][5], 0.0) << "predicted";
  bool parts = false;
  for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
    SCOPED_TRACE(g);
    const core::ColourTriple s = core::SpectrumToLab(h.TrialSpectra[g]), t = core::SpectrumToLab(w.TargetSpectra[g]);
    core::ColourTriple weights{};
    const double eab = core::DeltaEab(s, t);
    parts = parts || std::abs(core::ColourDifference(s, t, weights, core::kDeltaE94, g) - eab) > 0.01;
    EXPECT_NEAR(h.ColourValues[g][0], s[0] - t[0], 1e-9);
    EXPECT_NEAR(h.ColourValues[g][3], eab, 1e-9);
  }
  EXPECT_TRUE(parts) << "the fixture must tell the two differences apart";
}

// C1 computed once already and corrected again: its old bands stay only when the target has none
// to match. (The bands are set in memory: the fixture's measuring type stores no image angles.)
TEST_F(TabletWindowTest, CorrectionInTheWindowPredictsTheStepsImageBandsWhenTheTargetHasThem) {
  constexpr float kOld = 7.0f;
  for (const bool image : {true, false}) {
    SCOPED_TRACE(image);
    MeasuredFirstBatch();
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 1;
    engine::FinalWeight(core::HistoryTable[0]) = 500.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::HistoryTable[1] = core::HistoryTable[0];
    core::HistoryTable[1].TrialKind = 1;
    engine::WeightBeforeAdding(core::HistoryTable[1]) = 500.0;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    core::ReferenceCorrectionSwitch.store(1);
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
      ASSERT_EQ(core::CurrentHistoryStep, 1);
      core::WorkRecord& work = core::WorkTable[0];
      work.CorrectionAutoMode = 0;
      work.CorrectionType = 1;
      work.AppendMode = 4;  // Scale Up: no optimisation
      work.ImageStats.Rows[0][0][0] = image ? 1.0f : 0.0f;
      for (int step : {0, 1})  // the measured batch has bands, and so has C1 from its first run
        for (auto& angle : core::HistoryTable[step].ImageStats.Rows)
          std::fill(std::begin(angle[3]), std::end(angle[3]), kOld);
      d.Click(id::kCalculation);
      ASSERT_EQ(core::CurrentHistoryStep, 1);
      core::HistoryRecord& h = core::HistoryTable[1];
      ASSERT_DOUBLE_EQ(engine::FinalWeight(h), 1000.0) << "corrected";
      engine::ImageBandValues expected{};
      if (image) {
        engine::PredictImageBands(engine::GroupsOf(h.Formula), expected, work.SubstrateSpectra[2].data());
      } else {
        for (auto& angle : expected) angle.fill(kOld);
      }
      ASSERT_NE(expected[0][0] == kOld, image);
      for (int a = 0; a < engine::kImageAngleCount; ++a)
        for (int b = 0; b < engine::kImageBandCount; ++b) EXPECT_FLOAT_EQ(h.ImageStats.Rows[a][3][b], expected[a][b]);
    });
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0) << "the stored step was not evaluated";
  }
}

// The tablet's three-coat REMAKE gives the step's slot formula what the second block leaves of
// 100, shared over its used slots 6 to 10 when they hold nothing yet.
TEST_F(TabletWindowTest, AThreeCoatRemakeSharesTheSecondBlocksRemainderOverTheSlots) {
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 4;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  core::HistoryRecord& step = core::HistoryTable[1];
  step = core::HistoryTable[0];
  step.TrialKind = 1;
  std::fill(std::begin(step.Slots.Ids), std::end(step.Slots.Ids), std::int16_t{-1});
  std::fill(std::begin(step.Slots.Amounts), std::end(step.Slots.Amounts), 0.0);
  step.Slots.Ids[6] = 2, step.Slots.Ids[9] = 3;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    core::WorkTable[0].CorrectionAutoMode = 0;
    core::WorkTable[0].CorrectionType = 0;  // REMAKE
    d.Click(id::kCalculation);
  });
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  const core::HistoryRecord& after = core::HistoryTable[1];
  const engine::SlotBlocks blocks = engine::BlocksOfCoatType(4);
  double second = 0.0;
  for (int i = 0; i < core::kGroupedSlots; ++i)
    if (blocks.second[i]) second += after.Formula.Amounts[i];
  const double share = (100.0 - std::min(second, 100.0)) / 2.0;
  ASSERT_GT(share, 0.0);
  EXPECT_DOUBLE_EQ(after.Slots.Amounts[6], share);
  EXPECT_DOUBLE_EQ(after.Slots.Amounts[9], share);
  EXPECT_EQ(after.Slots.Amounts[7], 0.0);
}

// A three-coat Append with Limit keeps the optimiser's base-coat total with the step, and the
// initial-charge warning is dialog 160 with the level the run left, not a box.
TEST_F(TabletWindowTest, AppendWithLimitOnAThreeCoatWorkKeepsTheBaseCoatTotalAndWarnsInItsOwnDialog) {
  constexpr double kStale = -7.0;
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 4;
  w.CorrectionAutoMode = 0;
  w.CorrectionType = 1;
  w.AppendMode = 0;  // Append with Limit
  w.WarningMessage = 1;
  engine::BaseBatchSize(w) = 400.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  // The weights in the cans of both coats before the correction adds to them.
  engine::WeightBeforeAdding(core::HistoryTable[0]) = 500.0;
  engine::BaseWeightBeforeAdding(core::HistoryTable[0]) = 200.0;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  core::HistoryTable[1] = core::HistoryTable[0];
  core::HistoryTable[1].TrialKind = 1;
  engine::WeightBeforeAdding(core::HistoryTable[1]) = 500.0;
  engine::BaseFinalWeight(core::HistoryTable[1]) = kStale;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  testkit::ModalAnswers answers;
  double shown_level = -1.0;
  answers.Answer(gui::kMessageDialogId, [&] {
    shown_level = core::FinalDeLevel;
    return platform::ui::IDOK;
  });
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    prompts_.Clear();
    d.Click(id::kCalculation);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
  });
  ASSERT_GT(core::FinalDeLevel, 1.2) << "the fixture's target is far from any formula";
  EXPECT_EQ(answers.Answered(), std::vector<int>{gui::kMessageDialogId});
  EXPECT_EQ(shown_level, core::FinalDeLevel);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 1);
  EXPECT_NE(engine::BaseFinalWeight(core::HistoryTable[1]), kStale);
}

// A formulation stage computed in the window shows on the information panel: its title in red
// at the top left, over a cleared panel.
TEST_F(TabletWindowTest, AStageOfAFormulationInTheWindowShowsOnTheInformationPanel) {
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    d.Paint();  // the opening's paints first
    ShowPreparationStage(kManualInitialStage, calc::WorkingFormula{});
    int red = 0;  // the glyphs' pixels, smoothed at their edges
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 250; ++x) {
        const platform::gfx::Color c = d.Pixel(id::kInformationPanel, x, y);
        red +=
            platform::gfx::GetRValue(c) > 128 && platform::gfx::GetGValue(c) < 64 && platform::gfx::GetBValue(c) < 64;
      }
    EXPECT_GT(red, 0) << "the title";
    EXPECT_EQ(d.Pixel(id::kInformationPanel, 300, 200), platform::gfx::RGB(0, 0, 0));
  });
}

}  // namespace
}  // namespace app
