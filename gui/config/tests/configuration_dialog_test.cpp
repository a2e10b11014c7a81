// The configuration dialog run headless: the working copies and what OK commits, the fields
// saved at once, the customer identification, the lamps and the maintenance buttons.

#include "gui/config/configuration_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/work_tables.h"
#include "gui/common/pass_word_check.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/conditions/set_mode_dialog.h"
#include "gui/images/colour_space_dialog.h"
#include "platform/bytes/bytes.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::config {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
namespace prompt = platform::prompt;
namespace gfx = platform::gfx;
using namespace cfg;

// Opens the configuration dialog modally on a temporary drive, lets a script work its controls,
// and then compares what the controls showed with the live core globals and with the settings
// file. Tests seed core::SettingsBlock before Run, because the dialog takes its opening values
// from there. Run returns after the dialog is gone, and Saved then decodes OCdata.dat afresh,
// which separates values that reached the disk from values that changed in memory. Modal dialogs
// and prompts opened from inside a script are answered from queues that have to be filled before
// the click that opens them.
class ConfigurationDialogTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataFolder = "C:\\Corvane\\RiVodi";
    // Both folders are assigned before BuildDataPaths, which takes no argument and gets them from
    // these globals. Later tests rely on the resulting DataPathTable.
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    // These are process-wide globals that outlast a single test, so they are put back here rather
    // than left at what an earlier OK stored.
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentScaleModel = 0;
    core::DeltaEVariant = 0;
    std::filesystem::create_directories(Host("WorkData"));
    // The file has exactly the block size, since Saved decodes nothing of another length. A failed
    // ASSERT in SetUp also keeps the test body from running without a settings file.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(SettingsFile(), std::string(core::kSettingsBlockSize, '\0')));
  }
  // OK puts the customer code into the live word that chooses other windows (20 the image
  // measurement window), so no later test inherits it.
  void TearDown() override {
    core::DeltaEVariant = 0;
    DriveRootTest::TearDown();
  }
  static std::string SettingsFile() { return core::DataFolder + "\\WorkData\\OCdata.dat"; }
  static std::filesystem::path Host(const std::string& sub) {
    return platform::fs::HostPath(core::DataFolder + "\\" + sub);
  }
  // The settings as the file holds them.
  static core::SettingsRecord Saved() {
    // A missing file becomes an empty byte vector, fails the size test below and yields a zeroed
    // record. A nonzero expectation therefore also shows that the file was really decoded.
    const auto bytes = platform::fs::ReadWholeFile(SettingsFile()).value_or(std::vector<std::uint8_t>{});
    // The static is one shared work area, cleared on each call. The return by value hands out a
    // copy, so a reference bound to one result is not altered by the next call.
    static core::SettingsRecord saved;
    saved = core::SettingsRecord{};
    if (bytes.size() == core::kSettingsBlockSize) core::UnpackSettings(bytes, saved);
    return saved;
  }
  // The dialog lives only inside this call, so anything asked of the dialog object belongs in the
  // script. An ASSERT in a script leaves the script alone; the test carries on with the result
  // code.
  static int Run(const std::function<void(testkit::Driver&)>& script) {
    CConfigration dlg;
    return testkit::RunModal(dlg, script);
  }
};

// Choosing the preset fills the equipment and serial combos, and OK then stores them. Equipment
// row 3 ends up as model code 104, so the stored code is not the row number.
TEST_F(ConfigurationDialogTest, PresetSixStoresScaleCode104AndAHashedPassword) {
  testkit::Prompts prompts;
  const int result = Run([](testkit::Driver& d) {
    ASSERT_TRUE(d.Choose(kScalePreset, 6));  // "SHINKO"
    EXPECT_EQ(d.Get<ui::ComboBox>(kScaleEquipment).GetCurSel(), 3);
    EXPECT_EQ(d.Get<ui::ComboBox>(kScaleBaud).GetCurSel(), 2);
    // The serial combos have consecutive ids in the order of ScaleSerialSetting: kScaleBaud + 2 is
    // parity, shown as 1 here and found again in element 2 after OK.
    EXPECT_EQ(d.Get<ui::ComboBox>(kScaleBaud + 2).GetCurSel(), 1);
    d.Type(kPasswordEdit, "*Kvr-Secret");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::CurrentScaleModel, 104);
  const core::SettingsRecord& saved = Saved();
  EXPECT_EQ(saved.ScaleModelSetting, 104);
  // Baud, data bits, parity, stop bits, flow control, preset.
  EXPECT_EQ(saved.ScaleSerialSetting[0], 2);
  EXPECT_EQ(saved.ScaleSerialSetting[1], 0);
  EXPECT_EQ(saved.ScaleSerialSetting[2], 1);
  EXPECT_EQ(saved.ScaleSerialSetting[5], 6);
  // The field holds the lock marker and no clear text; the prompt accepts the whole typed text.
  const std::string field = platform::text::FromField(saved.ConfigurationPassword);
  // The marker stays readable in the stored field, which lets ConfigurationPasswordStarred answer
  // without knowing the password.
  EXPECT_EQ(field.substr(0, 1), "*");
  EXPECT_EQ(field.find("Secret"), std::string::npos);
  const auto file = platform::fs::ReadWholeFile(SettingsFile()).value();
  EXPECT_EQ(std::search(file.begin(), file.end(), std::begin("Kvr-Secret"), std::end("Kvr-Secret") - 1), file.end());
  EXPECT_TRUE(core::ConfigurationPasswordStarred());
  // The star belongs to the password as well as marking the lock: the text with it is accepted and
  // the same text without it is refused.
  EXPECT_TRUE(core::CheckConfigurationPassword("*Kvr-Secret"));
  EXPECT_FALSE(core::CheckConfigurationPassword("Kvr-Secret"));
  EXPECT_EQ(prompts.Count(), 0u);
}

// Seeds the settings with mostly nonzero values, presses OK with no edits and expects them back.
// The exceptions are the rendering intent 7 and the customer code 25, which both come back as 0.
TEST_F(ConfigurationDialogTest, OkAtOnceKeepsTheStoredFieldsExceptTheTwoRepairs) {
  core::SettingsRecord& b = core::SettingsBlock;
  b.RenderingIntentSetting = 7;
  b.DeltaEVariantSetting = 25;
  b.ScaleModelSetting = 102;
  // The live scale model is seeded together with the setting. Code 102 matches no combo row, so
  // the combo shows -1, yet OK still saves 102; an empty selection must not overwrite the model.
  core::CurrentScaleModel = 102;
  b.InstrumentPortSetting = 5;
  b.CgOutputTypeSetting = 3;
  b.RgbWorkingSpaceSetting = 14;
  b.CommunicationFolderMode = 1;
  b.AuthorityFlags[1] = 1;
  b.AuthorityFlags[7] = 9;
  b.MaterialNameSetting = 1;
  b.ScaleSerialSetting[0] = 4;
  b.ScaleSerialSetting[5] = 2;
  platform::text::CopyToField("Colour", b.TermCaptions[0]);
  platform::text::CopyToField("D:\\tools\\run.exe", b.ExecutePath);
  ASSERT_TRUE(core::SetConfigurationPassword("plain-old"));
  // The image variation is taken from the live measuring conditions, not from the settings block:
  // 4 here selects row 4 and is saved as MeasureTypeSetting 4.
  core::MeasureConditions.MeasureType = 4;
  const int result = Run([](testkit::Driver& d) {
    EXPECT_EQ(d.Get<ui::ComboBox>(kScaleEquipment).GetCurSel(), -1);  // the raw code selects nothing
    EXPECT_EQ(d.Text(kTermEdit1), "Colour");
    EXPECT_EQ(d.Text(kPasswordEdit), "");
    EXPECT_EQ(d.Get<ui::ComboBox>(kImageVariation).GetCurSel(), 4);
    EXPECT_EQ(d.Get<ui::ComboBox>(kScaleBaud).GetCurSel(), 4);
    EXPECT_EQ(d.Get<ui::ComboBox>(kScalePreset).GetCurSel(), 2);
    d.Leave(kExecutePathEdit);  // reads back the shown value, not an empty text
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  const core::SettingsRecord& saved = Saved();
  EXPECT_EQ(saved.RenderingIntentSetting, 0);
  EXPECT_EQ(saved.DeltaEVariantSetting, 0);
  EXPECT_EQ(saved.ScaleModelSetting, 102);
  EXPECT_EQ(saved.InstrumentPortSetting, 5);
  EXPECT_EQ(saved.CgOutputTypeSetting, 3);
  EXPECT_EQ(saved.RgbWorkingSpaceSetting, 14);
  EXPECT_EQ(saved.CommunicationFolderMode, 1);
  EXPECT_EQ(saved.AuthorityFlags[1], 1);
  EXPECT_EQ(saved.AuthorityFlags[7], 9);
  EXPECT_EQ(saved.MaterialNameSetting, 1);
  EXPECT_EQ(saved.MeasureTypeSetting, 4);
  EXPECT_EQ(saved.ScaleSerialSetting[0], 4);
  EXPECT_EQ(saved.ScaleSerialSetting[5], 2);
  EXPECT_EQ(platform::text::FromField(saved.TermCaptions[0]), "Colour");
  EXPECT_EQ(platform::text::FromField(saved.ExecutePath), "D:\\tools\\run.exe");
  // An empty password edit keeps the stored password.
  EXPECT_TRUE(core::CheckConfigurationPassword("plain-old"));
}

// Follows the customer from the typed name to a row and from the row to a code. Names and labels
// count rows from one, while codes follow a table of their own: code 5 is row 3 and reads
// "Customer 04".
TEST_F(ConfigurationDialogTest, CustomerIdentification) {
  core::SettingsBlock.DeltaEVariantSetting = 5;  // row 3
  int code_after_amc = -1;
  const int result = Run([&](testkit::Driver& d) {
    // The driver hands out the base dialog. The cast holds because Run creates a CConfigration and
    // nothing else.
    auto& dlg = static_cast<CConfigration&>(d.dialog());
    EXPECT_EQ(dlg.customer_row(), 3);
    EXPECT_EQ(d.Text(kCustomerLabel), "Identified Customer 04.");
    EXPECT_EQ(d.Text(kCustomerEdit), "Customer 04");

    // The name has to match exactly. A miss on leaving the edit resets the row to -1 and the code
    // to 0 and empties the label, so the earlier customer does not linger.
    d.Type(kCustomerEdit, "customer 02");  // differs only in case
    d.Leave(kCustomerEdit);
    EXPECT_EQ(dlg.customer_row(), -1);
    EXPECT_EQ(dlg.working_customer_code(), 0);
    EXPECT_EQ(d.Text(kCustomerLabel), "");

    d.Type(kCustomerEdit, "Customer 20");
    d.Leave(kCustomerEdit);
    EXPECT_EQ(dlg.customer_row(), 19);
    EXPECT_EQ(dlg.working_customer_code(), 20);
    EXPECT_EQ(d.Text(kCustomerLabel), "Identified Customer 20.");

    // "AMC": leaving the edit clears it and keeps the working code.
    d.Choose(kActivationType, 1);
    d.Type(kCustomerEdit, "Customer 01");
    d.Leave(kCustomerEdit);
    EXPECT_EQ(d.Text(kCustomerEdit), "");
    EXPECT_EQ(dlg.customer_row(), -1);
    // Row and working code may disagree after this step: the row is -1 while the code is still 20.
    // OK stores the code, so deriving it from the row at that point would lose the customer.
    code_after_amc = dlg.working_customer_code();
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(code_after_amc, 20);
  // OK updates the live variant as well as the saved setting, so the new customer takes effect in
  // the running program.
  EXPECT_EQ(core::DeltaEVariant, 20);
  EXPECT_EQ(Saved().DeltaEVariantSetting, 20);

  struct Row {
    int row, code;
  };
  // Spot checks of both directions of the table, for example row 0 to code 4 and back. Row -1
  // gives code 0, but the reverse is not tested, since 0 stands for no customer.
  for (const Row& r : std::vector<Row>{{0, 4}, {1, 3}, {2, 1}, {3, 5}, {17, 19}, {18, 2}, {19, 20}, {-1, 0}}) {
    EXPECT_EQ(CustomerCodeOfRow(r.row), r.code) << r.row;
    if (r.row >= 0) {
      EXPECT_EQ(CustomerRowOfCode(r.code), r.row) << r.code;
    }
  }
}

// Code 4 is row 0, so the edit opens with a name in it. Emptying the edit counts as a name that
// matches nothing, and OK then saves code 0.
TEST_F(ConfigurationDialogTest, TabbingThroughTheEmptyCustomerEditClearsTheCode) {
  core::SettingsBlock.DeltaEVariantSetting = 4;
  Run([](testkit::Driver& d) {
    // Typing an empty text only selects what is there; the Backspace that follows is what deletes
    // it.
    d.Type(kCustomerEdit, "");  // selects the shown name
    d.PressKey(ui::VK_BACK);
    EXPECT_EQ(d.Text(kCustomerEdit), "");
    d.Leave(kCustomerEdit);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(Saved().DeltaEVariantSetting, 0);
}

TEST_F(ConfigurationDialogTest, ALongPasswordIsStoredAsItsFirst31Characters) {
  // A star and 40 letters make 41 characters. The stored password is the star and the first 30
  // letters, and the check does not shorten its argument, so the full text is refused.
  const std::string typed = "*" + std::string(40, 'k');
  Run([&](testkit::Driver& d) {
    d.Type(kPasswordEdit, typed);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(core::CheckConfigurationPassword(typed.substr(0, 31)));
  EXPECT_FALSE(core::CheckConfigurationPassword(typed));
}

TEST_F(ConfigurationDialogTest, TheAddressSurvivesCancelButWorkingCopiesDoNot) {
  const int result = Run([](testkit::Driver& d) {
    // Address octets go straight into the settings block in memory, which is why Cancel does not
    // take them back. The scale preset chosen below sits in a working copy and is dropped.
    d.Type(kIpOctet0, "192");
    d.Type(kIpOctet0 + 3, "17");
    d.Type(kDisplayProfileEdit, "typed.icc");  // only its "Ref." button stores a profile
    d.Leave(kDisplayProfileEdit);
    d.Choose(kScalePreset, 0);
    d.Click(kInitParameter);  // does nothing
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(core::SettingsBlock.InstrumentIpAddress[0], 192);
  EXPECT_EQ(core::SettingsBlock.InstrumentIpAddress[3], 17);
  EXPECT_EQ(core::SettingsBlock.ScaleModelSetting, 0);
  EXPECT_EQ(platform::text::FromField(core::SettingsBlock.DisplayProfilePath), "");
  // The next save of any kind writes the address.
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  EXPECT_EQ(Saved().InstrumentIpAddress[0], 192);
}

TEST_F(ConfigurationDialogTest, RefButtonsAndPathEditsSaveAtOnce) {
  testkit::Prompts prompts;
  // Answers are used in the order queued: the display profile button takes the first, and the two
  // clicks on the CG button take the cancelled one and then the last.
  prompts.AnswerFile("D:\\profiles\\screen.icc");
  prompts.AnswerFile(std::nullopt);  // the CG chooser cancelled changes nothing
  prompts.AnswerFile("D:\\any.nbrdf");
  const int result = Run([](testkit::Driver& d) {
    d.Click(kDisplayProfileRef);
    EXPECT_EQ(d.Text(kDisplayProfileEdit), "D:\\profiles\\screen.icc");
    d.Click(kCgPathRef);
    EXPECT_EQ(d.Text(kCgPathEdit), "");
    d.Click(kCgPathRef);
    // The file picked in the chooser was D:\any.nbrdf, but the folder stored is C:\Corvane\BRDF.
    // The pick serves as a confirmation and does not supply the path.
    EXPECT_EQ(d.Text(kCgPathEdit), "C:\\Corvane\\BRDF");
    d.Type(kLayerToolEdit, "D:\\layer\\tool.exe");
    d.Leave(kLayerToolEdit);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  // The dialog was cancelled, so values found in the file must have been written by the buttons
  // and by leaving the edit.
  const core::SettingsRecord& saved = Saved();
  EXPECT_EQ(platform::text::FromField(saved.DisplayProfilePath), "D:\\profiles\\screen.icc");
  EXPECT_EQ(platform::text::FromField(saved.CgOutputPath), "C:\\Corvane\\BRDF");
  EXPECT_EQ(platform::text::FromField(saved.LayerToolPath), "D:\\layer\\tool.exe");
}

// A lamp is judged by one pixel inside its control, yellow when lit and black when dark. The
// clicks change working values and repaint at once; the saved record is compared only after OK.
TEST_F(ConfigurationDialogTest, LampsShowTheWorkingValues) {
  core::SettingsBlock.RenderingIntentSetting = 2;
  core::SettingsBlock.SolidTransparencySetting = 5;  // neither 0 nor 1: the lamp is not painted
  const gfx::Color yellow = gfx::RGB(255, 255, 0), black = gfx::RGB(0, 0, 0);
  const int result = Run([&](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("configuration_dialog.png"));
    EXPECT_EQ(d.Pixel(kIntentLamp0 + 2, 3, 3), yellow);
    EXPECT_EQ(d.Pixel(kIntentLamp0, 3, 3), black);
    EXPECT_EQ(d.Pixel(kMaterialMainLamp, 3, 3), yellow);
    // An unpainted lamp is neither colour, so both comparisons are needed to tell it from a dark
    // one.
    EXPECT_NE(d.Pixel(kTransparencyLamp, 3, 3), black);
    EXPECT_NE(d.Pixel(kTransparencyLamp, 3, 3), yellow);
    d.Click(kIntentButton0 + 4);
    EXPECT_EQ(d.Pixel(kIntentLamp0 + 4, 3, 3), yellow);
    EXPECT_EQ(d.Pixel(kIntentLamp0 + 2, 3, 3), black);
    d.Click(kMaterialSub);
    EXPECT_EQ(d.Pixel(kMaterialSubLamp, 3, 3), yellow);
    EXPECT_EQ(d.Pixel(kMaterialMainLamp, 3, 3), black);
    // The toggle turns a nonzero value into 0 and 0 into 1. Starting from 5, two clicks give 0 and
    // then 1, and the 1 is what OK saves.
    d.Click(kTransparency);  // 5 toggles to 0
    EXPECT_EQ(d.Pixel(kTransparencyLamp, 3, 3), black);
    d.Click(kTransparency);
    EXPECT_EQ(d.Pixel(kTransparencyLamp, 3, 3), yellow);
    d.Click(kDbExportAuthority);
    EXPECT_EQ(d.Pixel(kDbExportAuthorityLamp, 3, 3), yellow);
    // The switch is captioned by its own name; the calculation it selects labels its lamp.
    EXPECT_EQ(d.Text(kDriveMode), "Drive Mode");
    EXPECT_EQ(d.Pixel(kDriveModeLamp, 3, 3), black);
    d.Click(kDriveMode);
    EXPECT_EQ(d.Pixel(kDriveModeLamp, 3, 3), yellow);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  const core::SettingsRecord& saved = Saved();
  // The drive mode switch is stored under this name: one click took it from 0 to 1.
  EXPECT_EQ(saved.CommunicationFolderMode, 1);
  EXPECT_EQ(saved.RenderingIntentSetting, 4);
  EXPECT_EQ(saved.MaterialNameSetting, 1);
  EXPECT_EQ(saved.SolidTransparencySetting, 1);
  EXPECT_EQ(saved.AuthorityFlags[2], 1);
}

TEST_F(ConfigurationDialogTest, DataBaseInitialiseAsksFirstAndReportsTheResult) {
  std::filesystem::create_directories(Host("DataBase"));
  testkit::Prompts prompts;
  // With No there is a single prompt and nothing is created, so one queued answer is enough. The
  // runs answered with Yes need a second one for the result message.
  prompts.Answer(prompt::IDNO);
  Run([](testkit::Driver& d) {
    d.Click(kInitDatabase);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Are you sure Data Base Initialise ?"});
  EXPECT_FALSE(std::filesystem::exists(Host("DataBase\\DBCM.dat")));

  // Clears the texts recorded so far, so that the next comparison sees the prompts of its own run
  // alone.
  prompts.Clear();
  prompts.Answer(prompt::IDYES);
  prompts.Answer(prompt::IDOK);
  Run([](testkit::Driver& d) {
    d.Click(kInitDatabase);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{"Are you sure Data Base Initialise ?", "Data Base Initialise Completed."}));
  EXPECT_EQ(std::filesystem::file_size(Host("DataBase\\DBCM.dat")), 204800000u);
  for (const char* f : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBSM.dat"}) {
    EXPECT_TRUE(std::filesystem::exists(Host(std::string("DataBase\\") + f))) << f;
  }
  // The file has to go first, because a directory of the same name cannot be created while it
  // exists.
  std::filesystem::remove(Host("DataBase\\DBCM.dat"));

  // A comment file that cannot be written is reported, never "Completed".
  std::filesystem::create_directories(Host("DataBase\\DBCM.dat"));
  prompts.Clear();
  prompts.Answer(prompt::IDYES);
  prompts.Answer(prompt::IDOK);
  Run([](testkit::Driver& d) {
    d.Click(kInitDatabase);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{"Are you sure Data Base Initialise ?", "Data Base Initialise failed."}));
}

TEST_F(ConfigurationDialogTest, DialogsNotInThisBuildSaySo) {
  // The default editors read the default record into the buffers and give them back to the
  // current work whatever the editor answers.
  const core::DataPathTableRecord& t = core::DataPathTable;
  // The target files must exist before the record of slot 4 is written below, so they are created
  // empty along with their folders.
  for (const std::string* f : {&t.TDdataPath, &t.TDCdataPath, &t.TLdataPath}) {
    std::filesystem::create_directories(platform::fs::HostPath(*f).parent_path());
    ASSERT_TRUE(platform::fs::WriteFileAtomically(*f, std::string_view()));
  }
  core::CurrentWork = 4;
  core::ClearWorkSlot(4);
  std::strcpy(core::WorkTable[4].Name, "current work");
  ASSERT_EQ(core::AccessTargetData(4, core::kTargetWrite), 0);
  // Wiping the buffer after the write means that "current work" can only reappear in it if the
  // record is read back from the file.
  std::memset(core::TargetRecordBuffer, 0, sizeof core::TargetRecordBuffer);
  const auto files_before = platform::fs::ReadWholeFile(t.TDdataPath);
  testkit::Prompts prompts;
  testkit::ModalAnswers answers;
  answers.Answer(184, [] { return ui::IDCANCEL; });  // Gradation Management, built
  answers.Answer(174, [] { return ui::IDCANCEL; });  // the convert-rule editor, built
  answers.Answer(183, [] { return ui::IDCANCEL; });  // Measure Define, built
  answers.Answer(gui::conditions::kSetModeDialogId, [] { return ui::IDCANCEL; });
  answers.Answer(gui::images::kColourSpaceDialogId, [] { return ui::IDCANCEL; });
  Run([](testkit::Driver& d) {
    for (int id : {kConvertRules, kMeasureDefine, kGradation, kColorManagement, kDefaultSetMode}) {
      d.Click(id);
    }
    d.Click(kDatabaseOptimise);  // no customer identified
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{
                                 "Customer Type not identified.",
                             }));
  // The ids are listed in the order of the clicks, not in the order the answers were registered,
  // so this also ties each button to its dialog.
  EXPECT_EQ(answers.Answered(),
            (std::vector<int>{174, 183, 184, gui::images::kColourSpaceDialogId, gui::conditions::kSetModeDialogId}));
  EXPECT_STREQ(reinterpret_cast<const char*>(core::TargetRecordBuffer), "current work");
  // Every editor was cancelled, so the target file has to match the copy taken before the clicks
  // byte for byte.
  EXPECT_EQ(platform::fs::ReadWholeFile(t.TDdataPath), files_before);
}

// The default tolerance: the extended editor on record 200; OK stores the edits in both the
// target file and TLdata.dat, Return stores nothing; the current work's buffers come back.
TEST_F(ConfigurationDialogTest, TheDefaultToleranceIsEditedOnRecord200) {
  const core::DataPathTableRecord& t = core::DataPathTable;
  // Creates the work files with their records, so that record 200 is there for the editor to read
  // and change.
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  core::CurrentWork = 4;
  core::ClearWorkSlot(4);
  std::strcpy(core::WorkTable[4].Name, "current work");
  ASSERT_EQ(core::AccessTargetData(4, core::kTargetWrite), 0);
  // Reads one float at offset at inside record 200, counting records from zero. The length test
  // includes the four bytes of the float; a shorter file yields -1, which cannot pass for the
  // expected 0.8.
  auto record200 = [](const std::string& path, std::size_t size, std::size_t at) {
    const auto bytes = platform::fs::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
    float v = -1;
    if (bytes.size() >= 200 * size + at + 4) std::memcpy(&v, bytes.data() + 200 * size + at, 4);
    return v;
  };
  const auto tldata_before = platform::fs::ReadWholeFile(t.TLdataPath);
  // Return has to run before OK: the comparison with tldata_before holds only while nothing has
  // been stored.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Return");
    // The script is queued before Run because the editor opens modally inside the click on
    // kDefaultTolerance, and that click does not return until the editor closes.
    testkit::OnNextModal([ok](testkit::Driver& e) {
      e.Type(1385, "0.8");
      // Moving the focus to the next field makes the edit lose it, so the typed value is taken
      // over before the key closes the editor.
      e.Focus(1386);
      ok ? e.Enter() : e.Escape();
    });
    Run([](testkit::Driver& d) {
      d.Click(kDefaultTolerance);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_STREQ(reinterpret_cast<const char*>(core::TargetRecordBuffer), "current work");
    if (!ok) {
      EXPECT_EQ(platform::fs::ReadWholeFile(t.TLdataPath), tldata_before);
    }
  }
  // The value is held in single precision, so it is compared with 0.8f; the double 0.8 would
  // differ from it.
  EXPECT_EQ(record200(t.TLdataPath, core::kToleranceRecordSize, 0), 0.8f);
  EXPECT_EQ(record200(t.TDdataPath, core::kTargetRecordSize, core::kTargetToleranceOffset), 0.8f);
}

TEST_F(ConfigurationDialogTest, TheDefaultJobConditionIsEditedOnRecord200Alone) {
  const core::DataPathTableRecord& t = core::DataPathTable;
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  core::CurrentWork = 4;
  core::CurrentHistoryStep = -1;
  core::ClearWorkSlot(4);
  std::strcpy(core::WorkTable[4].Name, "current work");
  // These differ from the values typed below, so an editor that left its own figures in the
  // current work slot would be noticed.
  core::WorkTable[4].HidingPowerValue = 1.5;
  core::WorkTable[4].DumperSetting = -5;
  ASSERT_EQ(core::AccessTargetData(4, core::kTargetWrite), 0);
  // Cuts record n out of the file as raw bytes. There is no length check, so the file must already
  // hold n + 1 records; CreateEmptyWorkFiles has to run first.
  const auto record = [&](int n) {
    const auto bytes = platform::fs::ReadWholeFile(t.TDdataPath).value_or(std::vector<std::uint8_t>{});
    return std::vector<std::uint8_t>(bytes.begin() + n * core::kTargetRecordSize,
                                     bytes.begin() + (n + 1) * core::kTargetRecordSize);
  };
  const auto work_before = record(4);
  testkit::OnNextModal([](testkit::Driver& e) {
    e.Type(gui::conditions::set_mode::kHidingPowerEdit, "3.456");
    e.Type(gui::conditions::set_mode::kDumperEdit, "70");
    e.Focus(gui::conditions::set_mode::kKeepRatioEdit);
    e.Click(gui::conditions::set_mode::kTypeButton0 + 4);
    e.Click(ui::IDOK);
  });
  Run([](testkit::Driver& d) {
    d.Click(kDefaultSetMode);
    d.Click(ui::IDCANCEL);
  });
  const auto defaults = record(200);
  platform::bytes::ByteReader r(defaults);
  // Offsets count from the start of the record, because record(200) has already cut it out of the
  // file.
  EXPECT_EQ(r.I32(5992), 108);
  // The typed 3.456 is rounded to two decimals before it is stored.
  EXPECT_EQ(r.F64(5232), 3.46);
  EXPECT_EQ(r.I16(5274), 20);
  // The current work keeps its record and its values; the buffers hold it again.
  EXPECT_EQ(record(4), work_before);
  EXPECT_EQ(core::WorkTable[4].HidingPowerValue, 1.5);
  EXPECT_EQ(core::WorkTable[4].DumperSetting, -5);
  EXPECT_STREQ(reinterpret_cast<const char*>(core::TargetRecordBuffer), "current work");
}

// Covers both ways through the opener: a cancelled prompt ends it there, and the right password
// leads on to the configuration dialog.
TEST_F(ConfigurationDialogTest, AStarredPasswordIsAskedBeforeTheDialog) {
  ASSERT_TRUE(core::SetConfigurationPassword("*open"));
  testkit::Prompts prompts;
  bool configuration_ran = false;
  testkit::OnNextModal([](testkit::Driver& d) { d.Click(ui::IDCANCEL); });
  // One script is queued, so it is the prompt that consumes it, and its IDCANCEL becomes the
  // opener's result.
  EXPECT_EQ(RunConfigurationWithPassword(), ui::IDCANCEL);

  testkit::OnNextModal([](testkit::Driver& d) {
    d.Type(kPassWordEditId, "*open");
    d.Click(ui::IDOK);
  });
  testkit::OnNextModal([&](testkit::Driver& d) {
    // Both calls return IDCANCEL, so the result cannot tell whether the dialog ran. The id check
    // in the second script can.
    configuration_ran = d.dialog().GetDlgCtrlID() == kConfigurationDialogId;
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(RunConfigurationWithPassword(), ui::IDCANCEL);
  EXPECT_TRUE(configuration_ran);
  // An empty queue shows that each expected dialog really opened and took its script.
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
}

}  // namespace
}  // namespace gui::config
