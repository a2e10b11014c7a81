/*
 * Runs the candidate dialog modally under a test driver that clicks, types, scrolls and reads
 * pixels, then compares the screen with the global core tables the dialog works on. The fixture
 * fills the output rows; a test sets further globals before the modal run, because opening the
 * dialog takes its choice, marks and options from them. Every modal run has to end with a click on
 * OK or Cancel. Checks placed after the run look at what outlives the dialog: the adopted output,
 * history marks, settings bytes and stored files.
 */
#include "gui/candidates/candidate_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "gui/candidates/candidate_exports.h"
#include "gui/candidates/tests/candidate_test_support.h"
#include "gui/common/image_angle_bar.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::candidates {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace cand;

// Rows 0 to 5 are grouped formulas whose first id equals the row number, and row 6 is a
// multi-layer one, so an adopted row can be recognised by its ids. Output 1 is the work's choice,
// which is why marker 1 is lit on the first page.
class StandardListTest : public testing::CandidateTest {
 protected:
  void SetUp() override {
    CandidateTest::SetUp();
    FillTarget();
    for (int r = 0; r < 6; ++r) GroupedRow(r, r);
    SlotRow(6);
    core::WorkTable[0].SelectedOutput = 1;
  }
};

TEST_F(StandardListTest, SelectAndOkAdoptTheChosenCandidate) {
  CZQCandidate dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Candidate");
    EXPECT_EQ(d.Pixel(kMarker[1], 3, 3), gfx::RGB(255, 255, 0));  // the work's adopted output
    // Moves the first panel from row 0 to row 1, so panel 2 then shows row 1 + 2 = 3. The marker
    // read below belongs to the panel, not to the row.
    d.Click(kPageForward1);
    d.Click(kSelect[2]);  // candidate 3
    EXPECT_EQ(core::CandidateChosen, 3);
    EXPECT_EQ(d.Pixel(kMarker[2], 3, 3), gfx::RGB(255, 255, 0));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::CurrentOutput, 3);
  // Empties the slot in memory before reading the target files back, so the id 3 can only come
  // from what OK stored.
  core::ClearWorkSlot(0);
  core::AccessTargetData(0, core::kTargetRead);
  EXPECT_EQ(core::WorkTable[0].TargetFormula.Ids[0], 3);
}

TEST_F(StandardListTest, AViewKindWithoutAPainterLeavesThePanelsAsTheyAre) {
  CZQCandidate dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::CandidateViewKind = 0;
    dlg.Invalidate();
    d.Paint();
    // A lit pixel of the reflectance view in every panel.
    std::vector<std::pair<int, int>> lit(5, {-1, -1});
    // Samples every third pixel and stops at the first one that is not black. Storing it makes
    // `lit[k].first` non-negative, which also ends the loop over y.
    for (int k = 0; k < 5; ++k)
      for (int y = 2; y < 120 && lit[k].first < 0; y += 3)
        for (int x = 2; x < 120; x += 3)
          if (d.Pixel(kViewPanel[k], x, y) != gfx::RGB(0, 0, 0)) {
            lit[k] = {x, y};
            break;
          }
    core::CandidateViewKind = 7;
    dlg.Invalidate();
    d.Paint();
    for (int k = 0; k < 5; ++k) {
      // The pair stays at -1 when the first paint drew nothing in the panel, so this has to hold
      // before the coordinates are used.
      ASSERT_GE(lit[k].first, 0) << k;
      EXPECT_NE(d.Pixel(kViewPanel[k], lit[k].first, lit[k].second), gfx::RGB(0, 0, 0)) << k;
    }
    // Puts the global view kind back to 0 before closing, since it belongs to no dialog object.
    core::CandidateViewKind = 0;
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(StandardListTest, OkOnAnEmptyRowKeepsTheListOpen) {
  CZQCandidate dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // From page 0 this makes row 5 the first, so panel 4 holds row 5 + 4 = 9.
    d.Click(kPageForward5);
    d.Click(kSelect[4]);  // candidate 9: no run filled it
    // Adoption of an empty row is refused, so the modal loop goes on and the run needs the Cancel
    // below to end.
    d.Click(ui::IDOK);
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(core::CurrentOutput, 0);
}

// A double click below the panels picks the entry by its x position and flips its export flag.
// Entry 0 is already selected on opening, so the one double click on its column at the end clears
// it.
TEST_F(StandardListTest, DoubleClicksFrameTheExportSelectionWithinTheColumns) {
  CZQCandidate dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::CandidateExportSelection[0], 1);
    d.DoubleClickAt({2 * kColumnPixels + 10, 500});
    EXPECT_EQ(core::CandidateExportSelection[2], 1);
    d.DoubleClickAt({1235, 500});  // right of the fifth column
    d.DoubleClickAt({100, 50});    // the list panels
    // A click right of the columns is ignored, not counted as one on the last column, so entry 4
    // stays unselected.
    EXPECT_EQ(core::CandidateExportSelection[4], 0);
    d.DoubleClickAt({10, 500});
    EXPECT_EQ(core::CandidateExportSelection[0], 0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(StandardListTest, HistoryMarksShowAndReturnDropsThem) {
  core::CandidateDialogMode = 1;
  core::CurrentHistoryStep = 1;
  for (auto& h : core::HistoryTable) h.StepValue = 0;
  // Kind 2 is what lets a click flip a step's mark. Step 1 is current but unmarked and step 2 is
  // marked, which gives the two marker colours checked first.
  core::HistoryTable[1].TrialKind = 2;
  core::HistoryTable[2].TrialKind = 2;
  HistoryStepMark(core::HistoryTable[2]) = 1;
  CZQCandidate dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "History");
    EXPECT_EQ(d.Pixel(kMarker[1], 3, 3), gfx::RGB(190, 190, 40));
    EXPECT_EQ(d.Pixel(kMarker[2], 3, 3), gfx::RGB(0, 255, 0));
    // Flips only the dialog's working mark. The mark in the history record is written on OK, so it
    // is still 0 after Cancel.
    d.Click(kSelect[1]);
    EXPECT_EQ(d.Pixel(kMarker[1], 3, 3), gfx::RGB(0, 255, 0));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(HistoryStepMark(core::HistoryTable[1]), 0);
}

TEST_F(StandardListTest, ExportOptionsComeFromTheSettingsAndOnlyExportDataSavesThem) {
  std::uint8_t* bytes = core::SettingsBlock.DialogOptionBytes;
  std::fill_n(bytes, 20, 0);
  bytes[13] = 1;  // option 1
  bytes[19] = 1;  // option 20
  // With the global options zeroed, the ones found after opening must have come from the settings
  // bytes.
  std::fill(std::begin(core::CandidateExportOptions), std::end(core::CandidateExportOptions), 0);
  {
    CZQCandidate dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(core::CandidateExportOptions[1], 1);
      EXPECT_EQ(core::CandidateExportOptions[20], 1);
      EXPECT_EQ(d.Pixel(kOptionLamps[1], 2, 1), gfx::RGB(0, 250, 50));
      EXPECT_EQ(d.Pixel(kOptionLamps[7], 2, 1), gfx::RGB(250, 50, 50));
      // Switches option 20 off in the dialog only; the second dialog finds it on again because it
      // reloads the settings byte.
      d.Click(kOptionButtons[7]);
      d.Click(ui::IDCANCEL);
    });
  }
  EXPECT_EQ(bytes[19], 1);  // Return saves nothing
  CZQCandidate dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::CandidateExportOptions[20], 1);
    d.Click(kOptionButtons[7]);
    d.Click(kOptionButtons[6]);
    // Deselects the entry that opening had selected. The options are saved even so.
    core::CandidateExportSelection[0] = 0;
    d.Click(kExportData);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(bytes[19], 0);
  EXPECT_EQ(bytes[18], 1);
  EXPECT_EQ(bytes[13], 1);
  // Spoils the byte in memory, so the 1 expected after the read can only come from the settings
  // file.
  core::SettingsBlock.DialogOptionBytes[18] = 0;
  core::AccessSettingsFile(core::kSettingsReadData);
  EXPECT_EQ(core::SettingsBlock.DialogOptionBytes[18], 1);  // and they reached the settings file
}

TEST_F(StandardListTest, AngleBarStopsWhereSixLinesStillFit) {
  // Six lines fit, so the last offset is the geometry count less six: 10 geometries allow 0 to 4,
  // and six clicks stop at 4. With 6 geometries nothing is left to scroll and the bar is disabled.
  const struct {
    int geometries, clicks, offset;
    bool enabled;
  } cases[] = {{6, 3, 0, false}, {10, 6, 4, true}};
  for (const auto& c : cases) {
    core::MeasureConditions.GeometryCount = c.geometries;
    CZQCandidate dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(d.Enabled(kAngleBar), c.enabled) << c.geometries;
      for (int i = 0; i < c.clicks; ++i) d.Scroll(kAngleBar, ui::SB_LINERIGHT);
      EXPECT_EQ(core::CandidateAngleOffset, c.offset) << c.geometries;
      d.Click(ui::IDCANCEL);
    });
  }
  // Measure type 7 has two image angles, so the last index is 1 and a further step right stays
  // there.
  EXPECT_EQ(ImageAngleBarLast(7), 1);
  EXPECT_EQ(ImageAngleScroll(ui::SB_LINERIGHT, 0, 1, ImageAngleBarLast(7)), 1);
}

// The positions an earlier run left do not hold the bars back: the first move of each bar
// moves its offset.
TEST_F(StandardListTest, BarsMoveWhateverTheLastRunLeft) {
  core::MeasureConditions.GeometryCount = 10;
  const std::int32_t type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 7;  // two image angles
  // 1 is the very position each bar's first move reaches, so comparing against a left-over value
  // would swallow that move.
  core::CandidateScrollLast[0] = core::CandidateScrollLast[1] = 1;
  CZQCandidate dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Scroll(kAngleBar, ui::SB_LINERIGHT);
    d.Scroll(kImageBar, ui::SB_LINERIGHT);
    EXPECT_EQ(core::CandidateAngleOffset, 1);
    EXPECT_EQ(core::CandidateImageIndex, 1);
    d.Click(ui::IDCANCEL);
  });
  core::MeasureConditions.MeasureType = type;
}

// The folder edit shows the stored export folder on every paint, but leaves a folder being
// typed in alone until the edit has stored it.
TEST_F(StandardListTest, TheFolderEditFollowsTheStoredFolderButNotWhileTyped) {
  const std::string saved = platform::text::FromField(core::SettingsBlock.ExportFolder);
  CZQCandidate dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_TRUE(d.Type(kExportFolder, "D:\\typed"));
    SetExportFolder("D:\\elsewhere");
    dlg.Invalidate();
    d.Paint();
    EXPECT_EQ(d.Text(kExportFolder), "D:\\typed") << "being typed";
    // Leaving the edit stores the typed text, which replaces the folder set behind its back in the
    // meantime.
    d.Leave(kExportFolder);
    EXPECT_EQ(platform::text::FromField(core::SettingsBlock.ExportFolder), "D:\\typed");
    SetExportFolder("D:\\elsewhere");
    dlg.Invalidate();
    d.Paint();
    EXPECT_EQ(d.Text(kExportFolder), "D:\\elsewhere");
    d.Click(ui::IDCANCEL);
  });
  // The folder lives in the global settings block, so the earlier value is put back.
  SetExportFolder(saved);
}

TEST_F(StandardListTest, Screenshot) {
  core::OutputTable[2].OutputMark5 = 1;
  core::OutputTable[2].OutputMark4 = 1;
  std::strcpy(core::OutputTable[2].HeaderText3, "RED-77");
  std::strcpy(core::OutputTable[2].Comment, "found in the private set");
  CZQCandidate dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kOptionButtons[0]);
    d.Click(kOptionButtons[7]);
    // Two single steps make row 2 the first panel, the row given marks, a header text and a
    // comment above.
    d.Click(kPageForward1);
    d.Click(kPageForward1);
    EXPECT_TRUE(d.Screenshot("candidate_dialog.png"));
    // The button's offset from `kViewButton0` is the view kind it selects: 1 here, 3 for the
    // texture view.
    d.Click(kViewButton0 + 1);
    EXPECT_EQ(core::CandidateViewKind, 1);
    EXPECT_TRUE(d.Screenshot("candidate_dialog_delta_lab.png"));
    // The texture view: the work's texture against each candidate's, with the 15-degree
    // class's tolerance contour.
    for (int k = 0; k < 10; ++k) core::WorkTable[core::CurrentWork].TextureValues[k] = 4.0f + k;
    // Shifts the rows by 0, 0.3 or 0.6 and lowers odd values by 0.2, so there are differences to
    // draw. Row 1, value 1 is 4 + 1 + 0.3 - 0.2 = 5.1 against the work's 5.0.
    for (int e = 0; e < 10; ++e)
      for (int k = 0; k < 10; ++k) core::OutputTable[e].TextureValues[k] = 4.0f + k + 0.3f * (e % 3) - 0.2f * (k % 2);
    core::WorkTable[core::CurrentWork].ToleranceExt.Values[0] = 1.0f;
    d.Click(kViewButton0 + 3);
    EXPECT_EQ(core::CandidateViewKind, 3);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("candidate_dialog_delta_texture.png"));
    d.Click(ui::IDCANCEL);
  });
}

// The image view loads the target's picture and each column's; its flags say whether the last
// loads succeeded.
TEST_F(StandardListTest, TheImageViewSaysWhichPicturesLoaded) {
  const std::filesystem::path target =
      platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 0, 0));
  std::filesystem::create_directories(target.parent_path());
  ASSERT_TRUE(platform::gfx::Image::Create(4, 4).Save(target));
  // Neither flag is set to -1 by a load, so the 1 and 0 below show that both loads were tried.
  core::TargetPictureLoaded = core::ColumnPictureLoaded = -1;
  CZQCandidate dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kViewButton0 + 2);
    EXPECT_EQ(core::CandidateViewKind, 2);
    EXPECT_EQ(core::TargetPictureLoaded, 1);
    EXPECT_EQ(core::ColumnPictureLoaded, 0) << "no candidate has a picture";
    d.Click(ui::IDCANCEL);
  });
  // Removes the picture so that it does not stay in the data folder for later tests.
  std::filesystem::remove(target);
  core::CandidateViewKind = 0;
}

}  // namespace
}  // namespace gui::candidates
