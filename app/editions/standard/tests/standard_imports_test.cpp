// The standard window's Read Info. imports: target identifications into free works only, a
// variant without an import, and the ".asc" measurement with its texture.

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "appearance/cg/spectral_export.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/weighing/weighing_dialog.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/user_input.h"

namespace app {
namespace {

using namespace standard_testing;

// One import is tried three times: a file with only a header, three rows for two free works, and
// three rows for three free works of which one has a name. The first two must stop with a message
// and the third fills what it can.
TEST_F(StandardWindowTest, ReadInfoImportsIdentificationsOnlyIntoFreeWorks) {
  core::SettingsBlock.DeltaEVariantSetting = 12;
  WriteText("C:\\in\\header.txt", "Maker\tName\tCode\tID\tProduct\r\n");
  WriteText("C:\\in\\three.txt",
            "Maker\tName\tCode\tID\tProduct\r\nAuto A\tRed 1\tR-1\tP1\tPaint 1\r\nAuto B\tBlue 2\tB-2\tP2\tPaint 2\r\n"
            "Auto C\tGreen\tG-3\tP3\tPaint 3\r\n");
  // The variant is put on file before the window is run, so that the window starts with it.
  WriteSettings();
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    prompts_.AnswerFile("C:\\in\\header.txt");
    d.Click(id::kReadInfo);
    // Works 5, 6 and 7 are free; 5 has a name, so it counts but is not filled.
    for (int work = 0; work < core::kWorkCount - 1; ++work)
      if (work < 5 || work > 7) CopyToField("Used", core::WorkTable[work].HeaderText3);
    CopyToField("Named", core::WorkTable[5].Name);
    // With work 7 used, works 5 and 6 are left, so three rows meet two places and nothing is
    // imported.
    CopyToField("Used", core::WorkTable[7].HeaderText3);
    prompts_.AnswerFile("C:\\in\\three.txt");
    d.Click(id::kReadInfo);
    // Freeing work 7 makes three places for three rows, which passes the check. Work 5 is skipped
    // for its name, so row 1 goes to work 6, row 2 to work 7, and row 3 finds no work.
    core::WorkTable[7].HeaderText3[0] = 0;
    prompts_.AnswerFile("C:\\in\\three.txt");
    d.Click(id::kReadInfo);
    // Two messages for three imports: the last one is silent, although its third row was not
    // placed.
    EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Data was Zero.", "No enough space. Data:3 Space:2"}));
    // Product ID, product name, colour code, car maker and its colour code as the formula list
    // shows them.
    EXPECT_EQ(FromField(core::WorkTable[5].HeaderText3), "");
    EXPECT_EQ(FromField(core::WorkTable[6].HeaderText4), "Auto A");
    EXPECT_EQ(FromField(core::WorkTable[6].Name), "Red 1");
    EXPECT_EQ(FromField(core::WorkTable[6].HeaderText2), "Red 1");
    EXPECT_EQ(FromField(core::WorkTable[6].HeaderText5), "R-1");
    EXPECT_EQ(FromField(core::WorkTable[6].HeaderText3), "P1");
    EXPECT_EQ(FromField(core::WorkTable[7].HeaderText1), "Paint 2");
    EXPECT_EQ(FromField(core::WorkTable[199].Name), "") << "work 199 is never used; the third row finds no work";
  });
  // The table is emptied so that "P1" must come from the file of work 6.
  core::ClearTargetData(0);
  ASSERT_EQ(core::AccessTargetData(6, core::kTargetRead), 0);
  EXPECT_EQ(FromField(core::WorkTable[6].HeaderText3), "P1") << "each filled work is written";
}

TEST_F(StandardWindowTest, ReadInfoOfAnotherVariantOnlyRedraws) {
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    // An answer is laid ready for a question that must not come. It is still pending at the end,
    // which shows that no file was asked for.
    prompts_.AnswerFile("C:\\never.txt");
    d.Click(id::kReadInfo);
  });
  EXPECT_EQ(prompts_.Count(), 0u);
  EXPECT_EQ(prompts_.Scripted().Pending(), 1u) << "no file was asked for";
}

TEST_F(StandardWindowTest, AscImportReadsTheTargetAndItsTexture) {
  core::SettingsBlock.DeltaEVariantSetting = 15;
  WriteSettings();
  std::string text;
  for (int line = 0; line < 252; ++line) {
    double v = 0.0;
    if (line >= 18 && line < 18 + 38 * 5) v = 0.01 * (line % 38 + 1);
    if (line >= 245) v = line - 240;  // Sa 5, 6, 7; Si 8, 9, 10; G 11
    text += platform::text::Format("line  %.4f\r\n", v);
  }
  WriteText("C:\\in\\m.asc", text);
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    prompts_.AnswerFile("C:\\in\\m.asc");
    d.Click(id::kReadInfo);
    const core::WorkRecord& w = core::WorkTable[0];
    EXPECT_DOUBLE_EQ(w.TargetSpectra[0][0], 0.19);  // line 18
    EXPECT_DOUBLE_EQ(w.TargetSpectra[1][2], 0.21);  // line 58
    EXPECT_GT(w.TargetColourValues[0][1], 0.0);
    EXPECT_EQ(w.TextureValues[core::kTextureSa45], 6.0f);
    EXPECT_EQ(w.TextureValues[core::kTextureSi75], 10.0f);
    EXPECT_EQ(w.TextureValues[core::kTextureG], 11.0f);
    // This value is not in the file but worked out from two that are: Si 8 and Sa 5 at 15 degrees
    // give 0.35 * sqrt(40) - 0.8, about 1.41.
    EXPECT_NEAR(w.TextureValues[core::kTextureSg15], 0.35 * std::sqrt(8.0 * 5.0) - 0.8, 1e-5);
  });
}

}  // namespace
}  // namespace app
