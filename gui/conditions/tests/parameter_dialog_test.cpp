// The calculation parameter editor on a parameter file of its own: the grid edited in the table
// at once, the factor lists only on OK, the list's scrolling and the accuracy check's box.

#include "gui/conditions/parameter_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/parameter_file.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/capture_check_results.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/parameter_editor_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::conditions {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace parameter;

// Fixture that gives each test a parameter file and an image file of its own under root_ and
// points the data paths at them, so what the dialog saves can be read back from disk.
class ParameterDialogTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataPathTable.prdataPath = (root_ / "prdata.dat").string();
    core::DataPathTable.prdataImgPath = (root_ / "prdataImg.dat").string();
    // Column c of the grid holds 2 + c in all 20 rows, so a cell's value tells its column: column
    // 0 is 2.0, column 4 is 6.0 and column 5 is 7.0. The factors start at 1.0, which makes an
    // untouched entry easy to tell from an edited one.
    core::ParameterTableRecord table{};
    for (int r = 0; r < 20; ++r)
      for (int c = 0; c < 10; ++c) table.CalcParameters[r][c] = 2.0f + c;
    for (int k = 0; k < 4; ++k)
      for (int n = 0; n < core::kAmountFactorIds; ++n) table.AmountFactorTables[k][n] = 1.0f;
    std::uint8_t bytes[core::kParameterFileSize];
    core::PackParameterTable(table, bytes);
    std::ofstream(core::DataPathTable.prdataPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    std::ofstream img(core::DataPathTable.prdataImgPath, std::ios::binary);
    img << std::string(core::kParameterImageFileSize, '\0');
    img.close();
    // Taken once the parameter file is closed, so it holds the complete bytes that a cancelled
    // dialog must leave as they are.
    file_before_ = File();
    core::MasterPickerArgs.Kind = 2;  // the caller's kind: the dialog still opens on Absorption
    core::MeasureConditions.GeometryCount = 5;
    std::strcpy(core::ColorantName[0][0], "Blue Toner");
    // Five flat spectra, one per geometry, rising from 0.2 to 0.6.
    for (int g = 0; g < 5; ++g) core::ClLevelSpectraW[0][0][g].fill(0.2 + 0.1 * g);
  }
  static std::vector<char> File() {
    std::ifstream in(core::DataPathTable.prdataPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Reads one factor straight from the file, past the in-memory tables. The factor lists start at
  // byte 1600 and take 200 floats per class, so class 3, entry 1 lies at 1600 + 4 * 601 = 4004.
  // The file is read anew on each call, so call it after the dialog has saved.
  static float Stored(int cls, int n) {
    const std::vector<char> f = File();
    float v;
    std::memcpy(&v, f.data() + 1600 + 4 * (200 * cls + n), 4);
    return v;
  }
  // Opens a new dialog on each call and returns its modal result. The script has to close the
  // dialog itself, with OK or Cancel, as its last step.
  int Run(const std::function<void(testkit::Driver&)>& script) {
    CZqParameter dlg;
    return testkit::RunModal(dlg, script);
  }

  std::vector<char> file_before_;
  testkit::Prompts prompts_;
};

TEST_F(ParameterDialogTest, GridCellsTakeTheTypedValueAndListRowsFourDecimals) {
  Run([&](testkit::Driver& d) {
    auto& dlg = d.dialog();
    EXPECT_EQ(core::ParameterEditorState.CurrentClass, 0);
    EXPECT_EQ(dlg.GetDlgItemText(CoefficientCellId(0, 0)), " 2.000");
    // The text and the value are noted before the bad entry, since the refusal below is checked
    // against both.
    const std::string kept = dlg.GetDlgItemText(CoefficientCellId(4, 1));
    const float kept_value = core::ParameterTable.CalcParameters[4][1];
    d.Type(CoefficientCellId(3, 2), "1.23456");
    d.Type(CoefficientCellId(4, 1), "x7");
    d.Type(FactorRowId(0), "1.23456");
    // Moves the focus off the last typed edit, so that every entry has been taken before the
    // values are read.
    d.Focus(CoefficientCellId(0, 0));
    // The grid stores the number as typed and rounds only the text to three decimals.
    EXPECT_EQ(core::ParameterTable.CalcParameters[3][2], 1.23456f);
    EXPECT_EQ(dlg.GetDlgItemText(CoefficientCellId(3, 2)), " 1.235");
    // A text that is no number is refused with the message; the cell keeps its value.
    EXPECT_EQ(core::ParameterTable.CalcParameters[4][1], kept_value);
    EXPECT_EQ(dlg.GetDlgItemText(CoefficientCellId(4, 1)), kept);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Enter a number."});
    d.Type(CoefficientCellId(4, 1), "0,5");  // a decimal comma reads as a point
    d.Focus(CoefficientCellId(0, 0));
    EXPECT_EQ(core::ParameterTable.CalcParameters[4][1], 0.5f);
    EXPECT_EQ(dlg.GetDlgItemText(FactorRowId(0)), "1.2346");
    // Unlike the grid, the factor list keeps the rounded number: 1.23456 becomes 1.2346 in the
    // working copy as well as in the edit.
    EXPECT_EQ(core::ParameterEditorState.FactorWorkingCopy[0][0], 1.2346f);
    EXPECT_TRUE(d.Screenshot("parameter_dialog.png"));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(File(), file_before_) << "Return saves nothing";
  EXPECT_EQ(core::ParameterTable.CalcParameters[3][2], 1.23456f) << "the grid is edited in memory";
}

TEST_F(ParameterDialogTest, OkSavesEveryClassesListAndInitiariseResetsFiveColumns) {
  Run([&](testkit::Driver& d) {
    // The dialog opens on class 0, so this edit belongs to that class's list and is looked for
    // there after OK.
    d.Type(FactorRowId(2), "0.5");
    d.Click(kFca);  // the edit stays in the working copy
    d.Type(FactorRowId(1), "3");
    d.Click(kInitiarise);
    // Column index 4 is the last one reset, from 6 to 1, and index 5 the first one left alone at
    // 7. The last row is used to show that the reset reaches the bottom of the grid.
    EXPECT_EQ(d.dialog().GetDlgItemText(CoefficientCellId(19, 4)), " 1.000");
    EXPECT_EQ(d.dialog().GetDlgItemText(CoefficientCellId(19, 5)), " 7.000");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(Stored(0, 2), 0.5f);
  // The edit made after the class button was clicked lands in class 3, while class 1 below, never
  // edited, still has its 1.0.
  EXPECT_EQ(Stored(3, 1), 3.0f);
  EXPECT_EQ(Stored(1, 1), 1.0f);
  // OK updates the factor table in memory as well as the file.
  EXPECT_EQ(core::AmountFactorTables[0][2], 0.5f);
  const std::vector<char> f = File();
  float c5, c6;
  // The grid lies row by row at the start of the file, ten floats to a row, so cell (19, 4) is at
  // byte 776 and its neighbour at 780.
  std::memcpy(&c5, f.data() + 4 * (19 * 10 + 4), 4);
  std::memcpy(&c6, f.data() + 4 * (19 * 10 + 5), 4);
  EXPECT_EQ(c5, 1.0f);
  EXPECT_EQ(c6, 7.0f);
}

TEST_F(ParameterDialogTest, TheListPagesToEntry99AndEntriesPastTheColorantsStayEditable) {
  Run([&](testkit::Driver& d) {
    std::vector<int> firsts;
    for (int i = 0; i < 6; ++i) {
      d.Scroll(kListBar, ui::SB_PAGEDOWN);
      firsts.push_back(core::ParameterEditorState.FirstVisibleEntry);
    }
    // Each page moves 20 entries until 80 + 20 would pass the end; the position then stops at 99,
    // and a further page leaves it there.
    EXPECT_EQ(firsts, (std::vector<int>{20, 40, 60, 80, 99, 99}));
    // Row 5 is entry 104: number and factor only, and its factor is kept.
    d.Type(FactorRowId(5), "2.5");
    d.Focus(FactorRowId(0));
    EXPECT_EQ(core::ParameterEditorState.FactorWorkingCopy[0][104], 2.5f);
    EXPECT_TRUE(d.Screenshot("parameter_dialog_end.png"));
    d.Click(ui::IDCANCEL);
  });
}

// Each factor edit stands level with its row's button.
TEST_F(ParameterDialogTest, FactorEditsLineUpWithTheirRowButtons) {
  Run([&](testkit::Driver& d) {
    // The button of row r has the id 1252 + r; a mismatch prints the row number.
    for (int r = 0; r < 20; ++r)
      EXPECT_EQ(d.Control(FactorRowId(r)).GetWindowRect().top, d.Control(1252 + r).GetWindowRect().top) << r;
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ParameterDialogTest, CheckAccuracyReportsInABox) {
  // No work has a name and the two data paths lead to files that are never created here, which is
  // the case behind the all-zero report expected below.
  for (core::WorkRecord& w : core::WorkTable) w.Name[0] = '\0';
  core::BaseDataReady.store(1);
  core::DataPathTable.HSTdataPath = (root_ / "none_h.dat").string();
  core::DataPathTable.OPTdataPath = (root_ / "none_o.dat").string();
  prompts_.Answer(ui::IDOK);
  prompts_.Answer(ui::IDOK);
  prompts_.Answer(ui::IDOK);
  Run([&](testkit::Driver& d) {
    d.Click(kCheckAccuracy);
    d.Click(ui::IDCANCEL);
  });
  // Has to stop the test when no box appeared, because back() on an empty list is undefined.
  ASSERT_FALSE(prompts_.Texts().empty());
  EXPECT_EQ(prompts_.Texts().back(), "TE: 0.00 V0: 0.00 V1: 0.00 V2: 0.00 V3: 0.00 V4: 0.00 C:0");
}

TEST_F(ParameterDialogTest, AutocaptureCheckWritesItsFileAndShowsFirstCalc) {
  for (core::WorkRecord& w : core::WorkTable) w.Name[0] = '\0';
  core::DataFolder = "C:\\Corvane\\RiVodi";
  // The data folder is a Windows path; HostPath turns it into the host's own, and the Csv folder
  // is made there before the check writes into it.
  std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\Csv"));
  core::DataPathTable.HSTdataPath = (root_ / "none_h.dat").string();
  core::DataPathTable.OPTdataPath = (root_ / "none_o.dat").string();
  Run([&](testkit::Driver& d) {
    EXPECT_EQ(core::CaptureCheckResults.panelState, 0);
    d.Click(kAutocaptureCheck);
    EXPECT_EQ(core::CaptureCheckResults.panelState, 2);
    EXPECT_TRUE(d.Screenshot("parameter_autocapture.png"));
    d.Click(ui::IDCANCEL);
  });
  const auto csv = platform::fs::ReadWholeFile(core::DataFolder + "\\Csv\\Check_MorP.csv");
  ASSERT_TRUE(csv.has_value());
  // With no named work the file holds just the heading line, ended by CR LF.
  EXPECT_EQ(std::string(csv->begin(), csv->end()), "No.,Type,LabC,abC,LabR,Lpek,Lhlf,Lbln,IP,CFlp,Ansd\r\n");
}

// With the analysed image shown, the image views' caption stands in yellow above it.
TEST_F(ParameterDialogTest, CapturePanelPrintsTheImageCaption) {
  platform::text::CopyToField("TARGET IMAGE", core::ImageCaptionText);
  Run([&](testkit::Driver& d) {
    core::CaptureCheckResults.panelState = 1;  // as a graded work leaves it
    // The panel state was set behind the dialog's back, so the repaint has to be asked for before
    // pixels are read.
    d.dialog().Invalidate();
    d.Paint();
    const ui::Rect r = d.Get<ui::Window>(kCapturePanel).GetClientRect();
    // The strip starts at the left edge of a 512 pixel image centred in the panel: a 600 wide
    // panel gives 44, and one narrower than the image gives 0.
    const int x0 = std::max((r.right - r.left - 512) / 2, 0);
    int yellow = 0;
    for (int x = x0; x < x0 + 120; ++x)
      for (int y = 5; y < 25; ++y) {
        const platform::gfx::Color c = d.Pixel(kCapturePanel, x, y);
        // Counts a pixel as yellow when red and green are high and blue is low. The loose limits
        // and the small count asked for let the blended edges of letters vary.
        yellow +=
            platform::gfx::GetRValue(c) > 150 && platform::gfx::GetGValue(c) > 150 && platform::gfx::GetBValue(c) < 60;
      }
    EXPECT_GT(yellow, 10);
    d.Click(ui::IDCANCEL);
  });
  // Both are globals that outlive the dialog, and another test expects the panel state to be 0 on
  // opening.
  core::CaptureCheckResults.panelState = 0;
  core::ImageCaptionText[0] = '\0';
}

}  // namespace
}  // namespace gui::conditions
