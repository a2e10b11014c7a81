// From candidate to weighed, re-entered trial with the real dialogs: the shown candidate is
// weighed on a simulated scale ("Scale L"), the weights become the trial's percentages, and
// Re-Input corrects one of them.

#include <gtest/gtest.h>

#include <chrono>

#include "app/editions/standard/standard_window_access.h"
#include "app/editions/standard/tests/standard_fake.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/weighing_job.h"
#include "database/store/trial_fields.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/weighing/weighing_dialog.h"
#include "instruments/device_ports.h"
#include "instruments/scale_protocol.h"
#include "instruments/sim/instrument_simulators.h"
#include "platform/serial/serial.h"
#include "platform/testkit/driver.h"

namespace app {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

// Fixture with work 3 as the current one and a candidate whose numbers are easy to follow: 40 %
// red and 20 % alu leave 40 % for the clear component, so the work's 500 g split into 200, 200 and
// 100 g. The scale is a simulator reached through a serial port path. Much of this is process-wide
// state, so TearDown resets the port path, the scale model, the reading and the tare waits for the
// tests that follow.
class WeighAndReinputTest : public testing::StandardTest {
 protected:
  static constexpr int kWork = 3;
  void SetUp() override {
    StandardTest::SetUp();
    core::EditionCode = core::kDefaultEditionCode;
    scale_.Start();
    platform::serial::SetComPortPath(2, scale_.path());
    core::SettingsBlock.ScalePortSetting = 1;
    core::CurrentScaleModel = 101;
    core::CurrentWeightDecimals = 0;
    core::CurrentCorrectionMix = 0;
    gui::weighing::CWeighingDlg::SetTareWaits(10, 10);
    core::CurrentWork = kWork;
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].CoatType = 0;
    database::WorkBatchQuantity(core::WorkTable[kWork]) = 500.0;
    core::ColorantCount[core::kFlopControl] = 10;
    for (int id = 0; id < 10; ++id) core::FfLayerRole[id] = 0;
    core::FfLayerRole[4] = 3;  // the clear component
    Name(0, 3, "Red");
    Name(1, 5, "Alu");
    Name(3, 4, "Clear");
    core::OutputRecord& o = core::OutputTable[0];
    // -1 marks an empty slot. Zero would not do, as it is a valid colorant id, so both id arrays
    // are filled before the two slots in use are set.
    std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), std::int16_t{-1});
    o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 40.0;
    o.Formula.Ids[core::kMetallicSlot0] = 5, o.Formula.Amounts[core::kMetallicSlot0] = 20.0;
    core::CurrentOutput = 0;
    // With no step shown the weighing starts from candidate 0; the test then expects step 0 to
    // have been made.
    core::CurrentHistoryStep = -1;
  }
  void TearDown() override {
    // The reader thread stops before its port closes, and the shared reading is blanked after
    // both, so that no late value can land in it.
    instruments::StopScaleReaderThread();
    instruments::CloseScalePort();
    platform::serial::SetComPortPath(2, "");
    core::CurrentScaleModel = 0;
    core::WriteScaleReading({});
    gui::weighing::CWeighingDlg::SetTareWaits(200, 200);
    StandardTest::TearDown();
  }
  // Puts a weight on the scale and hands it to the open dialog: messages are pumped for at most 5
  // s until the shared reading shows the value, then the scale timer is fired by hand. A failed
  // ASSERT leaves this helper, not the calling test.
  void Put(testkit::Driver& d, double grams) {
    scale_.SetReading(grams, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (core::ReadScaleReading().Weight != grams && std::chrono::steady_clock::now() < until) d.Pump(10);
    ASSERT_EQ(core::ReadScaleReading().Weight, grams);
    ASSERT_TRUE(d.FireTimer(gui::weighing::kScaleTimer));
  }

  instruments::sim::ScaleSimulator scale_{101};
  testkit::Prompts prompts_;
};

TEST_F(WeighAndReinputTest, TheCandidateIsWeighedThenReentered) {
  // The weighing: the clear component first (200 g), then the red (200 g) and the metallic (100 g).
  testkit::OnNextModal([&](testkit::Driver& d) {
    Put(d, 18.0);  // the cup
    d.Click(gui::weighing::ids::kNext);
    // Each reading is one component's own weight, not a running sum: 200 + 210 + 90 = 500 g. The
    // red is 10 g over and the metallic 10 g under, so the stored percentages must differ from the
    // candidate's.
    const double weigh[3] = {200.0, 210.0, 90.0};
    for (double g : weigh) {
      Put(d, g);
      d.Click(gui::weighing::ids::kNext);
    }
    EXPECT_TRUE(d.Screenshot("weighing_demo.png"));
    d.Click(ui::IDOK);
  });
  WeighFromMainWindow(window_, 0);
  ASSERT_EQ(core::CurrentHistoryStep, 0);  // the candidate became the first batch
  core::HistoryRecord& h = core::HistoryTable[0];
  // 210 of 500 g is 42 % and 90 g is 18 %; the clear component's 200 g come back as 40 % in the
  // first additive.
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 42.0);
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[core::kMetallicSlot0], 18.0);
  EXPECT_FLOAT_EQ(h.ExtraAmounts[0], 40.0f);
  EXPECT_DOUBLE_EQ(h.StepDoubles[2], 500.0);

  // Re-Input: the red was in fact 44 %.
  testkit::OnNextModal([&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(gui::reinput::ids::kRowEdit[0]), "  42.00");
    EXPECT_TRUE(d.Screenshot("reinput_demo.png"));
    d.Type(gui::reinput::ids::kRowEdit[0], "44");
    d.Enter();
  });
  ReInputFromMainWindow(window_);
  // The other amounts are not rescaled to make up for the two extra percent: the metallic keeps
  // its 18.
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 44.0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[core::kMetallicSlot0], 18.0);
  EXPECT_EQ(prompts_.Count(), 0u);
}

}  // namespace
}  // namespace app
