// The measured-data list and the identifier dialog, run headless on an eleven-record set.

#include "gui/readings/measure_data_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/database/entry_editor.h"
#include "gui/readings/color_matching_dialog.h"
#include "gui/readings/file_list_dialog.h"
#include "gui/readings/input_id_dialog.h"
#include "instruments/model_traits.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::readings {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace codec = core::measure_codec;

// Runs the measured-data list, the measure-and-formulation list, the identifier dialog and the
// reading file list through scripted modal sessions. SetUp writes an eleven-record set to kSet and
// resets the shared core state; tests of the other list write their own file of 41200-byte records
// and point the settings at it. This comes before RunModal, since the lists load as they open. The
// scripts click and type, then check core state, screenshot pixels and, after closing, the bytes
// on disk. A dialog opened from another one gets its script through OnNextModal beforehand.
constexpr const char* kSet = "C:\\m\\Lot.mdat";

class MeasureDataDialogTest : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::MeasureConditions.MeasureType = 0;
    platform::text::CopyToField(kSet, core::SettingsBlock.MeasureDataSetPath);
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    const float aspecular[5] = {15.0f, 25.0f, 45.0f, 75.0f, 110.0f};
    for (int g = 0; g < 5; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - aspecular[g];
    }
    core::MeasureListScrollMode = 1;
    core::MeasureListTop = 0;
    // A load stores the zero-based index of its record here, so -1 stands apart from record 0.
    core::MeasureListLoaded = -1;
    core::ClearMeasurementResult();
    core::ClearMeasurementAreas();
    // Differs from 0 and 7, the models stored in the eleven records, so the 3 found in a newly
    // saved record can be told from a value copied out of an old one.
    core::CurrentInstrumentModel = 3;
    platform::text::CopyToField("WORK-A", core::WorkTable[0].Name);
    core::CurrentWork = 0;
    std::filesystem::create_directories(platform::fs::HostPath("C:\\m"));
    std::vector<std::uint8_t> bytes(11 * codec::set::kSize);
    static codec::MeasureSetRecord r;
    for (int i = 0; i < 11; ++i) {
      r = codec::MeasureSetRecord{};
      r.id = platform::text::Format("PANEL-%02d", i + 1);
      r.comment = "batch " + std::to_string(i + 1);
      // Dividing by 1 + g flattens the curve from geometry to geometry: the last band is 0.65 at
      // geometry 0 and 0.17 at geometry 4, so the geometries hold different spectra.
      for (int g = 0; g < 5; ++g)
        for (int b = 0; b < 31; ++b)
          r.spectra[g][b] = 0.05f + 0.02f * static_cast<float>(b) / (1.0f + static_cast<float>(g));
      r.instrument = i == 10 ? 0 : 7;
      codec::Pack(r, std::span(bytes).subspan(static_cast<std::size_t>(i) * codec::set::kSize, codec::set::kSize));
    }
    // A failed assertion here ends SetUp, and GoogleTest then skips the test body instead of
    // running it without a set.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(kSet, bytes));
  }
  // Takes x and y from the control's upper left corner and moves them into the client coordinates
  // of the top-level dialog, which the screenshot covers. With the control at (40, 100) in the
  // dialog, (12, 30) reads pixel (52, 130). The screenshot must be of the dialog that holds the
  // control.
  static gfx::Color Pixel(const gfx::Image& shot, ui::Window control, int x, int y) {
    const ui::Rect r = control.GetWindowRect();
    ui::Point p{r.left, r.top};
    control.GetTopLevel().ScreenToClient(&p);
    return shot.GetPixel(p.x + x, p.y + y);
  }
};

TEST_F(MeasureDataDialogTest, ListOpensOnTheLastPageAndSavesIntoTheFreePosition) {
  CMeasureData dlg;
  testkit::Prompts prompts;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Eleven records in W-Mode: record index 10 heads the page, the free position below it.
    EXPECT_EQ(core::MeasureListTop, 10);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureScrollBarId).GetScrollPos(), 10);
    ASSERT_TRUE(d.Screenshot("measured_data_list.png"));
    gfx::Image shot;
    ASSERT_TRUE(shot.Load(testkit::ScreenshotDir() / "measured_data_list.png"));
    // Row 1 is the free position, pre-marked: its mark box is yellow; row 2's is black.
    const ui::Window mark1 = d.Control(kMeasureMarkBoxFirst + 1), mark2 = d.Control(kMeasureMarkBoxFirst + 2);
    // Row r stands for record top + r, so row 1 is index 11, one past the last record.
    EXPECT_EQ(Pixel(shot, mark1, 12, 30), gfx::RGB(255, 255, 0));
    EXPECT_EQ(Pixel(shot, mark2, 12, 30), gfx::RGB(0, 0, 0));
    // Row 0 shows record 11 with a colour patch per geometry; row 1 is an empty black box.
    const ui::Window row0 = d.Control(kMeasureRowBoxFirst), row1 = d.Control(kMeasureRowBoxFirst + 1);
    EXPECT_NE(Pixel(shot, row0, 117, 30), gfx::RGB(0, 0, 0));
    EXPECT_EQ(Pixel(shot, row1, 117, 30), gfx::RGB(0, 0, 0));

    // Save: the identifier dialog proposes the work's name and stores the typed one.
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) core::MeasurementResult.Spectra[g][b] = 0.4;
    // Registered before the click, because Save opens the identifier dialog and returns after it
    // has closed.
    testkit::OnNextModal([](testkit::Driver& id) {
      EXPECT_EQ(id.dialog().GetDlgItemText(kInputIdTextId), "WORK-A");
      EXPECT_FALSE(id.Control(kInputIdMeasureReloadId).IsWindowVisible());  // APPEND hides the toggles
      id.Type(kInputIdTextId, "NEW PANEL");
      id.Type(kInputIdCommentId, "line one");
      // Return in the comment field starts a new line and does not press OK; the file later holds
      // it as a carriage return and line feed.
      id.PressKey(ui::VK_RETURN);
      // The false keeps the text already typed, where the calls above replace it.
      id.Type(kInputIdCommentId, "line two", false);
      id.Click(ui::IDOK);
    });
    d.Click(kMeasureSaveId);
    EXPECT_EQ(core::MeasureDataSetRecordCount, 12);
    // The mark moves on to index 12, the new free position.
    EXPECT_EQ(core::MeasureSetMarks[12], core::kMarkSelected);
    // The record is already in the file by now, so leaving through Cancel does not take it back.
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  const auto bytes = platform::fs::ReadWholeFile(kSet).value_or(std::vector<std::uint8_t>{});
  ASSERT_EQ(bytes.size(), 12u * codec::set::kSize);
  codec::MeasureSetSummary s;
  codec::Unpack(std::span(bytes).subspan(11 * codec::set::kSize), s);
  EXPECT_EQ(s.id, "NEW PANEL");
  EXPECT_EQ(s.comment, "line one\r\nline two");
  EXPECT_EQ(s.instrument, 3);
}

TEST_F(MeasureDataDialogTest, ProfilerMapColumnsRunUpFromTheCellsBottomLine) {
  // Looks for the first model that delivers surface maps, so the test does not depend on its
  // number.
  int profiler = 0;
  while (!instruments::DeliversSurfaceMaps(profiler)) ++profiler;
  // Record 11 comes from the profiler; its reflection map holds one hot element, row 0 column 0.
  auto bytes = platform::fs::ReadWholeFile(kSet).value_or(std::vector<std::uint8_t>{});
  ASSERT_EQ(bytes.size(), 11u * codec::set::kSize);
  static codec::MeasureSetRecord r;
  r = codec::MeasureSetRecord{};
  r.id = "MAP";
  r.instrument = static_cast<std::int16_t>(profiler);
  codec::Pack(r, std::span(bytes).subspan(10 * codec::set::kSize, codec::set::kSize));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(kSet, bytes));
  // The companion file holds one map block per record in the same order, so record index 10 has
  // its block at 10 times the block size; the other blocks stay zero.
  std::vector<std::uint8_t> maps(11 * codec::topography::kSize);
  const std::size_t base = 10 * codec::topography::kSize;
  const float ca = 1.0f, hot = 2000.0f;  // 2000 x 0.025 = 50: red
  std::memcpy(&maps[base + codec::topography::kCa], &ca, 4);
  std::memcpy(&maps[base + codec::topography::MapAt(codec::topography::kReflection, 0, 0)], &hot, 4);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(core::CompanionPath(kSet, "mdat4"), maps));

  CMeasureData dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(core::MeasureListTop, 10);
    ASSERT_TRUE(d.Screenshot("measured_data_profiler_row.png"));
    gfx::Image shot;
    ASSERT_TRUE(shot.Load(testkit::ScreenshotDir() / "measured_data_profiler_row.png"));
    const ui::Window row0 = d.Control(kMeasureRowBoxFirst);
    // The hot element is one pixel at the left end of the bottom line. The same column near the
    // top and the next column to the right are black, which rules out a map drawn upside down or
    // stretched sideways.
    EXPECT_EQ(Pixel(shot, row0, 100, 60), gfx::RGB(255, 0, 0));
    EXPECT_EQ(Pixel(shot, row0, 100, 6), gfx::RGB(0, 0, 0));
    EXPECT_EQ(Pixel(shot, row0, 101, 60), gfx::RGB(0, 0, 0));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureDataDialogTest, RowClickThenLoadClosesWithTheRecord) {
  CMeasureData dlg;
  testkit::Prompts prompts;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureTopOfFileId);  // no hits: the first page
    EXPECT_EQ(core::MeasureListTop, 0);
    // The page starts at record 0, so the fourth row button marks index 3, whose name is PANEL-04.
    d.Click(kMeasureRowButtonFirst + 3);
    EXPECT_EQ(core::MeasureSetMarks[3], core::kMarkSelected);
    EXPECT_EQ(core::MeasureSetMarks[11], core::kMarkNone);  // single selection drops the pre-mark
    d.Click(kMeasureLoadId);
  });
  // Load itself closes the dialog, with the same result as OK.
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MeasureListLoaded, 3);
  EXPECT_STREQ(core::MeasurementResult.FurtherTexts[0], "PANEL-04");
}

TEST_F(MeasureDataDialogTest, EditModeTogglesApplyAtOk) {
  static codec::MeasureSetRecord r;
  r = codec::MeasureSetRecord{};
  r.id = "OLD";
  r.spectra[0][0] = 0.7f;
  r.lab[0][0] = 50.0f;
  r.image.rows[0][0] = 4.0f;
  // The identifier dialog works on this packed global record: it is filled before opening and read
  // back after OK.
  codec::Pack(r, core::IdDialogRecord);
  core::IdDialogMode = core::kIdEdit;
  core::IdDialogImageChanged = 0;
  // Three different values tell the outcomes apart: 0.7 would mean untouched, 0.2 re-loaded and
  // 0.0 deleted. For the image rows 4 is the old value and 9 the re-loaded one.
  core::MeasurementResult.Spectra[0][0] = 0.2;
  core::MeasurementResult.Rows[0][0][0] = 9.0f;
  CInputID dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Control(kInputIdMeasureReloadId).IsWindowVisible());
    // The narrow toggle buttons break their captions over two lines rather than cutting them.
    for (int id : {kInputIdMeasureReloadId, kInputIdImageReloadId, kInputIdMeasureDeleteId, kInputIdImageDeleteId})
      EXPECT_NE(d.Control(id).GetStyle() & ui::BS_MULTILINE, 0u) << id;
    d.Click(kInputIdMeasureReloadId);
    d.Click(kInputIdMeasureDeleteId);  // a delete wins over the re-load of its kind
    d.Click(kInputIdImageReloadId);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  codec::Unpack(core::IdDialogRecord, r);
  EXPECT_EQ(r.id, "OLD");
  EXPECT_EQ(r.spectra[0][0], 0.0f);
  // The delete clears the Lab values along with the spectra, while the id stays.
  EXPECT_EQ(r.lab[0][0], 0.0f);
  EXPECT_EQ(r.image.rows[0][0], 9.0f);
  EXPECT_EQ(core::IdDialogImageChanged, 1);
}

TEST_F(MeasureDataDialogTest, MeasureAndFormulationListShowsTargetAndTrial) {
  const std::string file = "C:\\m\\Pairs.mdat";
  platform::text::CopyToField(file, core::SettingsBlock.MeasureDataFilePath);
  platform::text::CopyToField("Colour code", core::SettingsBlock.TermCaptions[0]);
  std::vector<std::uint8_t> bytes(3 * 41200, 0);
  namespace off = core::measure_data_layout;
  for (int i = 0; i < 3; ++i) {
    auto rec = std::span(bytes).subspan(static_cast<std::size_t>(i) * 41200, 41200);
    codec::PutText(platform::text::Format("PAIR-%d", i + 1), rec, off::kName, 64);
    codec::PutText("RED 7", rec, off::kHeaderTexts[2], 64);
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) {
        // Target and trial run in opposite directions, from 0.1 up to 0.7 and from 0.6 down to
        // 0.15, so the two curves are easy to tell apart in the screenshot.
        const float t = 0.1f + 0.02f * static_cast<float>(b), r = 0.6f - 0.015f * static_cast<float>(b);
        // Values are stored geometry by geometry, 31 floats each: geometry 1, band 2 is value 33,
        // at byte 132 of the block.
        std::memcpy(rec.data() + off::kTargetSpectra + 4 * (31 * g + b), &t, 4);
        std::memcpy(rec.data() + off::kTrialSpectra + 4 * (31 * g + b), &r, 4);
      }
  }
  ASSERT_TRUE(platform::fs::WriteFileAtomically(file, bytes));
  CColorMatchingData dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::MeasureDataRecordCount, 3);
    EXPECT_EQ(core::MatchListTop, 0);
    ASSERT_TRUE(d.Screenshot("measure_formulation_list.png"));
    gfx::Image shot;
    ASSERT_TRUE(shot.Load(testkit::ScreenshotDir() / "measure_formulation_list.png"));
    EXPECT_EQ(Pixel(shot, d.Control(kMeasureMarkBoxFirst + 3), 12, 30), gfx::RGB(255, 255, 0));  // the free position
    d.Click(kMeasureRowButtonFirst + 1);
    EXPECT_EQ(core::MatchFileMarks[1], core::kMarkSelected);
    // The entry editor opens on the record; Return writes nothing back.
    testkit::OnNextModal([](testkit::Driver& editor) {
      EXPECT_EQ(editor.Text(database::edit_id::kHeaderEdits[0]), "RED 7");
      editor.Click(ui::IDCANCEL);
    });
    d.Click(kMeasureDataEditId);
    // Shows that the editor really opened; without this its expectations could be passed over
    // unnoticed.
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(platform::fs::ReadWholeFile(file).value_or(std::vector<std::uint8_t>{}), bytes);
}

TEST_F(MeasureDataDialogTest, MeasureAndFormulationListKeepsItsHiddenItemSwitches) {
  platform::text::CopyToField("C:\\m\\Pairs.mdat", core::SettingsBlock.MeasureDataFilePath);
  ASSERT_TRUE(platform::fs::WriteFileAtomically("C:\\m\\Pairs.mdat", std::vector<std::uint8_t>(41200, 0)));
  CColorMatchingData dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    std::int8_t opened[10];
    // The starting switches are copied, because the check is on what changed and not on fixed
    // values.
    std::copy(std::begin(core::MatchListItems), std::end(core::MatchListItems), opened);
    const int buttons[9] = {1007, 1008, 1009, 1011, 1012, 1026, 1027, 1028, 1029};
    for (int k = 0; k < 9; ++k) {
      EXPECT_FALSE(d.Visible(buttons[k])) << buttons[k];
      EXPECT_EQ(d.Control(buttons[k]).GetWindowText(), std::string(1, static_cast<char>('A' + k)));
    }
    // Switches 0 (A) and 8 (I) change; the others, and switch 9 without a button, stay.
    d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(buttons[0]));
    d.dialog().SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(buttons[8]));
    for (int k = 0; k < 10; ++k)
      EXPECT_EQ(core::MatchListItems[k], k == 0 || k == 8 ? (opened[k] == 0 ? 1 : 0) : opened[k]) << k;
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureDataDialogTest, EndOfFileWithoutHitsMovesTheBarWithTheLastPage) {
  CMeasureData dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto bar = d.Get<ui::ScrollBar>(kMeasureScrollBarId);
    d.Click(kMeasureTopOfFileId);
    EXPECT_EQ(core::MeasureListTop, 0);
    EXPECT_EQ(bar.GetScrollPos(), 0);
    d.Click(kMeasureEndOfFileId);
    // Last pages start at a multiple of five: 10 for eleven records here, 15 for twenty and 20 for
    // twenty-five in the tests below.
    EXPECT_EQ(core::MeasureListTop, 10);
    EXPECT_EQ(bar.GetScrollPos(), 10);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureDataDialogTest, MeasureAndFormulationListStepsFromHitToHit) {
  const std::string file = "C:\\m\\Pairs.mdat";
  platform::text::CopyToField(file, core::SettingsBlock.MeasureDataFilePath);
  std::vector<std::uint8_t> bytes(25 * 41200, 0);
  for (int i = 0; i < 25; ++i)
    codec::PutText(platform::text::Format("PAIR-%02d", i + 1),
                   std::span(bytes).subspan(static_cast<std::size_t>(i) * 41200, 41200),
                   core::measure_data_layout::kName, 64);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(file, bytes));
  CColorMatchingData dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto bar = d.Get<ui::ScrollBar>(kMeasureScrollBarId);
    // The two keywords hit indexes 2 and 16, and the search moves to the first.
    d.Type(kMeasureKeywordId, "PAIR-03,PAIR-17");
    d.Click(kMeasureSearchId);
    EXPECT_EQ(core::MatchListTop, 2);
    // Top of file and End of file step between the hits, from the first row.
    const struct {
      int button, top;
    } steps[] = {
        {kMeasureEndOfFileId, 16}, {kMeasureTopOfFileId, 2}, {kMeasureTopOfFileId, 0}, {kMeasureEndOfFileId, 2}};
    // Each step looks from the current top record for the next hit its way: End of file from 2 to
    // 16, Top of file back to 2, then to 0 because no hit lies before, and End of file from 0 to 2
    // again.
    for (const auto& step : steps) {
      d.Click(step.button);
      EXPECT_EQ(core::MatchListTop, step.top) << step.button;
    }
    // Without hits they go to the first and the last page, the bar with them.
    d.Click(kMeasureClearSelectId);
    // Clear Select has dropped the search hits as well, so this click no longer stops at index 2
    // or 16.
    d.Click(kMeasureEndOfFileId);
    EXPECT_EQ(core::MatchListTop, 20);
    EXPECT_EQ(bar.GetScrollPos(), 20);
    d.Click(kMeasureTopOfFileId);
    EXPECT_EQ(core::MatchListTop, 0);
    EXPECT_EQ(bar.GetScrollPos(), 0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureDataDialogTest, MeasureAndFormulationListWithoutItsFileAsksForAFolder) {
  platform::text::CopyToField("C:\\m\\Gone\\Gone.mdat", core::SettingsBlock.MeasureDataFilePath);
  std::filesystem::create_directories(platform::fs::HostPath("C:\\m\\Lot5"));
  // Set to 1 throughout, so that the switches from 7 on can be seen to drop to 0.
  std::fill(std::begin(core::MatchListItems), std::end(core::MatchListItems), std::int8_t{1});
  CColorMatchingData dlg;
  testkit::Prompts prompts;
  // Queued before RunModal, because the folder is asked for while the dialog opens, before the
  // script runs.
  prompts.AnswerFolder("C:\\m\\Lot5");
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The new file takes the folder's name, Lot5 to Lot5.mdat, and is created without records, so
    // index 0 is the free position and gets the mark.
    EXPECT_EQ(platform::text::FromField(core::SettingsBlock.MeasureDataFilePath), "C:\\m\\Lot5\\Lot5.mdat");
    EXPECT_TRUE(platform::fs::FileExists("C:\\m\\Lot5\\Lot5.mdat"));
    EXPECT_EQ(d.dialog().GetWindowText(), "Measure Data in C:\\m\\Lot5\\");
    EXPECT_EQ(core::MeasureDataRecordCount, 0);
    EXPECT_EQ(core::MatchFileMarks[0], core::kMarkSelected);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(core::MatchListItems[k], k < 7 ? 1 : 0) << k;
    d.Click(ui::IDCANCEL);
  });
}

TEST(ReadingFileListDialog, ButtonsSwitchCategoriesAndLamps) {
  auto& f = core::ReadingFileList;
  // This test has no fixture, so the shared list is cleared by hand before the names are put in.
  std::memset(&f, 0, sizeof f);
  std::strcpy(f.pattern, "C:\\Scans\\A\\*.*");
  const char* names[] = {"color.bmp", "notes.txt", "+15.png"};
  for (int i = 0; i < 3; ++i) std::strcpy(f.names[i], names[i]);
  f.count = 3;
  CFileList dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(f.read[0], 1);
    d.Click(kFileListButtons[2]);  // optical image off
    EXPECT_EQ(f.read[0], 0);
    EXPECT_EQ(f.read[2], 1);
    ASSERT_TRUE(d.Screenshot("reading_file_list.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  // Switches go by button index: the one at 1 stays on and the one at 2, clicked above, is off.
  EXPECT_EQ(core::CategorySwitches[1], 1);
  EXPECT_EQ(core::CategorySwitches[2], 0);
}

TEST_F(MeasureDataDialogTest, CustomImportAppendsTheFilesLinesAndXmlImportDoesNothing) {
  // Nine lines: the set grows from 11 to 20 records, onto a later last page.
  std::string text = "heading\r\n";
  for (int k = 0; k < 9; ++k) {
    // The id is joined from the first column and columns four to six, giving IMPORTED a b c; c1
    // and c2 do not enter it.
    text += "IMPORTED\tc1\tc2\ta\tb\tc";
    // The 31 values are in percent: 50 is stored as 0.5.
    for (int b = 0; b < 31; ++b) text += "\t50";
    text += "\r\n";
  }
  ASSERT_TRUE(
      platform::fs::WriteFileAtomically("C:\\m\\Custom.txt", std::vector<std::uint8_t>(text.begin(), text.end())));
  CMeasureData dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Starts at 1 so that the reset to 0 made by a successful import can be told from the commands
    // that do nothing.
    core::MeasureListSelectMode = 1;
    d.Click(kMeasureXmlImportId);
    EXPECT_EQ(dlg.Reserved(2, "C:\\m\\Custom.txt", 1), 0);
    EXPECT_EQ(core::MeasureDataSetRecordCount, 11);
    EXPECT_EQ(core::MeasureListSelectMode, 1);
    prompts.AnswerFile(std::nullopt);  // a cancelled pick imports nothing
    d.Click(kMeasureCustomImportId);
    EXPECT_EQ(core::MeasureDataSetRecordCount, 11);
    prompts.AnswerFile("C:\\m\\Custom.txt");
    d.Click(kMeasureCustomImportId);
    EXPECT_EQ(core::MeasureDataSetRecordCount, 20);
    EXPECT_EQ(core::MeasureListSelectMode, 0);
    // The scroll range takes the new record in: W-Mode heads the page with it.
    int low = 0, high = 0;
    d.Get<ui::ScrollBar>(kMeasureScrollBarId).GetScrollRange(&low, &high);
    EXPECT_EQ(high, 15 + 9);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kMeasureScrollBarId).GetScrollPos(), 15);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(prompts.Texts().empty());
  const auto bytes = platform::fs::ReadWholeFile(kSet).value_or(std::vector<std::uint8_t>{});
  ASSERT_EQ(bytes.size(), 20u * codec::set::kSize);
  codec::MeasureSetSummary s;
  // The first imported line follows the eleven old records, at index 11, and the heading line
  // makes no record.
  codec::Unpack(std::span(bytes).subspan(11 * codec::set::kSize), s);
  EXPECT_EQ(s.id, "IMPORTED a b c");
  EXPECT_FLOAT_EQ(s.spectra[4][30], 0.5f);
}

// The commands both lists share (row toggle, mark column, Clear Select, wheel paging) act on
// the open list's own marks and page, never on the other list's.
template <class ListDialog>
void ExpectSharedCommandsUseOwnState(std::int8_t (&own)[core::kMeasuredListMarkRoom],
                                     std::int8_t (&other)[core::kMeasuredListMarkRoom], std::int32_t& own_top,
                                     std::int32_t& other_top) {
  // Puts a known mark and page into the other list; both must be unchanged at the end.
  other[1] = core::kMarkSelected;
  other_top = 7;
  ListDialog dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Puts record 0 on top whatever page the dialog opened on, so row 1 is record 1.
    d.Click(kMeasureTopOfFileId);
    ASSERT_EQ(own_top, 0);
    d.Click(kMeasureRowButtonFirst + 1);
    EXPECT_EQ(own[1], core::kMarkSelected);
    EXPECT_EQ(d.Pixel(kMeasureMarkBoxFirst + 1, 12, 30), gfx::RGB(255, 255, 0));
    d.Click(kMeasureClearSelectId);
    EXPECT_EQ(own[1], core::kMarkNone);
    EXPECT_EQ(d.Pixel(kMeasureMarkBoxFirst + 1, 12, 30), gfx::RGB(0, 0, 0));
    d.Wheel({500, 300}, -120);  // one record down
    EXPECT_EQ(own_top, 1);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(other[1], core::kMarkSelected);
  EXPECT_EQ(other_top, 7);
  // These are the own marks of the next run, which must not begin with record 1 already marked.
  core::ClearMarks(other);
}

TEST_F(MeasureDataDialogTest, SharedListCommandsActOnTheOpenListOnly) {
  const std::string file = "C:\\m\\Pairs.mdat";
  platform::text::CopyToField(file, core::SettingsBlock.MeasureDataFilePath);
  std::vector<std::uint8_t> bytes(3 * 41200, 0);
  for (int i = 0; i < 3; ++i)
    codec::PutText(platform::text::Format("PAIR-%d", i + 1),
                   std::span(bytes).subspan(static_cast<std::size_t>(i) * 41200, 41200),
                   core::measure_data_layout::kName, 64);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(file, bytes));
  {
    SCOPED_TRACE("measured data list");
    ExpectSharedCommandsUseOwnState<CMeasureData>(core::MeasureSetMarks, core::MatchFileMarks, core::MeasureListTop,
                                                  core::MatchListTop);
  }
  {
    SCOPED_TRACE("measure and formulation file");
    // Own and other change places, so each list is tested against a mark and page left in its
    // neighbour.
    ExpectSharedCommandsUseOwnState<CColorMatchingData>(core::MatchFileMarks, core::MeasureSetMarks, core::MatchListTop,
                                                        core::MeasureListTop);
  }
}

}  // namespace
}  // namespace gui::readings
