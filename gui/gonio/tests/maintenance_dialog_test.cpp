// The goniometer maintenance dialog on the simulator.

#include "gui/gonio/maintenance_dialog.h"

#include <gtest/gtest.h>

#include "instruments/tests/gonio_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

class MaintenanceTest : public instruments::gonio_testing::GonioTest {};

TEST_F(MaintenanceTest, ArmsAndStagesMoveByTheirWrappedAndTruncatedTargets) {
  testkit::Prompts prompts;
  RUDUMachine dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(sim_->CountOf("A1"), 1);  // the wheels reset on opening
    const struct {
      const char* illuminant;
      const char* command;
    } arms[] = {{"-30", "M23300"}, {"400", "M20400"}, {"360", "M23600"}};
    for (const auto& a : arms) {
      d.Type(mt::kTarget[0], a.illuminant);
      d.Leave(mt::kTarget[0]);
      d.Click(mt::kArmGo);
      EXPECT_EQ(sim_->CountOf(a.command), 1) << a.illuminant;
    }
    d.Click(mt::kArmHome);
    EXPECT_EQ(sim_->CountOf("M10900"), 1);
    EXPECT_EQ(sim_->CountOf("M21800"), 1);
    EXPECT_EQ(d.Text(mt::kTarget[0]), "180.000");
    d.Type(mt::kTarget[2], "12.34567");
    d.Leave(mt::kTarget[2]);
    EXPECT_EQ(d.Text(mt::kTarget[2]), " 12.346");
    core::GonioMachineState.OptionUnit = core::kOptionTilt;
    d.Type(mt::kTarget[2], "1.0");
    d.Leave(mt::kTarget[2]);
    d.Click(mt::kStageGo);
    EXPECT_EQ(sim_->CountOf("N1F00027"), 1);  // 1.0 / 0.036 truncated
    d.Click(mt::kStageGo);                    // already there: nothing more
    EXPECT_EQ(sim_->CountOf("N1F00027"), 1);
    d.Click(mt::kSampleNd[3]);
    EXPECT_EQ(core::GonioMachineState.SampleNdFilter, 3);
    EXPECT_EQ(sim_->CountOf("A4"), 1);
    d.Screenshot("gonio_maintenance.png");
    {
      // Another activity holds the goniometer: the dialog refuses instead of interleaving.
      auto other = instruments::gonio::GonioActivity::TryBegin(instruments::gonio::GonioActivityKind::kCalibration);
      ASSERT_TRUE(other.has_value());
      d.Click(mt::kOpenShutter);
    }
    EXPECT_EQ(sim_->CountOf("OPN"), 0);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{instruments::gonio::GonioActivity::kBusyText});
}

TEST_F(MaintenanceTest, WithoutABoardOrOffLineNothingIsSent) {
  testkit::Prompts prompts;
  instruments::gonio::InstallGpibBoard(nullptr);
  {
    RUDUMachine dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(mt::kArmHome);
      d.Click(ui::IDCANCEL);
    });
  }
  core::SettingsBlock.GonioModelSetting = core::kGonioModelOffLine;
  instruments::gonio::InstallGpibBoard(sim_);
  {
    RUDUMachine dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(mt::kG1On);
      d.Click(ui::IDCANCEL);
    });
  }
  core::SettingsBlock.GonioModelSetting = 0;
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"No goniometer answered: no GP-IB board is bound.",
                                                       "DIZ Off-Line Mode", "DIZ Off-Line Mode"}));
  EXPECT_TRUE(sim_->Commands().empty());
}

}  // namespace
}  // namespace gui::gonio
