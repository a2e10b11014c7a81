// The data-conversion window: its opening state, the refusals of OK, the folders from the
// marker files, and a Clean Up run of an empty selection.

#include "gui/database/data_convert_dialog.h"

#include <gtest/gtest.h>

#include "core/data/settings_block.h"
#include "database/store/tests/db_entries.h"
#include "platform/testkit/driver.h"

namespace gui::database {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
using namespace convert_id;

class DataConvertTest : public ::database::testing::DatabaseTest {};

TEST_F(DataConvertTest, RefusesMissingAndEqualFoldersAndRunsOnTheChosenOnes) {
  testkit::Prompts prompts;
  Touch("C:\\Old\\A.pit");
  Touch(core::DataFolder + "\\B.pit");
  const std::string data_folder = core::DataFolder;
  DataConvert dialog;
  const int answer = testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Pixel(kFormatLamps[5], 2, 2), platform::gfx::RGB(255, 255, 0)) << "Clean Up is chosen";
    EXPECT_EQ(d.Pixel(kFormatLamps[0], 2, 2), platform::gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(kObjectLamps[0], 2, 2), platform::gfx::RGB(0, 0, 0)) << "no object";
    d.Click(ui::IDOK);
    prompts.AnswerFile("C:\\Old\\A.pit");
    d.Click(kFrom);
    EXPECT_EQ(d.Text(kFromText), "C:\\Old");
    prompts.AnswerFile("C:\\Old\\A.pit");
    d.Click(kTo);
    d.Click(ui::IDOK);
    prompts.AnswerFile(data_folder + "\\notes.txt");
    d.Click(kTo);
    EXPECT_EQ(d.Text(kToText), "C:\\Old") << "a file that is no marker changes nothing";
    prompts.AnswerFile(data_folder + "\\B.pit");
    d.Click(kTo);
    EXPECT_EQ(core::DataFolder, data_folder) << "choosing To does not move the program";
    d.Click(kObjects[5]);
    d.Paint();
    EXPECT_EQ(d.Pixel(kObjectLamps[5], 2, 2), platform::gfx::RGB(255, 255, 0));
    EXPECT_TRUE(d.Screenshot("data_convert.png"));
    prompts.Answer(platform::prompt::IDNO);
    d.Click(kOption);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(answer, ui::IDOK);
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{"Path not inputed.", "The From and To folders must be different data folders.",
                                      "Please choose the marker file (*.pit) in the root of a data folder.",
                                      "Rescale the formulas of the general data base?"}));
  EXPECT_EQ(core::DataFolder, data_folder);
}

}  // namespace
}  // namespace gui::database
