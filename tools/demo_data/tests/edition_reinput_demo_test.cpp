// The eight-language edition's three-coat and slot Re-Input faces on the demo colorants: the
// formula lines with their colour strips, the layers' totals, and screenshots for a person to
// look at (the demo folder has no pictures, so each face is drawn).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/editions/standard/standard_window.h"
#include "app/editions/standard/tests/standard_window_fixture.h"
#include "calc/calc_worker.h"
#include "core/colour/tristimulus.h"
#include "core/data/edition.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/weighing/rdm_weighing.h"
#include "gui/weighing/weighing_dialog.h"
#include "instruments/device_ports.h"
#include "instruments/scale_protocol.h"
#include "instruments/sim/instrument_simulators.h"
#include "platform/serial/serial.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace reinput = gui::reinput;

class EditionReinputDemoTest : public standard_testing::StandardWindowTest {
 protected:
  void SetUp() override {
    StandardWindowTest::SetUp();
    std::string error;
    ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
    core::EditionCode = 5;
    core::CurrentLanguage = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::WorkTable[0].CorrectionType = 0;
  }
  void TearDown() override {
    core::EditionCode = core::kDefaultEditionCode;
    StandardWindowTest::TearDown();
  }
  // The colour of a strip's middle, where its highlight is.
  static bool Coloured(platform::gfx::Color c) { return c != platform::gfx::RGB(0, 0, 0); }
};

TEST_F(EditionReinputDemoTest, ThreeCoatFaceShowsEachLayer) {
  core::WorkTable[0].CoatType = 4;
  core::ClearReinputExchange();
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  ASSERT_GE(f.absorption.size(), 3u);
  x.ids[0] = f.absorption[0].first, x.amounts[0] = 6.0;
  x.ids[1] = f.absorption[1].first, x.amounts[1] = 14.0;
  x.ids[core::kFlopSlot0] = demo_data::kWhite, x.amounts[core::kFlopSlot0] = 60.0;
  x.ids[4] = f.absorption[2].first, x.amounts[4] = 12.0;
  x.ids[5] = f.absorption[0].first, x.amounts[5] = 3.0;
  x.totals[2] = 150.0;  // the top layer's final weight
  x.totals[5] = 400.0;  // the base layer's
  reinput::Reinput3C dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Text(reinput::ids::kRowEdit[0]), "  24.000");
    EXPECT_EQ(d.Text(reinput::ids::kFaceBaseWeights[1]), "  80.000");
    EXPECT_EQ(d.Text(reinput::ids::kTopWeights[1]), " 127.500");
    // Row 0's strip beside its line, none beside the empty line 2.
    EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 12)));
    EXPECT_FALSE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 52)));
    EXPECT_TRUE(d.Screenshot("demo_reinput_three_coat_face.png"));
    d.Escape();
  });
}

TEST_F(EditionReinputDemoTest, SlotFaceShowsBothLayersInOneList) {
  core::WorkTable[0].CoatType = 108;
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  const int rows[4][3] = {{f.absorption[0].first, 0, 0},
                          {demo_data::kWhite, 3, 0},
                          {f.absorption[1].first, 0, 1},
                          {f.absorption[2].first, 0, 1}};
  const double amounts[4] = {10.0, 50.0, 8.0, 4.0};
  for (int r = 0; r < 4; ++r) {
    x.ids[r] = static_cast<std::int16_t>(rows[r][0]);
    x.classes[r] = static_cast<std::uint8_t>(rows[r][1]);
    x.layers[r] = static_cast<std::uint8_t>(rows[r][2]);
    x.amounts[r] = amounts[r];
  }
  x.totals[2] = 100.0, x.totals[5] = 300.0;
  reinput::CReinput7 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Text(reinput::ids::kRowEdit[1]), " 150.000");
    EXPECT_EQ(d.Text(reinput::ids::kLayerToggle0 + 2), "T");
    EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kSlotList, 16, 14)));
    EXPECT_TRUE(d.Screenshot("demo_reinput_slot_face.png"));
    d.Escape();
  });
}

// The standard entry's sheet: a strip beside each filled line, none beside an empty one.
TEST_F(EditionReinputDemoTest, StandardSheetShowsTheColourStrips) {
  core::EditionCode = core::kDefaultEditionCode;
  core::WorkTable[0].CoatType = 3;  // solid: the absorption colorants' solid set
  core::ClearReinputExchange();
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  x.ids[0] = f.absorption[1].first, x.amounts[0] = 20.0;
  x.ids[core::kFlopSlot0] = demo_data::kWhite, x.amounts[core::kFlopSlot0] = 80.0;
  x.totals[2] = 100.0;
  reinput::CReinput dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 14)));
    EXPECT_FALSE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 40)));
    EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kPanels[3], 16, 14)));
    EXPECT_TRUE(d.Screenshot("demo_reinput_standard_strips.png"));
    d.Click(platform::ui::IDCANCEL);
  });
}

// The standard three-coat and candy entries on demo colorants: each filled row draws its strip
// on the first line of its layer's panel, and the panels of empty rows stay black.
TEST_F(EditionReinputDemoTest, StandardLayeredSheetsStripEachRowInItsLayersPanel) {
  core::EditionCode = core::kDefaultEditionCode;
  struct Case {
    const char* what;
    int coat;
    int filled[2];  // rows: a white flop control and an absorption colorant
    int coloured[2], black;
    const char* screenshot;
  };
  const Case cases[] = {
      {"three-coat: flop control 1 in the base, absorption 5 in the top",
       4,
       {core::kFlopSlot0, 4},
       {reinput::ids::kLayerFlopPanel, reinput::ids::kLayerAbsorptionPanel},
       reinput::ids::kPanels[3],
       "demo_reinput_three_coat_layers.png"},
      {"candy: flop control 3 and absorption 5 in the top",
       6,
       {core::kFlopSlot0 + 2, 4},
       {reinput::ids::kLayerFlopPanel, reinput::ids::kLayerAbsorptionPanel},
       reinput::ids::kPanels[3],
       "demo_reinput_candy_layers.png"},
  };
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::WorkTable[0].CoatType = static_cast<std::int16_t>(c.coat);
    core::ClearReinputExchange();
    core::ReinputExchangeRecord& x = core::ReinputExchange;
    x.ids[0] = f.absorption[0].first, x.amounts[0] = 10.0;
    x.ids[c.filled[0]] = demo_data::kWhite, x.amounts[c.filled[0]] = 70.0;
    x.ids[c.filled[1]] = f.absorption[1].first, x.amounts[c.filled[1]] = 30.0;
    x.totals[2] = 200.0, x.totals[5] = 300.0;
    std::unique_ptr<reinput::ReinputDialog> dlg;
    if (c.coat == 4)
      dlg = std::make_unique<reinput::CReinput4>();
    else
      dlg = std::make_unique<reinput::CReinput5>();
    testkit::RunModal(*dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 14)));
      for (const int panel : c.coloured) EXPECT_TRUE(Coloured(d.Pixel(panel, 16, 14))) << panel;
      EXPECT_FALSE(Coloured(d.Pixel(c.black, 16, 14)));
      EXPECT_TRUE(d.Screenshot(c.screenshot));
      d.Click(platform::ui::IDCANCEL);
    });
  }
}

// The edition's weighing of a demo formula, completed by the double click (no scale is
// connected here): the steps with their colorants' swatches and the colour of the cup.
TEST_F(EditionReinputDemoTest, EditionWeighingOfADemoFormula) {
  core::WorkTable[0].CoatType = 0;
  core::CurrentScaleModel = 0;
  core::ClearWeighingJob();
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  int n = 0;
  for (const auto& [id, amount] : f.absorption) {
    core::WeighingComponent& c = core::WeighingJob.components[n];
    c.kind = core::kWeighAbsorption, c.colorant = id, c.slot = n, c.target_weight = amount * 2.0;
    ++n;
  }
  core::WeighingJob.components[n] = {core::kWeighFlopControl, demo_data::kWhite, 0,
                                     core::kFlopSlot0,        f.white * 2.0,     0.0};
  core::WeighingJob.batch_quantity = 200.0;
  testkit::Prompts prompts;  // the scale check's message
  gui::weighing::RDMWeighing dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.DoubleClickAt({50, 70});
    d.Paint();
    EXPECT_EQ(dlg.Run().Step(), n + 2);
    EXPECT_TRUE(Coloured(d.Pixel(gui::weighing::ids::kStepTable, 60, 40)));
    EXPECT_TRUE(d.Screenshot("demo_edition_weighing.png"));
    d.Enter();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_DOUBLE_EQ(core::WeighingJob.components[0].weighed, f.absorption[0].second * 2.0);
}

// The standard weighing's colour check on a demo formula of which the white is weighed and
// the colorants only in part: the two appearances, the differences per angle and the chart.
TEST_F(EditionReinputDemoTest, StandardWeighingColourCheckOfAPartlyWeighedFormula) {
  core::EditionCode = core::kDefaultEditionCode;
  core::WorkTable[0].CoatType = 0;
  core::CurrentScaleModel = 0;
  core::ClearWeighingJob();
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  int n = 0;
  for (const auto& [id, amount] : f.absorption) {
    core::WeighingComponent& c = core::WeighingJob.components[n];
    c.kind = core::kWeighAbsorption, c.colorant = id, c.slot = n, c.target_weight = amount * 2.0;
    c.weighed = n == 0 ? amount * 2.0 : amount;  // the first colorant whole, the others half
    ++n;
  }
  core::WeighingJob.components[n] = {core::kWeighFlopControl, demo_data::kWhite, 0,
                                     core::kFlopSlot0,        f.white * 2.0,     f.white * 2.0};
  core::WeighingJob.batch_quantity = 200.0;
  core::WeighingJob.caller_flag = 1;  // prepared from a trial, as the main windows do
  testkit::Prompts prompts;           // the scale check's message
  gui::weighing::CWeighingDlg dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_TRUE(Coloured(d.Pixel(gui::weighing::ids::kColour, 60, 100)));   // the whole formula
    EXPECT_TRUE(Coloured(d.Pixel(gui::weighing::ids::kColour, 150, 100)));  // what is in the cup
    EXPECT_TRUE(d.Screenshot("demo_weighing_colour_check.png"));
    d.Click(platform::ui::IDCANCEL);
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
}

// The standard workflow on the first demo work, as a colourist runs it in edition 0: the
// calculation, a candidate adopted, its batch weighed on the (simulated) scale with a little
// too much of the first colorant, the batch re-entered with an addition of white, and the
// correction calculated from that trial as it measures.
class StandardWorkflowDemoTest : public standard_testing::StandardWindowTest {
 protected:
  void SetUp() override {
    StandardWindowTest::SetUp();
    std::string error;
    ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
    for (int n = 0; n < 2; ++n) {
      core::ClearTargetData(n);
      core::ClearOutputData(n);
      core::ClearHistoryData(n);
    }
    core::CurrentWork = 0;
    scale_.Start();
    platform::serial::SetComPortPath(2, scale_.path());
    gui::weighing::CWeighingDlg::SetTareWaits(10, 10);
  }
  void TearDown() override {
    instruments::StopScaleReaderThread();
    instruments::CloseScalePort();
    platform::serial::SetComPortPath(2, "");
    core::CurrentScaleModel = 0;
    core::WriteScaleReading({});
    gui::weighing::CWeighingDlg::SetTareWaits(200, 200);
    StandardWindowTest::TearDown();
  }
  // Puts `grams` on the scale and lets the weighing dialog's timer see them.
  void Put(testkit::Driver& d, double grams) {
    scale_.SetReading(grams, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (core::ReadScaleReading().Weight != grams && std::chrono::steady_clock::now() < until) d.Pump(10);
    ASSERT_EQ(core::ReadScaleReading().Weight, grams);
    ASSERT_TRUE(d.FireTimer(gui::weighing::kScaleTimer));
  }
  static constexpr int kScale = 101;
  instruments::sim::ScaleSimulator scale_{kScale};
};

TEST_F(StandardWorkflowDemoTest, CandidateWeighedReenteredAndCorrected) {
  namespace id = standard_testing::id;
  COrbanthDlg::Hooks hooks = Hooks();
  // Everything from the demo folder, as the program loads it: the colorants, their optical
  // constants and the database index an earlier test left in memory would decide the result.
  hooks.loads = calc::SystemStartupLoads();
  hooks.confirm = [] { return true; };
  COrbanthDlg dlg({}, hooks);
  std::vector<double> targets, weighed;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FinishStartup(d, dlg);
    core::SettingsBlock.ScalePortSetting = 1;
    core::CurrentScaleModel = kScale;
    core::CurrentWeightDecimals = 0;
    d.Click(id::kCalculation);
    calc::WaitCalcWorker();
    for (int tick = 0; tick < 10 && dlg.Calc().Active(); ++tick) ASSERT_TRUE(d.FireTimer(kPollTimerId));
    ASSERT_FALSE(dlg.Calc().Active());
    testkit::OnNextModal([](testkit::Driver& list) {
      list.Click(gui::candidates::cand::kSelect[0]);
      list.Click(platform::ui::IDOK);
    });
    d.Click(id::kCandidate);
    ASSERT_EQ(core::CurrentOutput, 0);

    // "Scale L": the candidate becomes the first batch; the cup, then every component.
    testkit::OnNextModal([&](testkit::Driver& w) {
      auto& weighing = dynamic_cast<gui::weighing::CWeighingDlg&>(w.dialog());
      ASSERT_EQ(weighing.Run().Step(), 0);
      Put(w, 30.0);
      w.Click(gui::weighing::ids::kNext);
      for (int step = 1; step <= weighing.Run().ComponentCount(); ++step) {
        const int c = weighing.Run().StepComponent();
        const double target = core::WeighingJob.components[c].target_weight;
        targets.push_back(target);
        const double grams = std::round((step == 1 ? target * 1.1 : target) * 10.0) / 10.0;
        weighed.push_back(grams);
        Put(w, grams);
        if (step == 1) {
          w.Paint();
          EXPECT_TRUE(w.Screenshot("demo_workflow_weighing.png"));
        }
        w.Click(gui::weighing::ids::kNext);
      }
      w.Click(platform::ui::IDOK);
    });
    d.Click(id::kScaleLower);
    ASSERT_FALSE(targets.empty());
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    core::HistoryRecord& batch = core::HistoryTable[0];
    double total = 0.0;
    for (double g : weighed) total += g;
    EXPECT_NEAR(engine::FinalWeight(batch), total, 1e-6);

    // "Re-Input": 5 g of white more than was weighed; OK stores the formula as mixed.
    const int white = core::kFlopSlot0;
    ASSERT_EQ(batch.Formula.Ids[white], demo_data::kWhite);
    const double white_before = batch.Formula.Amounts[white];
    testkit::OnNextModal([&](testkit::Driver& r) {
      r.Click(reinput::ids::kQuantity);
      const double grams = platform::text::LeadingDouble(r.Text(reinput::ids::kRowEdit[white]));
      EXPECT_NEAR(grams, white_before * total / 100.0, 0.01);
      r.Type(reinput::ids::kRowEdit[white], platform::text::Format("%.2f", grams + 5.0));
      r.Leave(reinput::ids::kRowEdit[white]);
      r.Paint();
      EXPECT_TRUE(r.Screenshot("demo_workflow_reinput.png"));
      r.Click(platform::ui::IDOK);
    });
    d.Click(id::kReInput);
    EXPECT_GT(core::HistoryTable[0].Formula.Amounts[white], white_before);
    EXPECT_NEAR(engine::FinalWeight(core::HistoryTable[0]), total + 5.0, 0.02);

    // The batch as the instrument would read it: the colour of what was mixed (a stand-in for
    // the trial measurement, which needs an instrument), lighter than the target.
    demo_data::SolidFormula mixed;
    for (int k = 0; k < 6; ++k)
      if (batch.Formula.Ids[k] != -1) mixed.absorption.push_back({batch.Formula.Ids[k], batch.Formula.Amounts[k]});
    mixed.white = batch.Formula.Amounts[white];
    batch.TrialSpectra = demo_data::PredictSolid(mixed);
    batch.TrialKind = 2;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    const auto delta_e = [](const core::Spectrum31& a, const core::Spectrum31& b) {
      const core::ColourTriple x = core::SpectrumToLab(a, 2, 1), y = core::SpectrumToLab(b, 2, 1);
      return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
    };
    const core::WorkRecord& w = core::WorkTable[0];
    const double trial_off = delta_e(batch.TrialSpectra[3], w.TargetSpectra[3]);
    EXPECT_GT(trial_off, 0.5) << "the white and the first component's excess show";

    // The correction from the re-entered, measured batch, by colour (as Set Mode chooses it).
    core::WorkTable[0].CorrectionAutoMode = 1;
    prompts_.Clear();
    d.Click(id::kCalculation);
    calc::WaitCalcWorker();
    for (int tick = 0; tick < 10 && dlg.Calc().Active(); ++tick) ASSERT_TRUE(d.FireTimer(kPollTimerId));
    EXPECT_FALSE(dlg.Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << ::testing::PrintToString(prompts_.Texts());
    const core::OutputRecord& best = core::OutputTable[0];
    EXPECT_LT(delta_e(best.PredictedSpectra[3], w.TargetSpectra[3]), trial_off / 2) << "the correction comes closer";
    EXPECT_LT(best.Formula.Amounts[white], mixed.white) << "less white than went into the can";
    EXPECT_TRUE(d.Screenshot("demo_workflow_corrected.png"));
    d.Click(id::kExit);
  });
}

}  // namespace
}  // namespace app
