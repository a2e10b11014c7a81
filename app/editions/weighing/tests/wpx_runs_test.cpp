// The weighing window's runs: the correction in the window (its weight checks, methods and
// layers) and by the worker, its refusals, stops and ends, the solid formulation with its
// completion and second pass, the search and correction, and the automatic toner addition.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>

#include "app/editions/weighing/tests/wpx_window_fixture.h"
#include "app/editions/weighing/wpx_click_areas.h"
#include "app/editions/weighing/wpx_correction.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "app/mainwindow/tests/send_command.h"
#include "app/mainwindow/tests/stored_entries.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/output_files.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "database/store/search_types.h"
#include "gui/common/message.h"
#include "gui/common/tests/click_table.h"
#include "gui/panels/tests/recorded_lines.h"
#include "gui/reinput/reinput_dialog.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/user_input.h"

namespace app {
namespace {

using namespace wpx_testing;

TEST_F(WpxWindowTest, ScaleUpAboveTheWeightSettingStoresNothingAndSaysSoInTheLanguage) {
  struct Case {
    int language;
    double current;  // what is in the can before the step
    bool stored;
    const char* message;     // nullptr: none
    float default_quantity;  // of the APPEND batch
  };
  const Case cases[] = {
      {0, 1001.0, false, "Weight Setting is Wrong! (Target Volume need smaller than Current Volume)", 1000.0f},
      {5, 1001.0, false, "計量値の設定に不都合があります。（目標重量が現在重量よりも小さい）", 1000.0f},
      {3, 1001.0, false, nullptr, 1000.0f},
      {0, 1000.0, true, nullptr, 1000.0f},  // equal weights pass
      {0, 500.0, true, nullptr, 1000.0f},
      {0, 500.0, true, nullptr, 400.0f},  // a batch above the default is not filled up
  };
  const float saved_default = core::SettingsBlock.DefaultQuantity;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current + c.language + c.default_quantity);
    core::SettingsBlock.DefaultQuantity = c.default_quantity;
    MeasuredFirstBatch(1);
    // The step opens with what the first batch left in the can, its remaining paint weighed.
    core::HistoryRecord& first = core::HistoryTable[0];
    engine::FinalWeight(first) = c.current;
    WpxWeighState(first, 0) = 2;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    std::size_t shown = 0;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      shown = prompts_.Count();  // after the start-up's own reports
      core::CurrentLanguage = c.language;
      core::CurrentCorrectionMix = 1;     // APPEND
      core::WorkTable[0].AppendMode = 4;  // Scale Up
      core::WorkTable[0].CorrectionAutoMode = 0;
      ASSERT_EQ(core::CurrentHistoryStep, 0);
      ASSERT_TRUE(OpenCorrectionStep(d));
      if (c.message) prompts_.Answer(platform::prompt::IDOK);
      Press(d, wpx_ids::kCorrection);
      EXPECT_TRUE(started_.empty()) << "corrected in the window";
      EXPECT_TRUE(dlg.Core().MayAct());
    });
    EXPECT_EQ(prompts_.Count() - shown, c.message ? 1u : 0u) << ::testing::PrintToString(prompts_.Texts());
    if (c.message) {
      EXPECT_EQ(prompts_.Texts().back(), c.message);
    }
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    const core::HistoryRecord& h = core::HistoryTable[1];
    EXPECT_EQ(h.TrialKind, c.stored ? 1 : -1) << "opened by the step forward, not corrected";
    if (!c.stored) continue;
    EXPECT_EQ(h.Formula.Ids[0], 3);
    EXPECT_NEAR(h.Formula.Amounts[0], 60.0, 1e-9) << "Scale Up keeps the proportions";
    // The same shares add nothing to what the batch before left in the can; the fill-up brings
    // it to the default batch quantity with fresh paint of the formula.
    const double batch = std::max(c.current, static_cast<double>(c.default_quantity));
    EXPECT_NEAR(engine::GroupedAdditions(const_cast<core::HistoryRecord&>(h))[0], 0.6 * (batch - c.current), 1e-9);
    EXPECT_NEAR(engine::GroupedAdditions(const_cast<core::HistoryRecord&>(h))[1], 0.4 * (batch - c.current), 1e-9);
    EXPECT_NEAR(engine::FinalWeight(const_cast<core::HistoryRecord&>(h)), batch, 1e-9);
    EXPECT_EQ(core::WorkTable[0].AppendMode, 0) << "the correction type goes back to Append with Limit";
    EXPECT_EQ(core::WorkTable[0].CorrectionType, 1);
  }
  core::SettingsBlock.DefaultQuantity = saved_default;
}

// After an append with a limit the warning about the initial charge is dialog 160, which shows
// the level; without the work's warning flag nothing is shown.
TEST_F(WpxWindowTest, TheInitialChargeWarningIsItsOwnDialog) {
  const int geometries = core::MeasureConditions.GeometryCount;
  for (const int flag : {1, 0}) {
    SCOPED_TRACE(flag);
    MeasuredFirstBatch(1);
    // Three geometries of a target brighter than white, which no colorant set the tests before
    // left in memory can come near.
    core::MeasureConditions.GeometryCount = 3;
    core::WorkRecord& w = core::WorkTable[0];
    for (int g = 0; g < 3; ++g) std::fill(w.TargetSpectra[g].begin(), w.TargetSpectra[g].end(), 3.0);
    // The level is the plain spectral objective over the three geometries alike, whatever
    // priorities and angle weights the work kept from before.
    w.PriorityOn = 0;
    std::fill(std::begin(w.AngleWeights), std::end(w.AngleWeights), 0);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    WpxWeighState(core::HistoryTable[0], 0) = 2;  // the remaining paint weighed
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::FinalDeLevel = 0.0;
    testkit::ModalAnswers answers;
    answers.Answer(gui::kMessageDialogId, [] { return platform::ui::IDOK; });
    std::size_t shown = 0;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      shown = prompts_.Count();           // after the start-up's own reports
      core::CurrentCorrectionMix = 1;     // APPEND
      core::WorkTable[0].AppendMode = 2;  // Up to Limit
      core::WorkTable[0].WarningMessage = static_cast<std::int16_t>(flag);
      core::WorkTable[0].CorrectionAutoMode = 0;
      ASSERT_TRUE(OpenCorrectionStep(d));
      Press(d, wpx_ids::kCorrection);
    });
    EXPECT_EQ(prompts_.Count(), shown) << ::testing::PrintToString(prompts_.Texts());
    EXPECT_EQ(answers.Answered(), flag == 1 ? std::vector<int>{gui::kMessageDialogId} : std::vector<int>{});
    if (flag == 1) {
      EXPECT_GT(core::FinalDeLevel, 1.5) << "the fixture's trial is far from its target";
    }
  }
  core::MeasureConditions.GeometryCount = geometries;
}

// A search in texture mode leaves priority 1 at 100; the correction after it loads the work's
// weighting conditions afresh, so the same trial is corrected alike whatever ran before.
TEST_F(WpxWindowTest, CorrectionLoadsTheInitialConditionsBeforeItRuns) {
  core::InitConditionTable saved[4];
  std::copy(std::begin(core::InitConditionTables), std::end(core::InitConditionTables), saved);
  MeasuredFirstBatch(1);
  core::WorkRecord& w = core::WorkTable[0];
  w.TextureValues[core::kTextureSg15] = 0.0f;  // colour only: the first column
  w.PriorityIntensities[0] = 100, w.PriorityIntensities[8] = 7, w.PriorityIntensities[1] = 33;
  std::fill(std::begin(w.TextureWeights), std::end(w.TextureWeights), std::uint8_t{99});
  std::fill(std::begin(w.AngleWeights), std::end(w.AngleWeights), std::int16_t{77});
  w.PriorityOn = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    // After the window's start-up, which reads the tables from the data folder.
    for (int t = 0; t < 4; ++t)
      for (int k = 0; k < 10; ++k) {
        core::InitConditionTables[t].First[k] = 10.0f * t + k + 0.9f;  // cut toward zero
        core::InitConditionTables[t].Second[k] = 50.0f;
      }
    core::CurrentCorrectionMix = 0;  // REMAKE
    ASSERT_TRUE(OpenCorrectionStep(d));
    Press(d, wpx_ids::kCorrection);
  });
  EXPECT_EQ(core::TextureKind, 0);
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(w.AngleWeights[g], g) << g;
    EXPECT_EQ(w.Tolerance.GravFactor[g], g) << g;
  }
  EXPECT_EQ(w.AngleWeights[6], 77) << "only the first six angles are set";
  for (int k = 0; k < 10; ++k) EXPECT_EQ(w.TextureWeights[k], 10 + k) << k;
  EXPECT_EQ(w.PriorityIntensities[0], 20);
  EXPECT_EQ(w.PriorityIntensities[8], 28);
  EXPECT_EQ(w.PriorityIntensities[9], 29);
  EXPECT_EQ(w.PriorityIntensities[1], 33) << "the other priorities keep their values";
  EXPECT_EQ(w.PriorityOn, 1);
  std::copy(std::begin(saved), std::end(saved), core::InitConditionTables);
}

// A correction through the formula asks first: declined, nothing starts but the outputs in
// memory are stored and the work shown as stored; confirmed, the button names the stop until
// the run ends, then takes its own caption back.
TEST_F(WpxWindowTest, ADeclinedCorrectionStoresTheOutputsAndTheButtonNamesOnlyARunningCorrection) {
  MeasuredFirstBatch(1);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    ASSERT_TRUE(OpenCorrectionStep(d));
    core::OutputTable[0].Formula.Amounts[0] = 12.5;  // in memory only
    confirm_answer_ = false;
    Press(d, wpx_ids::kCorrection);
    EXPECT_EQ(confirms_, 1);
    EXPECT_TRUE(started_.empty());
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption);

    confirm_answer_ = true;
    Press(d, wpx_ids::kCorrection);
    ASSERT_EQ(started_, (std::vector<std::string>{"CorrectTwoCoatThread"}));
    EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kTerminateCaption);
    Release();
    d.FireTimer(kWpxPollTimer);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption);
  });
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], 12.5);
}

// A stopped correction leaves the stop on the panel for a second, in English whatever the
// language, before the window repaints.
TEST_F(WpxWindowTest, AStoppedCorrectionShowsItsStopForASecondInEveryLanguage) {
  MeasuredFirstBatch(1);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::CurrentLanguage = core::kLanguageJapanese;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    Press(d, wpx_ids::kNextHistory);
    Press(d, wpx_ids::kCorrection);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    bool stop_shown = false;
    RecordPanel(d);
    at_pause_ = [&] { stop_shown = PanelDrawing(d).HasText("Terminate Calculation!!"); };
    Press(d, wpx_ids::kCorrection);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
    EXPECT_EQ(paused_ms_, 1000);
    EXPECT_TRUE(stop_shown) << "during the pause";
    EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption);
  });
}

// A run that stops by itself says so on its progress panel in the window's language, not in a
// box as a failure would.
TEST_F(WpxWindowTest, ARunThatStopsByItselfSaysSoOnItsPanelInTheLanguage) {
  end_status_ = core::kCalcStopped;
  const std::pair<int, std::string_view> cases[] = {{core::kLanguageEnglish, "Terminate Calculation!!"},
                                                    {core::kLanguageJapanese, "計算中断!!"}};
  for (const auto& c : cases) {
    const int language = c.first;
    const std::string_view text = c.second;
    SCOPED_TRACE(language);
    MeasuredFirstBatch(1);
    core::WorkTable[0].CorrectionAutoMode = 1;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::CurrentHistoryStep = -1;
    core::CurrentLanguage = language;
    {
      std::lock_guard lock(mutex_);
      released_ = false;
    }
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      ASSERT_TRUE(OpenCorrectionStep(d));
      Press(d, wpx_ids::kCorrection);
      ASSERT_TRUE(dlg.Core().Calc().Active());
      const std::size_t shown = prompts_.Count();
      RecordPanel(d);
      Release();
      d.FireTimer(kWpxPollTimer);
      EXPECT_FALSE(dlg.Core().Calc().Active());
      EXPECT_EQ(prompts_.Count(), shown) << ::testing::PrintToString(prompts_.Texts());
      EXPECT_TRUE(PanelDrawing(d).HasText(std::string(text)));
      EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption);
    });
  }
}

TEST_F(WpxWindowTest, ASlotWorkIsCorrectedInTheWindowLayerByLayer) {
  for (const int coat : {108, 109}) {
    SCOPED_TRACE(coat);
    MeasuredSlotBatch(coat);
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentCorrectionMix = 0;  // REMAKE
      ASSERT_TRUE(OpenCorrectionStep(d));
      Press(d, wpx_ids::kCorrection);
      EXPECT_TRUE(started_.empty()) << "corrected in the window, not by a worker";
    });
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    const core::HistoryRecord& h = core::HistoryTable[1];
    ASSERT_EQ(h.TrialKind, 1) << "the step is corrected and stored";
    double base = 0.0, top = 0.0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(h.Slots.Ids[i], i + 3) << "the slots are carried forward";
      EXPECT_GT(h.Slots.Amounts[i], 0.0);
      (h.Slots.Layers[i] == 0 ? base : top) += h.Slots.Amounts[i];
    }
    EXPECT_EQ(h.Slots.Layers[2], 1);
    // Without additives each layer's colorants make up the whole layer.
    EXPECT_NEAR(base, 100.0, 1e-9);
    EXPECT_NEAR(top, 100.0, 1e-9);
    EXPECT_EQ(engine::FinalWeight(const_cast<core::HistoryRecord&>(h)), 1000.0) << "a remake is the whole batch";
    EXPECT_EQ(engine::BaseFinalWeight(const_cast<core::HistoryRecord&>(h)), 400.0);
  }
}

TEST_F(WpxWindowTest, ASlotScaleUpAddsEachLayerUpToItsOwnWeightSetting) {
  MeasuredSlotBatch(108);
  core::CurrentCorrectionMix = 1;     // APPEND
  core::WorkTable[0].AppendMode = 4;  // Scale Up
  core::CurrentHistoryStep = 1;
  ASSERT_TRUE(RunWpxCorrection(0, {}));
  core::HistoryRecord& h = core::HistoryTable[1];
  EXPECT_EQ(h.TrialKind, 1);
  const double* added = engine::SlotAdditions(h);
  EXPECT_NEAR(added[0], 0.6 * (400.0 - 200.0), 1e-9) << "the base layer from 200 g to 400 g";
  EXPECT_NEAR(added[1], 0.4 * (400.0 - 200.0), 1e-9);
  EXPECT_NEAR(added[2], 1000.0 - 500.0, 1e-9) << "the top layer from 500 g to 1000 g";
  EXPECT_NEAR(engine::BaseFinalWeight(h), 400.0, 1e-9);
  EXPECT_NEAR(engine::FinalWeight(h), 1000.0, 1e-9);
  EXPECT_NEAR(h.Slots.Amounts[0], 60.0, 1e-9) << "Scale Up keeps the proportions";

  // More in the top can than its setting: refused, nothing stored.
  MeasuredSlotBatch(108);
  core::WorkTable[0].AppendMode = 4;
  engine::WeightBeforeAdding(core::HistoryTable[1]) = 1001.0;
  core::CurrentHistoryStep = 1;
  std::vector<std::string> said;
  EXPECT_FALSE(RunWpxCorrection(0, {[&](std::string_view text) { said.emplace_back(text); }, {}, {}}));
  EXPECT_EQ(said, std::vector<std::string>{std::string(WpxVolumeWrongText(0))});
  EXPECT_NE(core::HistoryTable[1].TrialKind, 1);
}

// An APPEND correction adds to what the step before left in the cup: the shown step's weight
// before adding, not the weight the measured step itself started from.
TEST_F(WpxWindowTest, AnAppendCorrectionAddsToThePaintLeftInTheCup) {
  core::CurrentCorrectionMix = 1;  // APPEND
  struct Case {
    double first_before;  // what the first batch's step says was in the cup before it
    double left;          // the remaining paint entered for the first batch
  };
  for (const Case c : {Case{0.0, 500.0}, Case{1000.0, 600.0}}) {
    SCOPED_TRACE(c.first_before);
    MeasuredFirstBatch(1);
    core::WorkRecord& w = core::WorkTable[0];
    w.AppendMode = 0;  // "Append with Limit"
    w.WarningMessage = 0;
    core::HistoryRecord& first = core::HistoryTable[0];
    engine::WeightBeforeAdding(first) = c.first_before;
    engine::FinalWeight(first) = c.left;
    core::HistoryRecord& next = core::HistoryTable[1];
    next = first;  // opened from the first batch, as the forward step opens it
    next.TrialKind = -1;
    next.TrialSpectra[0][0] = 0.0;
    engine::WeightBeforeAdding(next) = c.left;
    core::CurrentHistoryStep = 1;
    std::vector<std::string> said;
    ASSERT_TRUE(RunWpxCorrection(0, {[&](std::string_view text) { said.emplace_back(text); }, {}, {}}));
    EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, 1) << "the step is corrected";
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), c.first_before)
        << "the first batch keeps its own";
    const double total = engine::FinalWeight(core::HistoryTable[1]);
    EXPECT_GE(total, c.left);
    EXPECT_LE(total, 1000.0) << "never past the work's quantity";
  }
}

TEST_F(WpxWindowTest, CorrectionRefusesACandidateAMeasuredStepAndAMissingTargetInTheLanguage) {
  struct Case {
    int step;  // shown: -1 the candidate view, 0 the measured first batch, 1 the step after it
    bool target;
    int language;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {-1, true, 0, "Illigal operation. Please measure actual data and set history......."},
      {-1, true, 5, "無効な操作です。計算を行うには実績塗板を計測して、修正履歴を進めてください。"},
      {-1, true, 3, nullptr},
      {0, true, 0, "Already measured actual color. Please going to the next step."},
      {0, true, 5, "実色が計測されています。計算する為には次回に進んでください。"},
      {1, false, 0, "Nothing Target Information."},
      {1, false, 5, "見本色が計測されていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step << " " << c.target << " " << c.language);
    MeasuredFirstBatch(1);
    core::WorkTable[0].TargetSpectra[0][0] = c.target ? 0.5 : 0.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    std::size_t shown = 0;
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      shown = prompts_.Count();
      core::CurrentLanguage = c.language;
      core::CurrentHistoryStep = c.step;
      core::TextureKind = 0;
      if (c.message) prompts_.Answer(platform::prompt::IDOK);
      // The button itself: on the candidate view the picture's area searches instead.
      testing::SendCommand(dlg, wpx_ids::kCorrection);
      EXPECT_TRUE(started_.empty());
      EXPECT_EQ(core::TextureKind, c.target ? 0 : -1);
    });
    EXPECT_EQ(prompts_.Count() - shown, c.message ? 1u : 0u) << ::testing::PrintToString(prompts_.Texts());
    if (c.message) {
      EXPECT_EQ(prompts_.Texts().back(), c.message);
    }
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    EXPECT_NE(core::HistoryTable[1].TrialKind, 1) << "nothing corrected";
  }
}

TEST_F(WpxWindowTest, SolidFormulationCompletesTheFilledOutputsAndRunsOneSecondPassAboveTheLevel) {
  struct Case {
    double best;
    std::size_t passes;
  };
  for (const Case c : {Case{1.2, 1}, Case{1.5, 2}}) {
    SCOPED_TRACE(c.best);
    started_.clear();
    core::CcmSecondPass = 0;
    core::ClearOutputData(0);
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    ClearStoredHistory();
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    w.CoatType = 3;
    w.SolidCoatKind = 1;      // mono-coat solid: the formulation is offered
    w.ColorantCounts[0] = 1;  // a combination search, on the worker
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    body_ = [best = c.best] {
      for (int n : {0, 1, 2, 3, 4, 6}) {
        core::OutputRecord& o = core::OutputTable[n];
        for (int& id : o.Formula.Ids) id = -1;
        o.PredictedSpectra[0][0] = 0.3;
        o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = 30.0;
        o.Formula.Ids[1] = 2, o.Formula.Amounts[1] = 20.0;
      }
      core::CalcProgressBlock.bestScore.store(best);
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      core::CurrentPaintSystem = 3;
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      // The formula panel gives way to the progress panel as the run starts, not a tick later.
      gfx::Rect panel = dlg.GetDlgItem(wpx_ids::kFormulaPanel).GetWindowRect();
      dlg.ScreenToClient(&panel);
      const auto panel_pixels = [&] {
        std::vector<gfx::Color> out;
        for (int y = panel.top + 5; y < panel.bottom; y += 23)
          for (int x = panel.left + 5; x < panel.right; x += 31) out.push_back(d.Pixel(x, y));
        return out;
      };
      const std::vector<gfx::Color> formula = panel_pixels();
      Press(d, wpx_ids::kSolidCcm);
      ASSERT_EQ(started_.size(), 1u);
      ASSERT_TRUE(dlg.Core().Calc().Active());
      EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption) << "a formulation keeps the caption";
      EXPECT_NE(panel_pixels(), formula);
      EXPECT_EQ(d.TimerInterval(kWpxPollTimer), 1000u);
      EXPECT_EQ(core::WpxCalcTimerHandle, kWpxPollTimer) << "the timer's start is kept";
      d.Screenshot("wpx-solid-formulation-running.png");
      Release();
      for (int tick = 0; tick < 4 && dlg.Core().Calc().Active(); ++tick) {
        calc::WaitCalcWorker();
        d.FireTimer(kWpxPollTimer);
      }
      EXPECT_FALSE(dlg.Core().Calc().Active());
      d.Screenshot("wpx-solid-formulation-done.png");
    });
    EXPECT_EQ(started_.size(), c.passes);
    {
      std::lock_guard lock(mutex_);
      released_ = false;
    }
    core::ClearOutputData(0);
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
    for (int n = 0; n < 5; ++n) {
      const core::OutputRecord& o = core::OutputTable[n];
      EXPECT_EQ(o.OutputMark1, 3) << n;
      EXPECT_NEAR(o.Formula.Amounts[0], 25.2, 1e-9) << n;
      EXPECT_NEAR(o.Formula.Amounts[1], 16.8, 1e-9) << n;
      EXPECT_NEAR(o.Formula.Amounts[core::kFlopSlot0], 42.0, 1e-9) << n;
      EXPECT_EQ(o.ExtraIds[0], 3) << n;
      EXPECT_EQ(o.ExtraAmounts[0], 16.0f) << n;
    }
    EXPECT_NEAR(core::OutputTable[6].Formula.Amounts[0], 30.0, 1e-9) << "after the empty output nothing changes";
  }
}

// A manual formulation computes on the window's own thread, so the panel shows each of its
// stages as the preparation reports it: black, the title row and the process line, the row
// between the absorption and metallic names empty. Other stages leave the panel alone, and a
// closed window is no longer told.
TEST_F(WpxWindowTest, TheStagesOfAManualFormulationAreDrawnOnThePanel) {
  calc::WorkingFormula f;
  f.PutOnly(0, 3, 10.0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    ASSERT_GT(dlg.GetDlgItem(wpx_ids::kFormulaPanel).GetClientRect().bottom, 16 * 21 + 14);
    const auto inked = [&](int top) {
      for (int y = top; y < top + 14; ++y)
        for (int x = 16; x < 160; ++x)
          if (d.Pixel(wpx_ids::kFormulaPanel, x, y) != gfx::RGB(0, 0, 0)) return true;
      return false;
    };
    // Something that is not black, so that the black fill of a stage shows.
    if (const auto dc = dlg.GetDlgItem(wpx_ids::kFormulaPanel).GetDC())
      dc->FillSolidRect(dlg.GetDlgItem(wpx_ids::kFormulaPanel).GetClientRect(), gfx::RGB(90, 90, 90));
    ShowPreparationStage(kConvertInitialStage, f);
    EXPECT_EQ(d.Pixel(wpx_ids::kFormulaPanel, 2, 2), gfx::RGB(90, 90, 90));
    for (const std::string_view stage : {kManualInitialStage, kManualFinalStage}) {
      SCOPED_TRACE(stage);
      ShowPreparationStage(stage, f);
      EXPECT_EQ(d.Pixel(wpx_ids::kFormulaPanel, 2, 2), gfx::RGB(0, 0, 0));
      EXPECT_TRUE(inked(16));
      EXPECT_FALSE(inked(16 * 8));
      EXPECT_TRUE(inked(16 * 21));
    }
  });
  ShowPreparationStage(kManualInitialStage, f);
}

TEST_F(WpxWindowTest, SearchFillsTheCandidatesTheSearchCorrectionStartsItsWorkerAndARadarLockShutsMetallic) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra = database::testing::Sample(0.2, 0.5, 12.0);
  w.CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  const testing::StoredEntries entries(3);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    Press(d, wpx_ids::kSearch);
    // (The order by score is the search tests' matter: this folder's colour data score every
    // entry alike.)
    std::vector<std::string> candidates;
    for (int m = 0; m < 4; ++m) candidates.push_back(platform::text::FromField(core::OutputTable[m].Comment));
    std::sort(candidates.begin(), candidates.end());
    EXPECT_EQ(candidates, (std::vector<std::string>{"", "entry 0", "entry 1", "entry 2"}));
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::CalcActivityState, 0);
    d.Screenshot("wpx-search.png");

    Press(d, wpx_ids::kSearchCorrection);  // in the candidate view: the search and correction
    ASSERT_EQ(started_, (std::vector<std::string>{"SearchAndCorrectThread"}));
    EXPECT_EQ(d.TimerInterval(kWpxPollTimer), 400u);
    EXPECT_EQ(database::DBHitTable.count, 3);
    Release();
    ASSERT_TRUE(d.FireTimer(kWpxPollTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());

    const std::size_t shown = prompts_.Count();
    core::WorkTable[0].WorkEditionFlag = 1;
    Press(d, wpx_ids::kMetallic);
    EXPECT_EQ(simulations_, 0);
    ASSERT_EQ(prompts_.Count(), shown + 1);
    EXPECT_EQ(prompts_.Texts().back(), "Can not use this function.");
    core::HistoryTable[1].TrialKind = 1;
    core::CurrentHistoryStep = 1;
    Press(d, wpx_ids::kCorrection);  // a correction of the locked formula is refused too
    EXPECT_TRUE(started_.size() == 1 && !dlg.Core().Calc().Active());
    ASSERT_EQ(prompts_.Count(), shown + 2);
    EXPECT_NE(prompts_.Texts().back().find("millimeter-wave radar corresponding type"), std::string::npos);
    core::CurrentHistoryStep = -1;
    core::WorkTable[0].WorkEditionFlag = 0;
    Press(d, wpx_ids::kMetallic);
    EXPECT_EQ(simulations_, 1);
    Press(d, wpx_ids::kMeasureTarget);
    EXPECT_EQ(measurements_, 1);
  });
}

// A correction's command leaves the progress line to the command itself: once the worker is
// started the formula panel's activity is none again, and the run's end leaves it so.
TEST_F(WpxWindowTest, AStartedCorrectionEndsItsCommandWithoutTheProgressLine) {
  MeasuredFirstBatch(1);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    ASSERT_TRUE(OpenCorrectionStep(d));
    Press(d, wpx_ids::kCorrection);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcActivityState, 0);
    Release();
    d.FireTimer(kWpxPollTimer);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcActivityState, 0);
  });
}

// "Update" on a two-coat work whose correction step 1 holds two colorants: refused before C1 and
// before the step's correction; then the correction worker adds what the usage strings allow, at
// 500 ms, without the question; the step takes output 0 and output 0 keeps the shown header.
TEST_F(WpxWindowTest, UpdateAddsATonerToTheCorrectedStepOrSaysWhyNot) {
  char saved_info[core::kColorantCategories][core::kColorantSlots][32];
  std::memcpy(saved_info, core::ColorantInfo, sizeof saved_info);
  std::int32_t saved_counts[core::kColorantCategories];
  std::memcpy(saved_counts, core::ColorantCount, sizeof saved_counts);
  for (auto& n : core::ColorantCount) n = core::kColorantSlots;
  const int geometries = core::MeasureConditions.GeometryCount;
  core::MeasureConditions.GeometryCount = 1;
  real_prepare_ = true;
  MeasuredFirstBatch(1);
  core::HistoryRecord& step1 = core::HistoryTable[1];
  step1 = core::HistoryTable[0];
  step1.TrialKind = 0;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  struct Run {
    bool usage;        // colorant 7 allowed by its usage string
    int added;         // the worker's best formula holds colorants 3, 4 and this one (-1 none)
    const char* said;  // the one message, nullptr none
  };
  const Run runs[] = {
      {false, -1, "There is no space to calculate in this formulation."},
      {true, 7, nullptr},
      {true, -1, "Tonner was not appended."},
  };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    Press(d, wpx_ids::kUpdate);
    EXPECT_EQ(prompts_.Texts().back(), "Automatic Calculation can do from C1 position");
    ASSERT_TRUE(OpenCorrectionStep(d));
    Press(d, wpx_ids::kUpdate);
    EXPECT_EQ(prompts_.Texts().back(), "Automatic Calculation can do after correction calculation.");
    EXPECT_TRUE(started_.empty());
    for (const Run& r : runs) {
      SCOPED_TRACE(r.added);
      std::memset(core::ColorantInfo, 0, sizeof core::ColorantInfo);
      if (r.usage) core::ColorantInfo[0][7][2] = '1';
      core::HistoryTable[1].TrialKind = 1;
      platform::text::CopyToField("27TOYOTA", core::OutputTable[0].HeaderText4);
      body_ = [added = r.added] {
        core::OutputRecord& o = core::OutputTable[0];
        o.HeaderText4[0] = '\0';  // the worker's candidate carries no header
        for (int& id : o.Formula.Ids) id = -1;
        o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 50.0;
        o.Formula.Ids[1] = 4, o.Formula.Amounts[1] = 40.0;
        if (added >= 0) o.Formula.Ids[2] = added, o.Formula.Amounts[2] = 10.0;
        o.PredictedSpectra[0][0] = 0.3;
      };
      const std::size_t shown = prompts_.Count();
      const std::size_t launched = started_.size();
      const int prepared = prepares_;
      {
        std::lock_guard lock(mutex_);
        released_ = false;
      }
      Press(d, wpx_ids::kUpdate);
      EXPECT_EQ(prepares_ - prepared, 1) << "the correction set-up runs once, before the changes it is followed by";
      if (!r.usage) {
        EXPECT_EQ(started_.size(), launched);
      } else {
        ASSERT_EQ(started_.size(), launched + 1);
        EXPECT_EQ(started_.back(), "CorrectTwoCoatThread");
        EXPECT_EQ(d.TimerInterval(kWpxPollTimer), 500u);
        EXPECT_EQ(core::ProgressPanelMode, 1);
        EXPECT_EQ(core::WorkTable[0].SelectionStates[0][7], 1);
        Release();
        for (int tick = 0; tick < 4 && dlg.Core().Calc().Active(); ++tick) {
          calc::WaitCalcWorker();
          d.FireTimer(kWpxPollTimer);
        }
        EXPECT_FALSE(dlg.Core().Calc().Active());
      }
      EXPECT_EQ(prompts_.Count() - shown, r.said ? 1u : 0u) << ::testing::PrintToString(prompts_.Texts());
      if (r.said) {
        EXPECT_EQ(prompts_.Texts().back(), r.said);
      }
      if (!r.usage) continue;
      core::ClearHistoryData(0);
      ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
      ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
      EXPECT_EQ(core::HistoryTable[1].Formula.Ids[2], r.added) << "the step takes output 0 and is stored";
      EXPECT_DOUBLE_EQ(core::HistoryTable[1].TrialSpectra[0][0], 0.3);
      ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
      EXPECT_STREQ(core::OutputTable[0].HeaderText4, "27TOYOTA") << "output 0 keeps the shown header";
    }
  });
  EXPECT_EQ(confirms_, 0) << "the toner addition is not confirmed";
  std::memcpy(core::ColorantInfo, saved_info, sizeof saved_info);
  std::memcpy(core::ColorantCount, saved_counts, sizeof saved_counts);
  core::MeasureConditions.GeometryCount = geometries;
}

// Work 0 measured at its first batch, of which 600 g were left in the cup, and step 1 corrected:
// an Update there adds colorant 7, which its usage string allows, to the two-coat formula.
class WpxTonerTest : public WpxWindowTest {
 protected:
  void SetUp() override {
    WpxWindowTest::SetUp();
    std::memcpy(saved_info_, core::ColorantInfo, sizeof saved_info_);
    std::memcpy(saved_counts_, core::ColorantCount, sizeof saved_counts_);
    for (auto& n : core::ColorantCount) n = core::kColorantSlots;
    std::memset(core::ColorantInfo, 0, sizeof core::ColorantInfo);
    core::ColorantInfo[0][7][2] = '1';
    real_prepare_ = true;
    MeasuredFirstBatch(1);
    engine::WeightBeforeAdding(core::HistoryTable[0]) = 1000.0;
    engine::FinalWeight(core::HistoryTable[0]) = 600.0;  // the remaining paint entered
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::HistoryRecord& step1 = core::HistoryTable[1];
    step1 = core::HistoryTable[0];
    step1.TrialKind = 1;
    engine::WeightBeforeAdding(step1) = 600.0;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  }
  void TearDown() override {
    std::memcpy(core::ColorantInfo, saved_info_, sizeof saved_info_);
    std::memcpy(core::ColorantCount, saved_counts_, sizeof saved_counts_);
    WpxWindowTest::TearDown();
  }
  static void FinishRun(testkit::Driver& d, COrbanthDlgWPX& dlg) {
    for (int tick = 0; tick < 4 && dlg.Core().Calc().Active(); ++tick) {
      calc::WaitCalcWorker();
      d.FireTimer(kWpxPollTimer);
    }
    EXPECT_FALSE(dlg.Core().Calc().Active());
  }

 private:
  char saved_info_[core::kColorantCategories][core::kColorantSlots][32];
  std::int32_t saved_counts_[core::kColorantCategories];
};

// An APPEND toner run's search reads the paint in the cup where the correction searches look
// for it, the step before; that step keeps its own weight before adding in memory and file.
TEST_F(WpxTonerTest, AnAppendRunSearchesOverThePaintLeftInTheCup) {
  double seen = -1.0;
  body_ = [&seen] { seen = engine::WeightBeforeAdding(core::HistoryTable[0]); };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    core::CurrentCorrectionMix = 1;  // APPEND
    ASSERT_TRUE(OpenCorrectionStep(d));
    Press(d, wpx_ids::kUpdate);
    ASSERT_EQ(started_.size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    Release();
    FinishRun(d, dlg);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), 1000.0);
  });
  EXPECT_DOUBLE_EQ(seen, 600.0) << "the search is given what is in the cup";
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), 1000.0) << "stored as it was";
}

// The toner panel is drawn over the formula panel; the first tick of the run clears it, so
// no line of the formula stays under the progress.
TEST_F(WpxTonerTest, TheFirstTickClearsTheFormulaPanelUnderTheProgress) {
  // In the total box of the formula panel, right of every line the toner panel draws.
  constexpr int kX = 380, kY = 310;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    ASSERT_TRUE(OpenCorrectionStep(d));
    EXPECT_NE(d.Pixel(wpx_ids::kFormulaPanel, kX, kY), gfx::RGB(0, 0, 0)) << "the formula's total box";
    Press(d, wpx_ids::kUpdate);
    ASSERT_EQ(started_.size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    ASSERT_TRUE(d.FireTimer(kWpxPollTimer));
    EXPECT_EQ(d.Pixel(wpx_ids::kFormulaPanel, kX, kY), gfx::RGB(0, 0, 0));
    Release();
    FinishRun(d, dlg);
  });
}

// An addition stopped by Correction leaves nothing of itself behind: the next correction is
// asked for and taken in as a correction, not as a toner addition.
TEST_F(WpxTonerTest, AnAdditionStoppedByCorrectionLeavesTheNextCorrectionItsOwn) {
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    ASSERT_TRUE(OpenCorrectionStep(d));
    Press(d, wpx_ids::kUpdate);
    ASSERT_EQ(started_.size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    Press(d, wpx_ids::kCorrection);
    ASSERT_FALSE(dlg.Core().Calc().Active());
    const std::size_t shown = prompts_.Count();
    Press(d, wpx_ids::kCorrection);
    EXPECT_EQ(confirms_, 1) << "the correction asks first";
    ASSERT_EQ(started_.size(), 2u) << ::testing::PrintToString(prompts_.Texts());
    Release();
    FinishRun(d, dlg);
    EXPECT_EQ(prompts_.Count(), shown) << ::testing::PrintToString(prompts_.Texts());
  });
}

// An addition whose worker stops by itself ends with the repaint alone: no box, no stop text.
TEST_F(WpxTonerTest, AnAdditionThatStopsByItselfOnlyRepaints) {
  end_status_ = core::kCalcStopped;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    Press(d, wpx_ids::kNextHistory);
    Press(d, wpx_ids::kUpdate);
    ASSERT_EQ(started_.size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    const std::size_t shown = prompts_.Count();
    RecordPanel(d);
    Release();
    FinishRun(d, dlg);
    EXPECT_EQ(prompts_.Count(), shown) << ::testing::PrintToString(prompts_.Texts());
    EXPECT_FALSE(PanelDrawing(d).HasText("Terminate Calculation!!"));
  });
}

}  // namespace
}  // namespace app
