// The goniometer maintenance dialog on the simulator.

#include "gui/gonio/maintenance_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "instruments/gonio/gonio_monitors.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

// Runs the maintenance dialog on the simulated goniometer and checks the commands sent, the state
// kept, the messages shown and the level file written. A typed target goes into
// core::GonioMachineState, and a Go or Home button turns it into a command string that the
// simulator records. Such actions are refused while another GonioActivity is held. The encoder and
// level monitors read on worker threads instead, and the dialog's timer brings their end back to
// the panel.
class MaintenanceTest : public instruments::gonio_testing::GonioTest {};

TEST_F(MaintenanceTest, ArmsAndStagesMoveByTheirWrappedAndTruncatedTargets) {
  testkit::Prompts prompts;
  RUDUMachine dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(sim_->CountOf("A1"), 1);  // the wheels reset on opening
    // The command is M2 and the angle in tenths of a degree, wrapped into one turn: -30 becomes
    // 330 and M23300, 400 becomes 40 and M20400. A full 360 is kept and not folded to 0.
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
    // Home sends the first arm to 90 degrees and the second to 180, and the target field takes
    // over the home angle.
    EXPECT_EQ(sim_->CountOf("M10900"), 1);
    EXPECT_EQ(sim_->CountOf("M21800"), 1);
    EXPECT_EQ(d.Text(mt::kTarget[0]), "180.000");
    d.Type(mt::kTarget[2], "12.34567");
    d.Leave(mt::kTarget[2]);
    EXPECT_EQ(d.Text(mt::kTarget[2]), " 12.346");
    // The unit has to be chosen before the stage moves, since the step size of 0.036 used below
    // belongs to the tilt unit.
    core::GonioMachineState.OptionUnit = core::kOptionTilt;
    d.Type(mt::kTarget[2], "1.0");
    d.Leave(mt::kTarget[2]);
    d.Click(mt::kStageGo);
    // The quotient is 27.78, so rounding would send 28.
    EXPECT_EQ(sim_->CountOf("N1F00027"), 1);  // 1.0 / 0.036 truncated
    d.Click(mt::kStageGo);                    // already there: nothing more
    EXPECT_EQ(sim_->CountOf("N1F00027"), 1);
    // The command counts from one, so filter index 3 is sent as A4.
    d.Click(mt::kSampleNd[3]);
    EXPECT_EQ(core::GonioMachineState.SampleNdFilter, 3);
    EXPECT_EQ(sim_->CountOf("A4"), 1);
    d.Screenshot("gonio_maintenance.png");
    {
      // Another activity holds the goniometer: the dialog refuses instead of interleaving.
      auto other = instruments::gonio::GonioActivity::TryBegin(instruments::gonio::GonioActivityKind::kCalibration);
      ASSERT_TRUE(other.has_value());
      d.Click(mt::kOpenShutter);
      d.Click(mt::kStageHome);
      d.Click(mt::kArmHome);
    }
    EXPECT_EQ(sim_->CountOf("OPN"), 0);
    // A refused home run leaves the typed targets for the next "Go!".
    EXPECT_EQ(core::GonioMachineState.TargetAngles[2], 1.0);
    EXPECT_EQ(core::GonioMachineState.TargetAngles[0], 180.0);
    // The 180 left by the earlier home run is the home angle itself and cannot tell a refused run
    // from a completed one; 45 can.
    d.Type(mt::kTarget[0], "45");
    d.Leave(mt::kTarget[0]);
    {
      auto other = instruments::gonio::GonioActivity::TryBegin(instruments::gonio::GonioActivityKind::kCalibration);
      d.Click(mt::kArmHome);
    }
    EXPECT_EQ(core::GonioMachineState.TargetAngles[0], 45.0);
    d.Click(ui::IDCANCEL);
  });
  // Three refused clicks in the first block and one in the second make four messages.
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>(4, instruments::gonio::GonioActivity::kBusyText));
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
  // The simulator is bound again, so that an empty command list below is the work of the off-line
  // setting and not of an absent board.
  instruments::gonio::InstallGpibBoard(sim_);
  {
    RUDUMachine dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(mt::kG1On);
      d.Click(ui::IDCANCEL);
    });
  }
  // The settings block outlives the test, so the model is set back by hand.
  core::SettingsBlock.GonioModelSetting = 0;
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"No goniometer answered: no GP-IB board is bound.",
                                                       "DIZ Off-Line Mode", "DIZ Off-Line Mode"}));
  EXPECT_TRUE(sim_->Commands().empty());
}

TEST(GonioLevels, ExtremesKeepTheEarlierBandOfATie) {
  // Rows are bands and columns are channels. In the first column 9 stands in bands 1 and 2 and
  // band 1 is reported; in the last one the lowest value 3 is tied in the same way.
  const int levels[4][3] = {{5, 0, 7}, {9, 0, 3}, {9, 0, 3}, {1, 0, 8}};
  const auto e = instruments::gonio::LevelExtremesOf(levels, 4);
  EXPECT_EQ(e.max[0], 9);
  EXPECT_EQ(e.max_band[0], 1);
  EXPECT_EQ(e.min[0], 1);
  EXPECT_EQ(e.min_band[0], 3);
  EXPECT_EQ(e.max_band[1], 0) << "all zero: the first band";
  EXPECT_EQ(e.min_band[2], 1);
  EXPECT_EQ(e.max_band[2], 3);
}

TEST_F(MaintenanceTest, MonitorsStartStopAndTheLevelFileListsEveryBand) {
  core::SettingsBlock.WavelengthRange[0] = 400, core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  // From 400 to 700 nm in steps of 10 there are 300 / 10 + 1 = 31 bands.
  core::MeasureConditions.InstrumentBandCount = 31;
  std::filesystem::create_directories(platform::fs::HostPath("C:\\GonioData\\csv"));
  auto text_of = [](const std::string& path) {
    const std::vector<char> b = instruments::gonio_testing::HostBytes(path);
    return std::string(b.begin(), b.end());
  };
  testkit::Prompts prompts;
  RUDUMachine dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto& encoder = dlg.encoder_monitor();
    d.Click(mt::kEncoderReading);
    EXPECT_EQ(core::GonioMachineState.EncoderMonitorState, 1);
    EXPECT_EQ(d.Pixel(mt::kEncoderLamp, 1, 1), platform::gfx::RGB(255, 255, 0));
    while (encoder.Readings() == 0) std::this_thread::yield();
    // The stop is asked for only after at least one reading, so the worker is known to have run.
    d.Click(mt::kEncoderReading);
    d.Click(mt::kEncoderReading);  // a stop already asked for: nothing more
    // The worker may have seen the request already; either way the press started nothing.
    EXPECT_TRUE(encoder.State() == instruments::gonio::GonioMonitor::kStopRequested ||
                encoder.State() == instruments::gonio::GonioMonitor::kFinished);
    encoder.WaitFinished();
    EXPECT_EQ(encoder.State(), instruments::gonio::GonioMonitor::kFinished);
    // The worker gets no further than kFinished. It takes a timer tick in the dialog to return the
    // monitor to idle, darken the lamp and, with no monitor left, stop the timer.
    EXPECT_TRUE(d.FireTimer(RUDUMachine::kMonitorTimer));
    EXPECT_EQ(encoder.State(), instruments::gonio::GonioMonitor::kIdle);
    EXPECT_EQ(d.Pixel(mt::kEncoderLamp, 1, 1), platform::gfx::RGB(0, 0, 0));
    EXPECT_FALSE(d.TimerRunning(RUDUMachine::kMonitorTimer));

    auto& level = dlg.level_monitor();
    d.Click(mt::kLevelCheck);
    EXPECT_EQ(d.Pixel(mt::kLevelLamp, 1, 1), platform::gfx::RGB(255, 255, 0));
    while (level.Readings() == 0) std::this_thread::yield();
    d.FireTimer(RUDUMachine::kMonitorTimer);  // the panel shows the readings
    d.Click(mt::kLevelCheck);                 // the stop ends the half-second wait at once
    // The wait must come before the tick, or the tick could find the worker still running and
    // leave the lamp lit.
    level.WaitFinished();
    d.FireTimer(RUDUMachine::kMonitorTimer);
    EXPECT_EQ(level.State(), instruments::gonio::GonioMonitor::kIdle);
    EXPECT_EQ(d.Pixel(mt::kLevelLamp, 1, 1), platform::gfx::RGB(0, 0, 0));
    d.Screenshot("gonio_maintenance_levels.png");
    // The file name is queued first, because the click asks for it at once.
    prompts.AnswerFile("C:\\GonioData\\csv\\levels.csv");
    d.Click(mt::kLevelSave);
    d.Click(ui::IDCANCEL);
  });
  const std::string text = text_of("C:\\GonioData\\csv\\levels.csv");
  // Searching backwards from position 0 can match only at the very start, so this tests the file's
  // first lines.
  EXPECT_EQ(text.rfind("DIZ-2B Level Check\r\nOPERATER:,", 0), 0u);
  EXPECT_NE(text.find("DATE:,"), std::string::npos);
  EXPECT_NE(text.find("\r\n400(nm),100,"), std::string::npos);
  EXPECT_NE(text.find("\r\n700(nm),100,"), std::string::npos);
  EXPECT_EQ(text.find("710(nm)"), std::string::npos) << "31 bands";
  EXPECT_NE(text.find("\r\nMax.,100,"), std::string::npos);
  // An option unit outside the three known ones writes no date line.
  core::GonioMachineState.OptionUnit = 7;
  ASSERT_TRUE(instruments::gonio::WriteLevelCheckFile("C:\\GonioData\\csv\\levels2.csv", "op", "today"));
  // The operator line is followed directly by the wavelength line, although a date text was passed
  // in.
  EXPECT_NE(text_of("C:\\GonioData\\csv\\levels2.csv").find("OPERATER:,op\r\nWAVE LENGTH FROM:,400,(nm)\r\n"),
            std::string::npos);
  core::GonioMachineState.OptionUnit = 0;
}

}  // namespace
}  // namespace gui::gonio
