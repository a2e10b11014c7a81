// The weighing dialog against a simulated scale on a pseudo-terminal: the order the
// components come up in, the gauge's colours and warning, the tares between steps, and what
// OK and Cancel leave in the job.

#include "gui/weighing/weighing_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "instruments/device_ports.h"
#include "instruments/scale_protocol.h"
#include "instruments/sim/instrument_simulators.h"
#include "platform/serial/serial.h"
#include "platform/testkit/driver.h"

namespace gui::weighing {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

constexpr int kScale = 101;

bool Greenish(platform::gfx::Color c) {
  return platform::gfx::GetGValue(c) > platform::gfx::GetRValue(c) + 60 &&
         platform::gfx::GetGValue(c) > platform::gfx::GetBValue(c) + 60;
}
bool Reddish(platform::gfx::Color c) {
  return platform::gfx::GetRValue(c) > platform::gfx::GetGValue(c) + 60 &&
         platform::gfx::GetRValue(c) > platform::gfx::GetBValue(c) + 60;
}

class ScaleWeighingTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::EditionCode = core::kDefaultEditionCode;
    core::WriteScaleReading({});
    scale_.Start();
    platform::serial::SetComPortPath(2, scale_.path());
    core::SettingsBlock.ScalePortSetting = 1;
    core::CurrentScaleModel = kScale;
    core::CurrentWeightDecimals = 0;
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::WorkTable[0].CoatType = 0;
    CWeighingDlg::SetTareWaits(10, 10);
    for (int k = 0; k < 4; ++k) std::snprintf(core::ColorantName[0][k], 64, "Colour %d", k);
    std::snprintf(core::ColorantName[3][7], 64, "Clear");
  }
  void TearDown() override {
    instruments::StopScaleReaderThread();
    instruments::CloseScalePort();
    platform::serial::SetComPortPath(2, "");
    core::CurrentScaleModel = 0;
    core::WriteScaleReading({});
    CWeighingDlg::SetTareWaits(200, 200);
    DriveRootTest::TearDown();
  }
  static void Fill(std::initializer_list<std::pair<int, double>> items) {
    core::ClearWeighingJob();
    int i = 0;
    for (const auto& [kind, grams] : items) {
      core::WeighingComponent& c = core::WeighingJob.components[i];
      c.kind = kind, c.colorant = kind == core::kWeighAdditive ? 7 : i, c.slot = i, c.target_weight = grams;
      ++i;
    }
    core::WeighingJob.batch_quantity = 100.0;
    core::WeighingJob.caller_flag = 1;
  }
  // Puts `grams` on the scale and waits until the reader has published it.
  void Put(testkit::Driver& d, double grams) {
    scale_.SetReading(grams, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (core::ReadScaleReading().Weight != grams && std::chrono::steady_clock::now() < until) d.Pump(10);
    ASSERT_EQ(core::ReadScaleReading().Weight, grams);
    ASSERT_TRUE(d.FireTimer(kScaleTimer));
  }

  instruments::sim::ScaleSimulator scale_{kScale};
};

TEST_F(ScaleWeighingTest, WeighsInOrderAndOkLeavesTheGrams) {
  Fill({{0, 2}, {core::kWeighAdditive, 40}, {0, 10}, {0, 40}});
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  std::vector<int> order;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(dlg.Run().Step(), 0);  // the first paint started at the cup
    ASSERT_EQ(dlg.Run().Phase(), kFormulaPass);
    Put(d, 25.0);
    d.Click(ids::kNext);
    EXPECT_DOUBLE_EQ(dlg.Run().Cup(), 25.0);
    for (int step = 1; step <= 4; ++step) {
      const int c = dlg.Run().StepComponent();
      order.push_back(c);
      Put(d, core::WeighingJob.components[c].target_weight);
      EXPECT_EQ(dlg.Run().Banner(), kWeighingPrompt);
      d.Click(ids::kNext);
    }
    EXPECT_EQ(dlg.Run().Step(), 5);
    for (int i = 0; i < 25; ++i) d.Click(ids::kNext);  // nothing past the end
    EXPECT_EQ(dlg.Run().Step(), 5);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0}));  // 40 g additive, 40 g, 10 g, 2 g
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(core::WeighingJob.components[c].weighed, core::WeighingJob.components[c].target_weight, 1e-9) << c;
  EXPECT_FLOAT_EQ(core::WeighingJob.scale_value, 25.0f);
  EXPECT_FALSE(instruments::ScaleReaderRunning());
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(ScaleWeighingTest, GaugeGreenWithinToleranceWarningAboveAndCancelKeepsTheJob) {
  Fill({{0, 5}});
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Put(d, 10.0);
    d.Click(ids::kNext);
    Put(d, 5.1);
    EXPECT_EQ(dlg.Run().Banner(), kWeighingPrompt);
    d.Paint();
    const ui::Window gauge = d.Control(ids::kGauge);
    const int bottom = gauge.GetClientRect().Height() - 152;
    EXPECT_TRUE(Greenish(d.Pixel(ids::kGauge, 135, bottom)));
    Put(d, 5.2);
    EXPECT_EQ(dlg.Run().Banner(), kOverWeighing);
    EXPECT_EQ(dlg.Run().BannerText("Colour 0"), "Colour 0 is Over Weighing!!");
    d.Paint();
    EXPECT_TRUE(Reddish(d.Pixel(ids::kGauge, 135, bottom)));
    EXPECT_TRUE(d.Screenshot("weighing_over.png"));
    d.Click(ids::kNext);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_DOUBLE_EQ(core::WeighingJob.components[0].weighed, 0.0);
  EXPECT_FLOAT_EQ(core::WeighingJob.scale_value, 0.0f);
}

TEST_F(ScaleWeighingTest, CorrectionAsksAboveTheLimitAndWeighsTheAdditions) {
  Fill({{0, 100}, {0, 50}});
  CWeighingDlg dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Put(d, 20.0);
    d.Click(ids::kNext);
    Put(d, 130.0);
    d.Click(ids::kNext);
    Put(d, 50.0);
    d.Click(ids::kNext);
    prompts.Answer(platform::prompt::IDNO);
    d.Click(ids::kCorrection);
    EXPECT_EQ(dlg.Run().Phase(), kFormulaPass);
    prompts.Answer(platform::prompt::IDYES);
    d.Click(ids::kCorrection);
    EXPECT_EQ(dlg.Run().Phase(), kCorrectionPass);
    EXPECT_EQ(dlg.Run().Step(), 2);
    EXPECT_DOUBLE_EQ(dlg.Run().CorrectionTarget(1), 15.0);
    EXPECT_TRUE(d.Screenshot("weighing_correction.png"));
    d.Click(ui::IDCANCEL);
  });
  ASSERT_EQ(prompts.Texts().size(), 2u);
  EXPECT_EQ(
      prompts.Texts()[0],
      "Correction Multiple is 1.3 and more than 1.2 Times.\r\n If you want to carry out weighing, please click Yes.");
}

}  // namespace
}  // namespace gui::weighing
