// A colourist's first round on the demo folder in the standard window, with the real dialogs:
// Calculation to candidates, Simulation 1 with a typed amount taken by Enter, the candidate
// weighed on a simulated scale, one amount re-entered, the trial measured, Calculation again to
// the correction of that trial, and the print-out to a PDF. Each step starts from what the one
// before left in the window; nothing of the test stands in for the work's own data.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/editions/standard/standard_window.h"
#include "app/editions/standard/tests/standard_window_fixture.h"
#include "calc/calc_worker.h"
#include "core/data/edition.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/weighing_job.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/reports/tests/report_frame.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/graph/graph_support.h"
#include "gui/weighing/weighing_dialog.h"
#include "instruments/device_ports.h"
#include "instruments/scale_protocol.h"
#include "instruments/sim/instrument_simulators.h"
#include "platform/serial/serial.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;

class CalculationWalkDemoTest : public StandardWindowTest {
 protected:
  void SetUp() override {
    StandardWindowTest::SetUp();
    core::EditionCode = core::kDefaultEditionCode;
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

  // The scale on its port; after the start-up, which reads the settings from the data folder.
  static void UseScale() {
    core::SettingsBlock.ScalePortSetting = 1;
    core::CurrentScaleModel = 101;
    core::CurrentWeightDecimals = 0;
  }

  // The reading on the scale, seen by the dialog's timer.
  void Put(testkit::Driver& d, double grams) {
    scale_.SetReading(grams, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (core::ReadScaleReading().Weight != grams && std::chrono::steady_clock::now() < until) d.Pump(10);
    ASSERT_EQ(core::ReadScaleReading().Weight, grams);
    ASSERT_TRUE(d.FireTimer(gui::weighing::kScaleTimer));
  }

  // Timer 1 until the launched run has been collected.
  static void Collect(testkit::Driver& d, COrbanthDlg& dlg) {
    calc::WaitCalcWorker();
    for (int tick = 0; tick < 10 && dlg.Calc().Active(); ++tick) ASSERT_TRUE(d.FireTimer(kPollTimerId));
    ASSERT_FALSE(dlg.Calc().Active());
  }

  static double Sum(const core::GroupedFormula& f) {
    double s = 0.0;
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (f.Ids[i] != -1) s += f.Amounts[i];
    return s;
  }

  instruments::sim::ScaleSimulator scale_{101};
};

TEST_F(CalculationWalkDemoTest, FromTheFirstCalculationToTheCorrectionOfTheWeighedTrial) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  for (int n = 0; n < 2; ++n) {
    core::ClearTargetData(n);
    core::ClearOutputData(n);
    core::ClearHistoryData(n);
  }
  core::CurrentWork = 0;
  COrbanthDlg::Hooks hooks = Hooks();
  hooks.loads.work_data = calc::SystemStartupLoads().work_data;
  hooks.confirm = [] { return true; };
  gui::testing::ReportFrame print;
  ASSERT_NO_FATAL_FAILURE(print.Open());
  COrbanthDlg dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FinishStartup(d, dlg);
    UseScale();

    // Calculation: the candidates of the demo work.
    d.Click(id::kCalculation);
    ASSERT_NO_FATAL_FAILURE(Collect(d, dlg));
    ASSERT_EQ(prompts_.Texts(), std::vector<std::string>{});
    ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    ASSERT_EQ(core::CurrentOutput, 0);
    core::OutputRecord& candidate = core::OutputTable[0];
    ASSERT_EQ(candidate.Formula.Ids[core::kFlopSlot0], demo_data::kWhite);
    EXPECT_TRUE(d.Screenshot("walk_1_candidates.png"));

    // Simulation 1: the black typed as its box shows it, which is a little more than the
    // optimiser's amount, and the white as it stands; Enter. The formula then holds a little
    // above 100 % and shows 100.000 %.
    const int black = gui::simulation::graph::kFirstAmountEdit;
    const std::string black_text = gui::simulation::graph_support::FormatAmount(candidate.Formula.Amounts[0]);
    const std::string white = platform::text::Format("%.9f", candidate.Formula.Amounts[core::kFlopSlot0]);
    testkit::OnNextModal([&](testkit::Driver& s) {
      ASSERT_EQ(s.Text(black), black_text);
      int edit = -1;
      for (int slot = 1; slot < 15 && edit < 0; ++slot)
        if (s.Text(black + slot) ==
            gui::simulation::graph_support::FormatAmount(candidate.Formula.Amounts[core::kFlopSlot0]))
          edit = black + slot;
      ASSERT_GE(edit, 0) << "no amount box shows the white";
      s.Type(black, black_text);
      s.Type(edit, white);
      EXPECT_TRUE(s.Screenshot("walk_2_simulation_1.png"));
      s.Enter();
    });
    d.Click(id::kSimulation1);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(candidate.Formula.Amounts[0], std::stod(black_text));
    EXPECT_GT(Sum(candidate.Formula), 100.0);
    EXPECT_LT(Sum(candidate.Formula), 100.0005);

    // Scale L: the candidate becomes the first batch and is weighed a little short.
    testkit::OnNextModal([&](testkit::Driver& w) {
      auto& weighing = static_cast<gui::weighing::CWeighingDlg&>(w.dialog());
      Put(w, 18.0);  // the cup
      w.Click(gui::weighing::ids::kNext);
      for (int k = 0; k < weighing.Run().ComponentCount(); ++k) {
        Put(w, std::round(weighing.Run().StepTarget(k) * 0.98));
        w.Click(gui::weighing::ids::kNext);
      }
      EXPECT_TRUE(w.Screenshot("walk_3_weighing.png"));
      w.Click(ui::IDOK);
    });
    d.Click(id::kScaleLower);
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    const core::HistoryRecord& first = core::HistoryTable[0];
    EXPECT_NEAR(Sum(first.Formula), 100.0, 1e-6);

    // Re-Input: the first colorant was in fact 0.10 % more, the white as much less.
    const double entered = std::round(first.Formula.Amounts[0] * 100.0 + 10.0) / 100.0;
    const double white_entered = std::round(first.Formula.Amounts[core::kFlopSlot0] * 100.0 - 10.0) / 100.0;
    testkit::OnNextModal([&](testkit::Driver& r) {
      r.Type(gui::reinput::ids::kRowEdit[0], platform::text::Format("%.2f", entered));
      r.Type(gui::reinput::ids::kRowEdit[core::kFlopSlot0], platform::text::Format("%.2f", white_entered));
      EXPECT_TRUE(r.Screenshot("walk_4_reinput.png"));
      r.Enter();
    });
    d.Click(id::kReInput);
    EXPECT_DOUBLE_EQ(first.Formula.Amounts[0], entered);
    EXPECT_DOUBLE_EQ(first.Formula.Amounts[core::kFlopSlot0], white_entered);

    // The trial measured: the re-entered formula as the instrument would see it, a little darker.
    const core::GroupedFormula made = first.Formula;
    answers_.Answer(gui::measurement::kMeasureDialogId, [&] {
      core::AngleSpectra spectra{};
      engine::SimulateReflectanceByCoatType(engine::GroupsOf(made), spectra, core::WorkTable[0].SubstrateSpectra, 3);
      for (auto& geometry : spectra)
        for (double& r : geometry) r *= 0.97;
      core::MeasurementResult.Spectra = spectra;
      return ui::IDOK;
    });
    d.Click(id::kMeasureTrial);
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(first.TrialKind, 2);
    for (int i = 0; i < core::kGroupedSlots; ++i) EXPECT_EQ(first.Formula.Ids[i], made.Ids[i]) << i;
    EXPECT_DOUBLE_EQ(first.Formula.Amounts[0], entered) << "the entered formula is what was measured";
    const double first_de = first.ColourValues[3][3];
    EXPECT_TRUE(d.Screenshot("walk_5_trial.png"));

    // Calculation on the measured trial: its correction becomes trial 1.
    d.Click(id::kCalculation);
    ASSERT_NO_FATAL_FAILURE(Collect(d, dlg));
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
    ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    const core::HistoryRecord& corrected = core::HistoryTable[1];
    EXPECT_EQ(corrected.TrialKind, 1);
    for (int i = 0; i < core::kGroupedSlots; ++i) EXPECT_EQ(corrected.Formula.Ids[i], made.Ids[i]) << i;
    EXPECT_LT(corrected.ColourValues[3][3], first_de);
    EXPECT_NEAR(Sum(corrected.Formula), 100.0, 1e-6) << "a remake at the formula total";
    EXPECT_TRUE(d.Screenshot("walk_6_correction.png"));

    // Print Out: the formula report on the print frame, printed into a PDF.
    d.Click(id::kPrintOut);
    EXPECT_TRUE(print.frame().IsWindowVisible());
    EXPECT_GE(print.PrintToPdf(testkit::ScreenshotDir() / "walk_7_print_out.pdf"), 1);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
    d.Click(id::kExit);
  });
  print.Close();
}

}  // namespace
}  // namespace app
