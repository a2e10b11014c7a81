/*
 * Exercises the update command against a temporary drive root, with a scripted prompter catching
 * the message boxes and a small shell script playing the updater. UpdatePaintType is tested by
 * itself; StartEditionUpdate is then run once to success and twice to failure. The fixture points
 * the global data folder into the temporary root, so the operation log can be read back from
 * there. The successful start is not waited for, so that test polls for the script's output file.
 */
#include "gui/database/update_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "core/data/settings_block.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/prompt/prompt.h"

namespace gui::database {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A file that can not be opened gives an empty string, so a missing log or record fails the text
// comparison instead of throwing.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(UpdatePaintTypeTest, TheLastComponentWithItsExactCase) {
  EXPECT_EQ(UpdatePaintType("C:\\TL_RDM"), "Quenlo");
  EXPECT_EQ(UpdatePaintType("/srv/orbanth/C/TL_RDM"), "Quenlo");
  EXPECT_EQ(UpdatePaintType("TL_RDM"), "Quenlo");
  // With a trailing separator the part after the last separator is empty, so it matches no folder.
  for (const char* other : {"C:\\tl_rdm", "C:\\TL_RDM\\", "C:\\TL_HRW", ""})
    EXPECT_EQ(UpdatePaintType(other), "") << other;
}

class UpdateCommandTest : public testing::DriveRootTest {
 protected:
  // The base set-up runs first because the lines after it build paths from root_.
  void SetUp() override {
    DriveRootTest::SetUp();
    platform::prompt::InstallPrompter(prompter_);
    saved_folder_ = core::DataFolder;
    core::DataFolder = (root_ / "data").string();
    std::filesystem::create_directories(root_ / "data");
  }
  // Undone in reverse: the globals go back before the base class takes down the root they refer
  // to.
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    core::DataFolder = saved_folder_;
    DriveRootTest::TearDown();
  }
  std::string Log() const { return ReadAll(root_ / "data" / "useroperation.log"); }

  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_ =
      std::make_shared<platform::prompt::ScriptedPrompter>();
  std::string saved_folder_;
};

TEST_F(UpdateCommandTest, StartsTheUpdaterInPlaceWithAnArgumentVector) {
  // A stand-in updater that records its arguments, one a line, and its drive root.
  const auto updater = root_ / "bin" / "kvrupdate";
  const auto record = root_ / "record.txt";
  std::filesystem::create_directories(updater.parent_path());
  // The script writes to a .part file and renames it at the end, so once record.txt exists it is
  // complete and the polling loop can not read half of it.
  std::ofstream(updater) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " << record.string()
                         << ".part\necho \"root=$ORBANTH_ROOT\" >> " << record.string() << ".part\nmv "
                         << record.string() << ".part " << record.string() << "\n";
  ::chmod(updater.c_str(), 0755);

  // A blank in the data folder stays inside its argument.
  const std::string folder = (root_ / "my data" / "TL_RDM").string();
  const UpdateStart start = StartEditionUpdate(folder, "Orbanth", updater);
  ASSERT_TRUE(start.started) << start.failure;
  EXPECT_THAT(start.args, ElementsAre("RDM", "R", "Quenlo", folder));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // StartEditionUpdate returns while the script may still be running. After ten seconds the loop
  // gives up and the comparison below fails on an empty text.
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadAll(record), "RDM\nR\nQuenlo\n" + folder + "\nroot=" + root_.string() + "\n");
  EXPECT_TRUE(prompter_->Texts().empty());
  // Nothing is copied anywhere.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(updater.parent_path()), {}), 1);
}

TEST_F(UpdateCommandTest, FailuresAreShownAndLogged) {
  // The paint type is checked before a program path is chosen, so program stays empty here and no
  // updater is needed.
  const UpdateStart unsupported = StartEditionUpdate("C:\\TL_RDM\\", "Orbanth");
  EXPECT_FALSE(unsupported.started);
  EXPECT_EQ(unsupported.failure, "Update failed. PaintType C:\\TL_RDM\\ is not supported");
  EXPECT_TRUE(unsupported.program.empty());

  const auto missing = root_ / "nowhere" / "kvrupdate";
  const UpdateStart not_started = StartEditionUpdate("C:\\TL_RDM", "Orbanth", missing);
  EXPECT_FALSE(not_started.started);
  EXPECT_THAT(not_started.failure, HasSubstr("Failed to start " + missing.string()));

  // Each failure returns the same text that it showed, in the order of the two calls.
  EXPECT_THAT(prompter_->Texts(), ElementsAre(unsupported.failure, not_started.failure));
  EXPECT_THAT(prompter_->Captions(), ElementsAre("Orbanth", "Orbanth"));
  EXPECT_EQ(prompter_->Styles()[0], platform::prompt::MB_OK | platform::prompt::MB_ICONSTOP);
  EXPECT_THAT(Log(), HasSubstr("] Update failed. PaintType C:\\TL_RDM\\ is not supported\r\n"));
  EXPECT_THAT(Log(), HasSubstr("] " + not_started.failure + "\r\n"));
}

}  // namespace
}  // namespace gui::database
