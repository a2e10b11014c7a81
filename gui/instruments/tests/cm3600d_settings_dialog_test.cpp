// The CM-3600d settings window against the library and the simulated instrument.

#include "gui/instruments/cm3600d_settings_dialog.h"

#include <filesystem>

#include "core/data/settings_block.h"
#include "platform/testkit/driver.h"
#include "sensorlib/tests/session_fixture.h"

namespace sensorlib::testing {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using gui::devices::CM3600d_Dialog;
using sim::Cm3600dSimulator;

class SettingsDialog : public DravikSession {
 protected:
  void SetUp() override {
    DravikSession::SetUp();
    program_ = SessionFolder() / "program";
    std::filesystem::create_directories(program_);
    core::DataFolder = program_.string() + "/";
    core::CurrentInstrumentModel = 25;
  }
  void TearDown() override {
    core::DataFolder.clear();
    DravikSession::TearDown();
  }
  std::string ComboText(testkit::Driver& d, int id) {
    auto combo = d.Get<ui::ComboBox>(id);
    return combo.GetLBText(combo.GetCurSel());
  }

  std::filesystem::path program_;
};

TEST_F(SettingsDialog, OpensWithTheStoredSettings) {
  std::filesystem::create_directories(program_ / "Data");
  {
    std::ofstream out(program_ / "Data" / "Setupdata.dat", std::ios::binary);
    std::string bytes = "05,1,2,042N,0";
    bytes.resize(300, '\0');
    out << bytes;
  }
  testkit::Prompts prompts;
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(ComboText(d, gui::devices::kCm3600dAveragingCombo), "5");
    EXPECT_EQ(ComboText(d, gui::devices::kCm3600dLensCombo), "SAV");
    EXPECT_EQ(ComboText(d, gui::devices::kCm3600dUvCombo), "Fluorescent: UV cutoff wavelength: 420nm Normal");
    EXPECT_EQ(ComboText(d, gui::devices::kCm3600dSpecularCombo), "SCI/E");
    EXPECT_EQ(dlg.Specular, "1");
    EXPECT_FALSE(d.Visible(gui::devices::kCm3600dModeCombo));
    EXPECT_EQ(d.Text(gui::devices::kCm3600dLog),
              "This setting dialog is for KONICA MINOLTA CM-3600d\r\nlog is written here\r\n05,1,2,042N,0");
    EXPECT_EQ(d.Text(gui::devices::kCm3600dWhiteTileEdit), "1");
    EXPECT_EQ(dlg.GetWindowText(), "Setting fpr CM3600d");
    EXPECT_TRUE(d.Screenshot("cm3600d_settings_open.png"));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(SettingsDialog, ConditionsCalibrationAndUpload) {
  testkit::Prompts prompts;
  CM3600d_Dialog dlg;
  const std::filesystem::path white = program_ / "WhiteCalibration";
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Transmittance takes the large area only: the library refuses the lens.
    d.Choose(gui::devices::kCm3600dSpecularCombo, 1);
    d.Choose(gui::devices::kCm3600dLensCombo, 1);
    d.Choose(gui::devices::kCm3600dUvCombo, 1);
    d.Click(gui::devices::kCm3600dSetCondition);
    EXPECT_EQ(dlg.Command, "CPS,01,3,1,040,1");
    EXPECT_EQ(d.Text(gui::devices::kCm3600dLog), "Command or data format was incorrect:ER00");
    EXPECT_EQ(FileText(program_ / "Data" / "Setupdata.dat").substr(0, 14), std::string("01,1,1,040N,0\0", 14));

    d.Choose(gui::devices::kCm3600dAveragingCombo, 2);
    d.Choose(gui::devices::kCm3600dSpecularCombo, 0);
    d.Choose(gui::devices::kCm3600dLensCombo, 0);
    d.Choose(gui::devices::kCm3600dUvCombo, 0);
    d.Click(gui::devices::kCm3600dSetCondition);
    EXPECT_EQ(dlg.Command, "CPR");
    EXPECT_EQ(d.Text(gui::devices::kCm3600dLog),
              "Command setted is \r\nNumber of measurements set for automatic averaging : 3\r\nSCI/E\r\nLAV\r\n"
              "UV included (100%%)\r\nReflectance\r\n");

    d.Click(gui::devices::kCm3600dCalibration);
    EXPECT_EQ(d.Text(gui::devices::kCm3600dLog),
              "No Calibration NOW\r\nPosition the Zero Calibration Box\r\nand push the Button \"Calibration\"");
    sim_.SetCounts(Cm3600dSimulator::BlackTrap());
    d.Click(gui::devices::kCm3600dCalibration);
    EXPECT_EQ(dlg.CalibrationStep, 2);
    sim_.SetCounts(Cm3600dSimulator::WhiteTile());
    d.Click(gui::devices::kCm3600dCalibration);
    EXPECT_EQ(
        d.Text(gui::devices::kCm3600dLog),
        "Gap of White caliblation data is NOT over 5%\r\nWhite Calibration is done\r\nAll Calibration is done\r\n");
    EXPECT_EQ(dlg.CalibrationStep, 0);
    const std::string sci = FileText(white / "SCILAV.txt");
    ASSERT_EQ(sci.size(), 300u);
    EXPECT_EQ(std::string(sci.c_str()), Send("CDR,00").text.substr(5));
    EXPECT_EQ(std::string(FileText(white / "Transmittance.txt").c_str()), Send("CDR,30").text.substr(5));
    d.Click(gui::devices::kCm3600dCalibration);
    EXPECT_EQ(d.Text(gui::devices::kCm3600dLog), "Caliblation is done\r\n");

    prompts.AnswerFolder(white.string());
    d.Click(gui::devices::kCm3600dUpload);
    EXPECT_EQ(d.Text(gui::devices::kCm3600dLog), "White Calibration data was send");
    EXPECT_TRUE(d.Screenshot("cm3600d_settings_calibrated.png"));
    d.Click(ui::IDOK);
  });
  const std::vector<std::string> sent = sim_.Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "CPS,1,0"), 1);  // the refused conditions never went out
  // The user calibration was switched on for the upload and off again after its check.
  EXPECT_EQ(Send("USR").text, "OK00,0");
  EXPECT_EQ(Send("UCR,00").text.substr(5), std::string(FileText(white / "SCILAV.txt").c_str()));
  EXPECT_EQ(prompts.Unanswered(), 0u);
}

TEST_F(SettingsDialog, AWhiteTileNumberGoesOutWithEightDigits) {
  testkit::Prompts prompts;
  prompts.Answer(ui::IDOK);
  prompts.Answer(ui::IDOK);
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(gui::devices::kCm3600dWhiteTileEdit, "1234567");
    d.Click(gui::devices::kCm3600dSetWhiteTile);
    EXPECT_EQ(dlg.Command, "CIS,01234567");
    EXPECT_EQ(d.Text(gui::devices::kCm3600dWhiteTileEdit), "1234567");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Set white tile ID Complete", "Set white tile ID Complete"}));
  EXPECT_EQ(Send("CIR").text, "OK00,01234567");
}

TEST_F(SettingsDialog, FailedStatusIsNotReportedAsCalibrated) {
  testkit::Prompts prompts;
  prompts.Answer(ui::IDOK);
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ::setenv("DRAVIK_LINE_TIMEOUT_MS", "200", 1);
    sim_.SwitchOff(true);
    d.Click(gui::devices::kCm3600dCalibration);
    EXPECT_EQ(d.Text(gui::devices::kCm3600dLog), "Please turn on the colorimeter power");
    d.Click(ui::IDCANCEL);
  });
  // The library's own report of the time-out, through the program's prompter.
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Communication Error\nFunction: Communication TimeOut"});
}

}  // namespace
}  // namespace sensorlib::testing
