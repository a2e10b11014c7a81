// The start menu, headless: its caption and folder panels, the folder choices (and their
// Cancel), and the mode buttons with the menu hidden while a mode runs.

#include "app/editions/standard/start_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editions/standard/standard_window.h"
#include "app/editions/standard/start_menu4.h"
#include "app/editions/tablet/tablet_window.h"
#include "core/data/edition.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "gui/database/data_convert_dialog.h"
#include "gui/gonio/measure_var_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace app {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using platform::text::CopyToField;
using platform::text::FromField;

class StartMenuTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    CopyToField("C:\\Corvane\\RiVodi", core::SettingsBlock.DataFolderSetting);
    CopyToField("C:\\Corvane\\Primary", core::SettingsBlock.PrimaryDataFolderSetting);
    // The system copy of the settings, which a write never creates.
    Put(core::FindSystemSettingsFile(), std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
    edition_ = core::EditionCode;
    core::EditionCode = kStartMenuEdition;
  }
  void TearDown() override {
    core::EditionCode = edition_;
    DataFolderTest::TearDown();
  }
  static std::string StoredDataFolder() {
    core::SettingsBlock = core::SettingsRecord{};
    core::AccessSettingsFile(core::kSettingsReadSystem);
    return FromField(core::SettingsBlock.DataFolderSetting);
  }

  int edition_ = 0;
  // Stands in for the dialogs the menu opens.
  testkit::ModalAnswers answers_;
};

TEST_F(StartMenuTest, ShowsTheSettingsFoldersOnItsGreyBackground) {
  CStartMenu2 menu;
  testkit::RunModal(menu, [&](testkit::Driver& d) {
    EXPECT_EQ(menu.GetWindowText(), "Tessaline 10   Version C01");
    EXPECT_TRUE(d.Visible(start_ids::kPainterMode));
    EXPECT_TRUE(d.Visible(start_ids::kMeasureMode));
    EXPECT_EQ(d.Pixel(2, 2), platform::gfx::RGB(165, 165, 165));
    EXPECT_EQ(d.Pixel(start_ids::kDataFolderPanel, 2, 2), platform::gfx::RGB(80, 80, 80));
    EXPECT_EQ(d.Pixel(start_ids::kPrimaryFolderPanel, 2, 2), platform::gfx::RGB(80, 80, 80));
    EXPECT_TRUE(d.Screenshot("start_menu.png"));
    d.Escape();
  });
}

TEST_F(StartMenuTest, ShowsItsBitmap) {
  platform::gfx::Image picture = platform::gfx::Image::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.SetPixel(x, y, platform::gfx::RGB(20, 140, 60));
  platform::gfx::RegisterResource(kStartMenuBitmap, picture);
  CStartMenu2 menu;
  testkit::RunModal(menu, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Visible(start_ids::kPicture));
    EXPECT_EQ(d.Pixel(start_ids::kPicture, 3, 3), platform::gfx::RGB(20, 140, 60));
    d.Escape();
  });
}

TEST_F(StartMenuTest, ChoosingAMarkerFileSetsItsFolderAndCancelKeepsTheOld) {
  CStartMenu2 menu;
  testkit::RunModal(menu, [&](testkit::Driver& d) {
    prompter_->QueueFile(std::nullopt);
    d.Click(start_ids::kChooseDataFolder);
    EXPECT_EQ(StoredDataFolder(), "C:\\Corvane\\RiVodi");
    const std::string deep = "C:\\" + std::string(200, 'd') + "\\Data";
    prompter_->QueueFile(deep + "\\A.pit");
    d.Click(start_ids::kChooseDataFolder);
    EXPECT_EQ(core::DataFolder, deep);
    EXPECT_EQ(StoredDataFolder(), deep) << "no trailing separator, whatever the length";
    prompter_->QueueFile("C:\\" + std::string(300, 'x') + "\\A.pit");
    d.Click(start_ids::kChooseDataFolder);
    EXPECT_EQ(StoredDataFolder(), deep) << "a folder too long for the settings is refused";
    prompter_->QueueFile("C:\\Corvane\\NewPrimary\\A.pit");
    d.Click(start_ids::kChoosePrimaryFolder);
    EXPECT_EQ(core::PrimaryDataFolder, "C:\\Corvane\\NewPrimary");
    EXPECT_EQ(FromField(core::SettingsBlock.PrimaryDataFolderSetting), "C:\\Corvane\\NewPrimary");
    // A file the dialog chose on the host below the drive root is kept in the drive form.
    prompter_->QueueFile((platform::fs::DriveRoot() / "C" / "Corvane" / "Line9" / "A.pit").string());
    d.Click(start_ids::kChooseDataFolder);
    EXPECT_EQ(StoredDataFolder(), "C:\\Corvane\\Line9");
    d.Escape();
  });
  EXPECT_EQ(Shown(), std::vector<std::string>{"The folder name is too long."});
}

TEST_F(StartMenuTest, TheModesRunWithTheMenuHidden) {
  std::vector<std::string> ran;
  CStartMenu2 menu;
  auto record = [&](const char* name) {
    return [&, name] {
      ran.push_back(std::string(name) + (menu.IsWindowVisible() ? " shown" : " hidden"));
      return static_cast<int>(ui::IDOK);
    };
  };
  answers_.Answer(gui::gonio::kMeasureVarDialogId, record("measure"));

  answers_.Answer(gui::database::kDataConvertDialogId, record("convert"));
  answers_.Answer(kStandardWindowId, record("standard"));
  answers_.Answer(kTabletWindowId, record("tablet"));
  testkit::RunModal(menu, [&](testkit::Driver& d) {
    d.Click(start_ids::kMeasureMode);
    EXPECT_TRUE(menu.IsWindowVisible()) << "shown again afterwards";
    d.Click(start_ids::kPainterMode);
    core::EditionCode = 8;
    d.Click(start_ids::kPainterMode);
    core::EditionCode = 1;
    d.Click(start_ids::kPainterMode);
    core::EditionCode = 12;
    d.Click(start_ids::kPainterMode);
    d.Click(start_ids::kDataConvert);
    EXPECT_TRUE(menu.IsWindowVisible());
    d.Escape();
  });
  EXPECT_EQ(ran, (std::vector<std::string>{"measure hidden", "standard hidden", "tablet hidden", "convert shown"}));
}

TEST_F(StartMenuTest, AFolderAModeChangedShowsWhenTheMenuComesBack) {
  answers_.Answer(gui::gonio::kMeasureVarDialogId, [] {
    CopyToField("C:\\Corvane\\Changed", core::SettingsBlock.DataFolderSetting);
    core::AccessSettingsFile(core::kSettingsWriteSystem);
    CopyToField("stale", core::SettingsBlock.DataFolderSetting);
    return static_cast<int>(ui::IDOK);
  });
  CStartMenu2 menu;
  testkit::RunModal(menu, [&](testkit::Driver& d) {
    d.Click(start_ids::kMeasureMode);
    d.Paint();
    EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), "C:\\Corvane\\Changed") << "the repaint read it";
    d.Escape();
  });
}

// The second start menu has no handlers: "Start" leaves it open, Esc closes it.
TEST_F(StartMenuTest, TheSecondStartMenuClosesOnlyOnEscape) {
  CStartMenu4 menu;
  const int result = testkit::RunModal(menu, [&](testkit::Driver& d) {
    EXPECT_EQ(menu.GetDlgItemText(start4_ids::kStart), "Start");
    EXPECT_TRUE(menu.GetDlgItem(start4_ids::kChoice).IsWindow());
    d.Click(start4_ids::kStart);
    EXPECT_TRUE(menu.IsModalRunning());
    d.Escape();
  });
  EXPECT_EQ(result, ui::IDCANCEL);
}

}  // namespace
}  // namespace app
