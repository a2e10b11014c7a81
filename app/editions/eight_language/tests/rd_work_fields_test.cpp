// The eight-language window's work fields: the edits with two decimals, the maker combos, the
// paint line and the data folder, and where the weight edit stands.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/eight_language/tests/rd_window_fixture.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = rd_ids;
namespace ui = platform::ui;
using namespace rd_testing;

TEST_F(RdWindowTest, EditsRoundToTwoDecimalsAndTheMakerListsKeepTheWorksCode) {
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  std::strcpy(w.HeaderText4, "AUDI");
  std::strcpy(w.HeaderText2, "LY9B");
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  makers_ = {{"AUDI", "LY7W"}, {"AUDI", "LY9B"}, {"BMW", "475"}, {"BMW", "300"}};
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(rd_ids::kCarMaker).GetCurSel(), 1);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(rd_ids::kColourCode).GetCurSel(), 2);
    // Leaving the edit with nothing typed keeps what the shown step weighed.
    engine::FinalWeight(core::HistoryTable[0]) = 98.4;
    ASSERT_TRUE(d.Focus(rd_ids::kBatchQuantity));
    ASSERT_TRUE(d.Leave(rd_ids::kBatchQuantity));
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 98.4);
    // A decimal comma reads as a point; a text that is no number, a negative weight and one the
    // edit's 15 characters cannot hold are refused, the batch kept.
    struct Case {
      const char* typed;
      const char* shown;
      double stored;
      const char* message;  // "" taken
    };
    const Case cases[] = {
        {"12.346", " 12.35", 12.35, ""},
        {"7,5", "  7.50", 7.5, ""},
        {"x", "  7.50", 7.5, "Enter a number."},
        {"7.5kg", "  7.50", 7.5, "Enter a number."},
        {"-2", "  7.50", 7.5, "Enter a number of at least 0."},
        {"1e308", "  7.50", 7.5, "Enter a number."},  // 312 characters through "%6.2f"
        {"1234567890123,45", "  7.50", 7.5, "Enter no more than 15 characters."},
        {"999999999999", "999999999999.00", 999999999999.0, ""},
        {"7,5", "  7.50", 7.5, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts_, rd_ids::kBatchQuantity, c.typed);
      EXPECT_EQ(e.shown, c.shown);
      EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), c.stored);
      // The shown step weighs it too.
      EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), c.stored);
      EXPECT_EQ(e.said, testkit::Saying(c.message));
    }
    prompts_.Clear();
    d.Type(rd_ids::kBinder, "35");
    d.Leave(rd_ids::kBinder);
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 65.0);

    d.Choose(rd_ids::kCarMaker, 2);  // BMW
    EXPECT_STREQ(core::WorkTable[0].HeaderText4, "BMW");
    EXPECT_STREQ(core::WorkTable[0].HeaderText2, "LY9B") << "the code stays until one is chosen";
    EXPECT_EQ(dlg.CodeIndex(), -1);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(rd_ids::kColourCode).GetCurSel(), 1) << "BMW's first code shows";
    d.Choose(rd_ids::kColourCode, 2);
    EXPECT_STREQ(core::WorkTable[0].HeaderText2, "300");
    d.Choose(rd_ids::kCarMaker, 0);  // the empty row
    EXPECT_STREQ(core::WorkTable[0].HeaderText4, "");
    EXPECT_STREQ(core::WorkTable[0].HeaderText2, "");
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 7.5);
  EXPECT_STREQ(core::WorkTable[0].HeaderText4, "");

  // Edition 5's third paint line has no binder share: the edit empties itself.
  core::CurrentPaintSystem = 2;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    d.Type(rd_ids::kBinder, "35");
    d.Leave(rd_ids::kBinder);
    EXPECT_EQ(d.Text(rd_ids::kBinder), "");
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 65.0);
  });
}

TEST_F(RdWindowTest, APaintLineChangeStartsAgainAndTheSameLineDoesNothing) {
  core::EditionCode = 13;
  core::CurrentWork = 3;
  for (int k = 0; k < 3; ++k) core::WorkTable[k].CoatType = 0;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD&) {
    const int starts = startups_;
    d.Choose(rd_ids::kPaintType, 0);
    EXPECT_EQ(startups_, starts) << "the line in use";
    d.Choose(rd_ids::kPaintType, 1);  // 2K: solid only
    EXPECT_EQ(startups_, starts + 1);
    EXPECT_EQ(core::CurrentPaintSystem, 1);
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(core::WorkTable[2].CoatType, 3);
    EXPECT_EQ(core::SettingsBlock.PaintSystemSetting, 1);
  });
}

// A folder typed or picked writes the settings as they stand in memory with it; a new folder
// takes its copies from the folder the settings keep, not from the paint line's in use.
TEST_F(RdWindowTest, TheDataFolderWritesTheSettingsInMemoryAndCopiesFromTheStoredFolder) {
  using platform::text::CopyToField;
  using platform::text::FromField;
  namespace fs = platform::fs;
  ASSERT_TRUE(fs::CreateFolder("C:\\RiVodi\\DataType"));
  ASSERT_TRUE(fs::CreateFolder("C:\\Chosen\\PrimaryData"));
  ASSERT_TRUE(fs::WriteFileAtomically("C:\\Chosen\\PrimaryData\\Mark.dat", "chosen"));
  CopyToField("C:\\Chosen", core::SettingsBlock.DataFolderSetting);
  CopyToField("D:\\Stored", core::SettingsBlock.CgOutputPath);
  ASSERT_GE(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
  const auto system_copy = [] {
    CopyToField("", core::SettingsBlock.CgOutputPath);
    CopyToField("", core::SettingsBlock.DataFolderSetting);
    EXPECT_GE(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
    return std::pair{FromField(core::SettingsBlock.CgOutputPath), FromField(core::SettingsBlock.DataFolderSetting)};
  };
  std::pair<std::string, std::string> typed, picked;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    CopyToField("D:\\Changed", core::SettingsBlock.CgOutputPath);  // not yet in the system copy
    for (int answer : {platform::ui::IDYES, platform::ui::IDYES, platform::ui::IDNO, platform::ui::IDNO})
      prompts_.Answer(answer);
    dlg.GetDlgItem(rd_ids::kDataFolder).SetWindowText("D:\\Fresh");
    dlg.OnKillFocusDataFolder();
    EXPECT_EQ(core::DataFolder, "D:\\Fresh");
    typed = system_copy();

    CopyToField("D:\\Again", core::SettingsBlock.CgOutputPath);
    prompts_.AnswerFile("C:\\Chosen\\A.pit");
    dlg.OnPaintType();
    picked = system_copy();
  });
  CopyToField("", core::SettingsBlock.CgOutputPath);
  EXPECT_EQ(typed, (std::pair<std::string, std::string>{"D:\\Changed", "D:\\Fresh"}));
  EXPECT_EQ(picked, (std::pair<std::string, std::string>{"D:\\Again", "C:\\Chosen"}));
  const std::optional<std::vector<std::uint8_t>> copied = fs::ReadWholeFile("D:\\Fresh\\PrimaryData\\Mark.dat");
  ASSERT_TRUE(copied) << "copied from the stored folder";
  EXPECT_EQ(std::string(copied->begin(), copied->end()), "chosen");
}

// The weight edit stands below the colour-material edit on both faces (the plant face hides the
// colour material), where it leaves CSV Out's area free to be seen and clicked.
TEST_F(RdWindowTest, TheWeightEditLeavesTheCsvOutAreaFree) {
  const platform::gfx::Rect csv_out{1109, 653, 1224, 684};
  for (const int edition : {5, 13}) {
    core::EditionCode = edition;
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      platform::gfx::Rect weight = dlg.GetDlgItem(id::kBatchQuantity).GetWindowRect();
      platform::gfx::Rect binder = dlg.GetDlgItem(id::kBinder).GetWindowRect();
      dlg.ScreenToClient(&weight);
      dlg.ScreenToClient(&binder);
      EXPECT_TRUE(d.Visible(id::kBatchQuantity));
      EXPECT_EQ(d.Visible(id::kBinder), edition == 5);
      EXPECT_GT(weight.top, binder.top);
      const bool overlaps = weight.left < csv_out.right && csv_out.left < weight.right && weight.top < csv_out.bottom &&
                            csv_out.top < weight.bottom;
      EXPECT_FALSE(overlaps) << weight.left << "," << weight.top << "-" << weight.right << "," << weight.bottom;
    });
  }
}

}  // namespace
}  // namespace app
