// The CM-3600d settings window against the library and the simulated instrument.

#include "gui/instruments/cm3600d_settings_dialog.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "instruments/cm36dg_driver.h"
#include "instruments/sim/cmmi_instrument.h"
#include "platform/testkit/driver.h"
#include "sensorlib/tests/session_fixture.h"

namespace sensorlib::testing {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using gui::instruments::CM3600d_Dialog;
using sim::Cm3600dSimulator;

class SettingsDialog : public DravikSession {
 protected:
  // The base set-up comes first because the program folder lies inside the session's folder.
  void SetUp() override {
    DravikSession::SetUp();
    program_ = SessionFolder() / "program";
    std::filesystem::create_directories(program_);
    core::DataFolder = program_.string() + "/";
    core::CurrentInstrumentModel = 25;
  }
  // The data folder is cleared before the base class ends the session it belongs to.
  void TearDown() override {
    core::DataFolder.clear();
    DravikSession::TearDown();
  }
  // Gives the text of the selected entry, so checks follow what the user sees and not the entry's
  // index.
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
    // The stored record is 300 bytes, the text followed by zero bytes. The enclosing braces close
    // the file, so its contents are complete before the window reads it.
    bytes.resize(300, '\0');
    out << bytes;
  }
  testkit::Prompts prompts;
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The stored fields are turned into readable entries: 05 is shown as 5, and 042N as a 420nm
    // cutoff with Normal.
    EXPECT_EQ(ComboText(d, gui::instruments::kCm3600dAveragingCombo), "5");
    EXPECT_EQ(ComboText(d, gui::instruments::kCm3600dLensCombo), "SAV");
    EXPECT_EQ(ComboText(d, gui::instruments::kCm3600dUvCombo), "Fluorescent: UV cutoff wavelength: 420nm Normal");
    EXPECT_EQ(ComboText(d, gui::instruments::kCm3600dSpecularCombo), "SCI/E");
    EXPECT_EQ(dlg.Specular, "1");
    EXPECT_FALSE(d.Visible(gui::instruments::kCm3600dModeCombo));
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog),
              "This setting dialog is for KONICA MINOLTA CM-3600d\r\nlog is written here\r\n05,1,2,042N,0");
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dWhiteTileEdit), "1");
    EXPECT_EQ(dlg.GetWindowText(), "Setting fpr CM3600d");
    EXPECT_TRUE(d.Screenshot("cm3600d_settings_open.png"));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Count(), 0u);
}

// One long session in which the steps build on each other: a refused condition, an accepted one,
// the calibration sequence, and finally the upload of the files that calibration wrote.
TEST_F(SettingsDialog, ConditionsCalibrationAndUpload) {
  testkit::Prompts prompts;
  CM3600d_Dialog dlg;
  const std::filesystem::path white = program_ / "WhiteCalibration";
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Transmittance takes the large area only: the library refuses the lens.
    d.Choose(gui::instruments::kCm3600dSpecularCombo, 1);
    d.Choose(gui::instruments::kCm3600dLensCombo, 1);
    d.Choose(gui::instruments::kCm3600dUvCombo, 1);
    d.Click(gui::instruments::kCm3600dSetCondition);
    EXPECT_EQ(dlg.Command, "CPS,01,3,1,040,1");
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog), "Command or data format was incorrect:ER00");
    // The choices are in the settings file although the instrument refused them. Thirteen
    // characters and the first padding byte are compared; the explicit length 14 is needed because
    // a plain literal would end before the zero.
    EXPECT_EQ(FileText(program_ / "Data" / "Setupdata.dat").substr(0, 14), std::string("01,1,1,040N,0\0", 14));

    // Entry 2 of the averaging list stands for 3 measurements, as the log confirms.
    d.Choose(gui::instruments::kCm3600dAveragingCombo, 2);
    d.Choose(gui::instruments::kCm3600dSpecularCombo, 0);
    d.Choose(gui::instruments::kCm3600dLensCombo, 0);
    d.Choose(gui::instruments::kCm3600dUvCombo, 0);
    d.Click(gui::instruments::kCm3600dSetCondition);
    // The last command is the one that reads the conditions back, and the log text is made from
    // that answer.
    EXPECT_EQ(dlg.Command, "CPR");
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog),
              "Command setted is \r\nNumber of measurements set for automatic averaging : 3\r\nSCI/E\r\nLAV\r\n"
              "UV included (100%%)\r\nReflectance\r\n");

    // The first click only asks for the zero calibration box. The simulated counts must be changed
    // before each following click, black trap and then white tile, as a user would place them.
    d.Click(gui::instruments::kCm3600dCalibration);
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog),
              "No Calibration NOW\r\nPosition the Zero Calibration Box\r\nand push the Button \"Calibration\"");
    sim_.SetCounts(Cm3600dSimulator::BlackTrap());
    d.Click(gui::instruments::kCm3600dCalibration);
    EXPECT_EQ(dlg.CalibrationStep, 2);
    sim_.SetCounts(Cm3600dSimulator::WhiteTile());
    d.Click(gui::instruments::kCm3600dCalibration);
    EXPECT_EQ(
        d.Text(gui::instruments::kCm3600dLog),
        "Gap of White caliblation data is NOT over 5%\r\nWhite Calibration is done\r\nAll Calibration is done\r\n");
    // Step 0 means the sequence has ended, and a further click reports that calibration is done.
    EXPECT_EQ(dlg.CalibrationStep, 0);
    const std::string sci = FileText(white / "SCILAV.txt");
    ASSERT_EQ(sci.size(), 300u);
    // The file is padded with zero bytes to 300, and c_str() cuts it at the first one. substr(5)
    // takes "OK00," off the instrument's answer, so both sides hold bare calibration data.
    EXPECT_EQ(std::string(sci.c_str()), Send("CDR,00").text.substr(5));
    EXPECT_EQ(std::string(FileText(white / "Transmittance.txt").c_str()), Send("CDR,30").text.substr(5));
    d.Click(gui::instruments::kCm3600dCalibration);
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog), "Caliblation is done\r\n");

    // The folder must be queued first, because the upload click asks for it at once.
    prompts.AnswerFolder(white.string());
    d.Click(gui::instruments::kCm3600dUpload);
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog), "White Calibration data was send");
    EXPECT_TRUE(d.Screenshot("cm3600d_settings_calibrated.png"));
    d.Click(ui::IDOK);
  });
  const std::vector<std::string> sent = sim_.Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "CPS,1,0"), 1);  // the refused conditions never went out
  // The user calibration was switched on for the upload and off again after its check.
  EXPECT_EQ(Send("USR").text, "OK00,0");
  // Reads the user calibration back from the instrument and expects exactly the data of the
  // uploaded file.
  EXPECT_EQ(Send("UCR,00").text.substr(5), std::string(FileText(white / "SCILAV.txt").c_str()));
  EXPECT_EQ(prompts.Unanswered(), 0u);
}

// Seven typed digits get a leading zero in the command, while the edit field keeps the text as
// typed. The completion message appears twice, hence two queued answers.
TEST_F(SettingsDialog, AWhiteTileNumberGoesOutWithEightDigits) {
  testkit::Prompts prompts;
  prompts.Answer(ui::IDOK);
  prompts.Answer(ui::IDOK);
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(gui::instruments::kCm3600dWhiteTileEdit, "1234567");
    d.Click(gui::instruments::kCm3600dSetWhiteTile);
    EXPECT_EQ(dlg.Command, "CIS,01234567");
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dWhiteTileEdit), "1234567");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Set white tile ID Complete", "Set white tile ID Complete"}));
  EXPECT_EQ(Send("CIR").text, "OK00,01234567");
}

// The instrument is switched off after the window has opened, so the failure falls on the
// calibration click. The time-out is cut to 200 ms beforehand to keep the wait short.
TEST_F(SettingsDialog, FailedStatusIsNotReportedAsCalibrated) {
  testkit::Prompts prompts;
  prompts.Answer(ui::IDOK);
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ::setenv("DRAVIK_LINE_TIMEOUT_MS", "200", 1);
    sim_.SwitchOff(true);
    d.Click(gui::instruments::kCm3600dCalibration);
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog), "Please turn on the colorimeter power");
    d.Click(ui::IDCANCEL);
  });
  // The library's own report of the time-out, through the program's prompter.
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Communication Error\nFunction: Communication TimeOut"});
}

// The same window for the CM36-dG, against the instrument in memory behind its SDK's stand-in.
class SdkSettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdk_.installed());
    ::instruments::UnloadCmmiSdk();
    // One folder per process: ctest runs this fixture's tests side by side.
    folder_ = std::filesystem::path(::testing::TempDir()) / ("cm36dg_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Data");
    core::DataFolder = folder_.string() + "/";
    core::CurrentInstrumentModel = 45;
    // The measurement type and the operation code are shared by the whole process. Opening the
    // window can change the first, and the calibration steps expect the second to begin at 0.
    core::Cm36dgMeasurementType = 0;
    core::DeviceOperationCode = 0;
    core::CurrentSlot = 0;
  }
  void TearDown() override {
    ::instruments::UnloadCmmiSdk();
    core::DataFolder.clear();
    core::CurrentInstrumentModel = 0;
    core::Cm36dgMeasurementType = 0;
    std::filesystem::remove_all(folder_);
  }
  // Takes the text by value in order to pad it to the 300-byte record. The unnamed stream closes
  // at the end of the statement, so the file is written when the function returns.
  void WriteSetup(std::string text) {
    text.resize(300, '\0');
    std::ofstream(folder_ / "Data" / "Setupdata.dat", std::ios::binary) << text;
  }
  // Compares the whole call with its argument, as in "SetUv 16". It tells whether the call was
  // made, not when or how often.
  bool Called(const std::string& call) const {
    const std::vector<std::string> calls = sdk_.Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  ::instruments::sim::CmmiInstrument sdk_{CMMISDK_STANDIN};
  std::filesystem::path folder_;
};

TEST_F(SdkSettingsDialog, OpeningListsTheInstrumentsConditions) {
  // These are raw SDK codes that the log must translate: area -99 reads "Moving", UV code 9 reads
  // "Cut 400nm Controled Normal", and specular code 2 reads "SCI and SCE".
  sdk_.SetValue("GetMeasurementType", 1);
  sdk_.SetValue("GetSpecularComponent", 2);
  sdk_.SetValue("GetAutoAverageTimes", 3);
  sdk_.SetValue("GetMeasurementArea", -99);
  sdk_.SetValue("GetUv", 9);
  testkit::Prompts prompts;
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog),
              "This setting dialog is for KONICA MINOLTA CM-36DG\r\nEquipment Settings are following.\r\n"
              "Measure Type : Transmittance\r\nMeasure Mode : Color and Gloss\r\nSpecula Component : SCI and SCE\r\n"
              "Automatic Averaging : 3 Times\r\nLens position : Moving\r\nUV : Cut 400nm Controled Normal\r\n");
    // The type read back picks the measuring routine and the combo.
    EXPECT_EQ(core::Cm36dgMeasurementType, 1);
    auto specular = d.Get<ui::ComboBox>(gui::instruments::kCm3600dSpecularCombo);
    EXPECT_EQ(specular.GetLBText(specular.GetCurSel()), "Transmittance");
    EXPECT_EQ(dlg.GetWindowText(), "Setting fpr CM36dG");
    d.Click(ui::IDCANCEL);
  });
  // Checked after the window has closed: the last call has to release the connection.
  EXPECT_EQ(sdk_.Calls().back(), "Disconnect");
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(SdkSettingsDialog, SetConditionAppliesEverySettingAndAFailedConnectionSaysSo) {
  // Nothing is chosen in the window, so the values sent come from this file: 05 becomes 5
  // averages, the lens digit 1 becomes area 3, and 042L becomes UV code 16.
  WriteSetup("05,0,1,042L,0");
  testkit::Prompts prompts;
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(gui::instruments::kCm3600dSetCondition);
    for (const char* call : {"SetMeasurementType 0", "SetMeasurementMode 0", "SetSpecularComponent 2",
                             "SetAutoAverageTimes 5", "SetMeasurementArea 3", "SetUv 16"})
      EXPECT_TRUE(Called(call)) << call;
    const std::string log = d.Text(gui::instruments::kCm3600dLog);
    EXPECT_NE(log.find("Automatic Averaging : 5 Times\r\nLens position : LMAV\r\nUV : Cut 420nm Low\r\n"),
              std::string::npos)
        << log;
    // From here connecting fails. Set Condition then shows only the power message, while Get
    // Condition still lists the settings, each marked as failed.
    sdk_.SetStatus("Connect", 100);
    d.Click(gui::instruments::kCm3600dSetCondition);
    EXPECT_EQ(d.Text(gui::instruments::kCm3600dLog), "Please turn on the colorimeter power");
    d.Click(gui::instruments::kCm3600dGetCondition);
    EXPECT_NE(d.Text(gui::instruments::kCm3600dLog)
                  .find("Measure Type : Information Failed\r\nMeasure Type : Information "
                        "Failed\r\nSpecula Component : Information Failed\r\n"),
              std::string::npos);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(SdkSettingsDialog, CalibrationStepsZeroWhiteAndGlossThenAFailureStartsAgain) {
  testkit::Prompts prompts;
  // Four messages are expected: one for each of the three finished calibrations and one for the
  // refusal at the end.
  for (int i = 0; i < 4; ++i) prompts.Answer(ui::IDOK);
  CM3600d_Dialog dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int log = gui::instruments::kCm3600dLog, calibration = gui::instruments::kCm3600dCalibration;
    d.Click(calibration);
    EXPECT_EQ(d.Text(log), "Position the Zero Calibration Box\r\nand push \"Calibration\" button\r\n");
    // The first click gives instructions only. The instrument must not be calibrated before the
    // user has had the chance to place the box.
    EXPECT_FALSE(Called("Calibrate 0"));
    d.Click(calibration);
    EXPECT_TRUE(Called("Calibrate 0"));
    EXPECT_NE(d.Text(log).find("Zero Calibration is done\r\nnext is White Calibration"), std::string::npos);
    d.Click(calibration);
    EXPECT_TRUE(Called("Calibrate 1"));
    EXPECT_NE(d.Text(log).find("Next is Gloss Calibration"), std::string::npos);
    d.Click(calibration);
    EXPECT_TRUE(Called("Calibrate 2"));
    EXPECT_NE(d.Text(log).find("Gloss Calibration is done\r\nAll Calibration is done\r\n"), std::string::npos);
    // After the gloss step the shared operation code is back at 0, so the next click starts a new
    // sequence.
    EXPECT_EQ(core::DeviceOperationCode.load(), 0);
    // A zero calibration the instrument refuses is not done: the sequence starts again.
    sdk_.SetStatus("Calibrate", 100);
    // The first of these clicks shows the instructions again, the second tries the zero
    // calibration and is refused. The click after that shows the instructions once more, which
    // proves the sequence did not move on to white.
    d.Click(calibration);
    d.Click(calibration);
    EXPECT_EQ(d.Text(log), "Please turn on the colorimeter power");
    d.Click(calibration);
    EXPECT_EQ(d.Text(log), "Position the Zero Calibration Box\r\nand push \"Calibration\" button\r\n");
    d.Click(ui::IDCANCEL);
  });
  // The failure message begins with the SDK status, here the 100 set above.
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Zero Calibration Complete", "White Calibration Complete",
                                                       "Gloss Calibration Complete", "100:Connection Faild."}));
}

}  // namespace
}  // namespace sensorlib::testing
