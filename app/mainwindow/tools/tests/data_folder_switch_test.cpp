/*
 * Drives SwitchDataFolder against folders with and without usable primary data, with the answers
 * to its questions queued before each call. The tests compare its result and the questions asked
 * with the folder globals in memory, the folder read back from the settings file and what is on
 * disk. The switch changes process-wide state, so the fixture puts that back after each test.
 */
#include "app/mainwindow/tools/data_folder_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwindow/tests/window_data_fixture.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/testkit/driver.h"

namespace app {
namespace {

namespace fs = platform::fs;
using platform::prompt::IDNO;
using platform::prompt::IDYES;

class DataFolderSwitchTest : public window_testing::MainWindowTest {
 protected:
  // Both folder globals go back to the fixture's folder before BuildDataPaths runs, so that the
  // path table is rebuilt for that folder and the next test does not inherit a switched one.
  void TearDown() override {
    core::SettingsBlock.DataFolderSetting[0] = 0;
    core::DataFolder = core::PrimaryDataFolder = window_testing::kFolder;
    core::BuildDataPaths();
    MainWindowTest::TearDown();
  }
  // The data folder the settings file holds.
  static std::string StoredFolder() {
    // Emptied first, so the text returned can only come from the file and not from what the switch
    // left in memory.
    core::SettingsBlock.DataFolderSetting[0] = 0;
    EXPECT_EQ(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
    return core::SettingsBlock.DataFolderSetting;
  }
  platform::testkit::Prompts prompts_;
};

TEST_F(DataFolderSwitchTest, AFolderWithDataIsTakenAtOnceAndRefusingToBuildOneKeepsThePrevious) {
  ASSERT_TRUE(fs::CreateFolder("C:\\Other\\PrimaryData"));
  // A first colorant file cut short of its first record holds no data: the build is offered.
  ASSERT_TRUE(fs::WriteFileAtomically("C:\\Other\\PrimaryData\\cldata.dat", "x"));
  prompts_.Answer(IDNO);
  EXPECT_FALSE(SwitchDataFolder("C:\\Other"));
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Nothing Data Path. Do you want to create new Data File?"});
  prompts_.Clear();
  // One full record of zero bytes is enough for the folder to count as holding data: the length
  // decides here, not the contents.
  ASSERT_TRUE(fs::WriteFileAtomically("C:\\Other\\PrimaryData\\cldata.dat", std::string(core::kClMainSize, '\0')));
  EXPECT_TRUE(SwitchDataFolder("C:\\Other"));
  EXPECT_EQ(prompts_.Count(), 0u);
  EXPECT_EQ(core::DataFolder, "C:\\Other");
  EXPECT_EQ(StoredFolder(), "C:\\Other");

  // A refusal must leave nothing behind: memory and the settings file stay on the folder taken
  // above, and the new one is not created.
  prompts_.Answer(IDNO);
  EXPECT_FALSE(SwitchDataFolder("C:\\Fresh"));
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Nothing Data Path. Do you want to create new Data File?"});
  EXPECT_EQ(core::DataFolder, "C:\\Other");
  EXPECT_EQ(core::PrimaryDataFolder, "C:\\Other");
  EXPECT_EQ(StoredFolder(), "C:\\Other");
  EXPECT_FALSE(fs::FolderExists("C:\\Fresh"));
}

TEST_F(DataFolderSwitchTest, ANewFolderIsBuiltFromTheTemplatesAndTakesWhatIsAskedOfThePrevious) {
  ASSERT_TRUE(fs::CreateFolder("C:\\RiVodi\\DataType"));
  ASSERT_TRUE(fs::WriteFileAtomically("C:\\RiVodi\\DataType\\Readme.txt", "template"));
  const std::string previous_db = std::string(window_testing::kFolder) + "\\DataBase";
  ASSERT_TRUE(fs::CreateFolder(previous_db));
  ASSERT_TRUE(fs::WriteFileAtomically(previous_db + "\\Set.dat", "db"));
  // Answers are used in the order of the questions: build yes, primary data no, work data no, data
  // base yes. So Set.dat below arrives as a copy, while cldata.dat must exist although its copy
  // was declined.
  for (int answer : {IDYES, IDNO, IDNO, IDYES}) prompts_.Answer(answer);
  EXPECT_TRUE(SwitchDataFolder("D:\\Fresh"));
  EXPECT_EQ(prompts_.Texts(),
            (std::vector<std::string>{"Nothing Data Path. Do you want to create new Data File?",
                                      "Do you want to copy Primary Data File?", "Do you want to copy Work Data File?",
                                      "Do you want to copy Data Base File?"}));
  EXPECT_EQ(core::DataFolder, "D:\\Fresh");
  EXPECT_EQ(StoredFolder(), "D:\\Fresh");
  EXPECT_TRUE(fs::FolderExists("D:\\Fresh\\ImageData\\WorkData\\TD"));
  EXPECT_TRUE(fs::FileExists("D:\\Fresh\\Readme.txt")) << "the installation's templates, on its own drive";
  EXPECT_TRUE(fs::FileExists("D:\\Fresh\\PrimaryData\\cldata.dat")) << "the empty primary data";
  EXPECT_TRUE(fs::FileExists("D:\\Fresh\\DataBase\\Set.dat"));
}

}  // namespace
}  // namespace app
