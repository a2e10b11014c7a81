// The eight-language edition's picture-faced work picker: select mode, deleting marked works
// and its picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/state/picker_marks_state.h"
#include "engine/recipe/job_fields.h"
#include "gui/pickers/master_pickers.h"
#include "gui/pickers/tests/picker_fixture.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::pickers {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using testing::Hue;
using testing::Name;

// Puts three named works on disk under edition 5 and paint system 2, whose emptied works start at
// 100 %, then gives work 0 candidate and trial data in memory. Works 2 and 4 are there to be
// deleted, while work 0 stays current, so a test can tell what a deletion does to the shown work.
class RdPicker : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    core::DataFolder = "C:\\Rd\\Data";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    core::EditionCode = 5;
    core::CurrentPaintSystem = 2;
    core::CurrentInstrumentModel = 33;
    Work(0, "Shown work", Hue::kRed, 0.5);
    Work(2, "Old blue", Hue::kBlue, 0.5);
    Work(4, "Old green", Hue::kGreen, 0.5);
    // The files must exist with these names and curves before a deletion, or reading them back
    // empty afterwards would prove nothing.
    for (int w : {0, 2, 4}) ASSERT_EQ(core::AccessTargetData(w, core::kTargetWrite), 0);
    // The shown work's candidates and trials, in memory only.
    core::CurrentWork = 0;
    // These values and the two indices below differ from the state left when the current work is
    // deleted (step -1, output 0), so losing them would show.
    core::OutputTable[3].PredictedSpectra[0][0] = 0.33;
    core::HistoryTable[1].TrialKind = 2;
    core::CurrentHistoryStep = 1;
    core::CurrentOutput = 3;
  }
  // The base fixture does not reset the candidate and history tables or the edition, so they are
  // put back here, before its own teardown.
  void TearDown() override {
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::EditionCode = 0;
    core::CurrentPaintSystem = 0;
    PickerTest::TearDown();
  }
  // The tests click by position, so these points must stay inside the picture's rectangles if the
  // layout moves.
  static constexpr ui::Point kModeSwitch{60, 720}, kDelete{160, 720}, kSend{400, 715}, kReturn{250, 720};
  // The number column's point of grid row `row`.
  static ui::Point Number(int row) { return {20, 42 + (2 * row + 1) * 656 / 60}; }
};

// Covers the whole path of a deletion: mark rows, confirm, then check the files of the deleted
// works and the memory of the one still shown.
TEST_F(RdPicker, SelectModeMarksWorksAndDeletionKeepsTheShownWork) {
  testkit::Prompts prompts;
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  CZQMasterRd picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Pixel(kSelectModeIndicatorId, 4, 2), gfx::RGB(0, 0, 0));
    d.LeftClickAt(kModeSwitch);
    EXPECT_EQ(d.Pixel(kSelectModeIndicatorId, 4, 2), gfx::RGB(255, 255, 0));
    // The list is unsorted, so grid row and work number agree. Row 2 lies at y = 42 + 5 * 656 / 60
    // = 96 and row 4 at 42 + 98 = 140, in integer division.
    d.LeftClickAt(Number(2));
    d.LeftClickAt(Number(4));
    d.LeftClickAt(Number(3));
    d.LeftClickAt(Number(3));  // marked and unmarked again
    // In select mode a click on a number only marks the work; outside it the same click picks and
    // closes the dialog.
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_TRUE(d.Screenshot("master_picker_rd_select.png"));
    // The answer has to be ready before the click, because the question comes up while that click
    // is handled.
    prompts.Answer(platform::prompt::IDYES);
    d.LeftClickAt(kDelete);
    d.LeftClickAt(kReturn);
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"OK?", "All Data Delete Completed."}));
  for (int m : core::SelectMarks) ASSERT_EQ(m, 0);
  for (int w : {2, 4}) {
    // Emptying the slot first makes the checks below look at the file. A cleared slot has a ratio
    // of 0, so the 100 expected here can only come from what the deletion stored.
    core::ClearWorkSlot(w);
    ASSERT_EQ(core::AccessTargetData(w, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[w].Name[0], 0) << w;
    EXPECT_EQ(core::WorkTable[w].TargetSpectra[0][0], 0.0) << w;
    EXPECT_EQ(engine::JobRatioPercent(core::WorkTable[w]), 100.0) << w;
    EXPECT_EQ(engine::BatchSize(core::WorkTable[w]), 100.0) << w;
  }
  // The shown work keeps what it had in memory.
  EXPECT_EQ(core::OutputTable[3].PredictedSpectra[0][0], 0.33);
  // Each deletion clears the shared candidate and history tables, so these values survive only
  // because they are copied beforehand and put back.
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 2);
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  EXPECT_EQ(core::CurrentOutput, 3);
}

// Checks the choice of picture by edition, model and language, then the sort, delete and send
// rectangles without any mark, and last a plain pick.
TEST_F(RdPicker, PictureRectanglesPickSortAndSendOnlyForTheMicroTri) {
  // The eight-language editions by model and language, the tablet editions one picture, the others none.
  const struct {
    int edition, model, language;
    const char* path;
  } faces[] = {{5, 33, 5, "C:\\Corvane\\TL_RDM\\LISTM_JPN.bmp"},
               {5, 19, 1, "C:\\Corvane\\TL_RDM\\LIST_ENG.bmp"},
               {13, 42, 6, "C:\\Corvane\\TL_RDM\\LISTM_KOR.bmp"},
               {13, 20, 12, "C:\\Corvane\\TL_RDM\\LIST_ENG.bmp"},
               {10, 33, 4, "C:\\Corvane\\TL_STD\\LIST_ENG.bmp"},
               {8, 0, 5, "C:\\Corvane\\TL_STD\\LIST_ENG.bmp"},
               {3, 33, 0, ""},
               {9, 33, 0, ""},
               {12, 33, 5, ""}};
  for (const auto& f : faces)
    EXPECT_EQ(RdPicturePath(f.edition, f.model, f.language), f.path) << f.edition << " " << f.model;
  testkit::Prompts prompts;
  core::CurrentInstrumentModel = 19;  // a BYK 3-angle: no work list to send
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  CZQMasterRd picker;
  const int result = testkit::RunModal(picker, [&](testkit::Driver& d) {
    d.LeftClickAt({40, 10});  // Seq., where it overlaps Name
    d.LeftClickAt({40, 10});
    // The first click sorts ascending and the second reverses it, so the last of the 200 works,
    // 199, comes first.
    EXPECT_EQ(picker.list().DisplayOrder[0], 199);
    d.LeftClickAt(kDelete);  // no mark: asks nothing
    d.LeftClickAt(kSend);
    EXPECT_EQ(prompts.Count(), 0u);
    // A third click returns to ascending order, so that row 4 is work 4 again for the pick below.
    d.LeftClickAt({40, 10});
    d.LeftClickAt(Number(4));
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 4);
}

// The frames of the picture host and the indicator are drawn after the face: the face goes
// back over them, so the picture's corner and the whole yellow indicator show after a repaint.
TEST_F(RdPicker, FaceAndIndicatorShowOverTheirFramesAfterARepaint) {
  // The fixture's model 33 and language 0 must lead to this path, and the file has to be there
  // before the picker opens.
  const std::string path = "C:\\Corvane\\TL_RDM\\LISTM_ENG.bmp";
  std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
  gfx::Image face = gfx::Image::Create(500, 740);
  // Neither the black nor the yellow of the indicator, so a pixel of this colour can only be the
  // face.
  constexpr gfx::Color kFace = gfx::RGB(200, 100, 50);
  face.Fill(kFace);
  ASSERT_TRUE(face.Save(platform::fs::HostPath(path)));
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  CZQMasterRd picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    d.LeftClickAt(kModeSwitch);
    picker.Invalidate();
    d.Paint();
    d.Pump();
    EXPECT_EQ(d.Pixel(0, 0), kFace);
    const ui::Rect rc = picker.GetDlgItem<ui::Window>(kSelectModeIndicatorId).GetClientRect();
    // The corner and the middle of the bottom row lie on the edge, where a frame drawn last would
    // cover the yellow.
    for (const ui::Point p : {ui::Point{0, 0}, ui::Point{rc.right / 2, rc.bottom - 1}})
      EXPECT_EQ(d.Pixel(kSelectModeIndicatorId, p.x, p.y), gfx::RGB(255, 255, 0)) << p.x << "," << p.y;
    d.LeftClickAt(kReturn);
  });
  std::filesystem::remove(platform::fs::HostPath(path));
}

}  // namespace
}  // namespace gui::pickers
