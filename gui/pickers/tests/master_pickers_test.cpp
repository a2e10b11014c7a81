// The 30-row, multiple, BYK and picture-faced pickers driven as a colourist would.

#include "gui/pickers/master_pickers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/edition.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/picker_marks_state.h"
#include "gui/pickers/tests/picker_fixture.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/sim/byk_devices.h"
#include "platform/testkit/driver.h"

namespace gui::pickers {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using testing::FillCurve;
using testing::Hue;
using testing::Name;

// Fixture shared by the picker tests. The expected counts, marks and row numbers below all follow
// from the tables filled in its SetUp, so a colorant or work added here changes them.
class MasterPickers : public testing::PickerTest {
 protected:
  // Absorption index 4 is left empty, so the complete colorants are 0, 1, 2, 3 and 5. Work 3 gets
  // a name but no curve: it is listed, yet it has no colour to select by. Works 0, 1, 2 and 4 do
  // have colour.
  void SetUp() override {
    PickerTest::SetUp();
    Absorption(0, "Oxide Red", Hue::kRed, 0.5);
    Absorption(1, "Phthalo Blue", Hue::kBlue, 0.4);
    Absorption(2, "Phthalo Green", Hue::kGreen, 0.5);
    Absorption(3, "Carbon Black", Hue::kGrey, 0.05);
    Absorption(5, "Titanium White", Hue::kGrey, 0.9);
    Work(0, "Red sample", Hue::kRed, 0.6);
    Work(1, "Blue sample", Hue::kBlue, 0.5);
    Work(2, "Silver", Hue::kGrey, 0.7);
    Work(4, "Green sample", Hue::kGreen, 0.4);
    Name(core::WorkTable[3].Name, "Not measured");
  }

  // The centre of grid row `row` in dialog client pixels.
  static ui::Point RowPoint(const PickerBase& picker, int row, int rows) {
    // The grid rectangle comes in screen coordinates and is converted, because the clicks go to
    // the dialog. `rows` must be the row count of the picker under test, 30 or 20 here.
    // Multiplying before dividing avoids rounding the row height first: with h = 600 and 30 rows,
    // row 1 gives 3 * 600 / 60 = 30, the middle of 20 to 40.
    ui::Window grid = picker.GetDlgItem<ui::Window>(kGridId);
    gfx::Rect at = grid.GetWindowRect();
    picker.ScreenToClient(&at);
    const int h = grid.GetClientRect().Height();
    return {at.left + 40, at.top + (2 * row + 1) * h / (2 * rows)};
  }
};

TEST_F(MasterPickers, WorkListPicksTheDoubleClickedRowAndPagesToTheLastEntry) {
  core::WorkFrameMark[2] = 2;
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  // A value no category has, so the check at the end can tell "left alone" from "written".
  core::MasterPickerArgs.PickedKind = -5;
  CZQMaster picker;
  const int result = testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.GetWindowText(), "TARGET COLOR");
    EXPECT_FALSE(d.Visible(kOptionId));
    EXPECT_TRUE(d.Screenshot("master_picker_works.png"));
    // A single click highlights, a second one clears it; neither picks.
    d.LeftClickAt(RowPoint(picker, 1, 30));
    EXPECT_EQ(picker.list().HighlightEntry, 1);
    d.LeftClickAt(RowPoint(picker, 1, 30));
    EXPECT_EQ(picker.list().HighlightEntry, -1);
    // A page is 30 rows and the top row stops at the last of 200 works: 180 + 30 would be 210, so
    // it becomes 199. The last entry can therefore stand at the top with empty rows below it.
    for (int top : {30, 60, 90, 120, 150, 180, 199}) {
      d.Scroll(kScrollBarId, ui::SB_PAGEDOWN);
      EXPECT_EQ(picker.list().TopRow, top);
    }
    d.Scroll(kScrollBarId, ui::SB_TOP);
    d.Wheel(RowPoint(picker, 0, 30), -120);  // one notch towards the user: one row down
    EXPECT_EQ(picker.list().TopRow, 1);
    // With the top row at 1, grid row 1 shows entry 2. The pick has to add the scroll position to
    // the clicked row, and a result of 1 would mean it did not.
    d.DoubleClickAt(RowPoint(picker, 1, 30));
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 2);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, -5) << "only the ALL list names a category";
}

TEST_F(MasterPickers, AHundredEntriesPageByThirtyToTheLastOne) {
  core::MasterPickerArgs.Kind = core::kMasterPickAbsorption;
  CZQMaster picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.GetWindowText(), "ABSORPTION");
    EXPECT_TRUE(d.Screenshot("master_picker_colorants.png"));
    // The same clamp on a list of 100: 90 + 30 would be 120, so the last page starts at 99.
    for (int top : {30, 60, 90, 99}) {
      d.Scroll(kScrollBarId, ui::SB_PAGEDOWN);
      EXPECT_EQ(picker.list().TopRow, top);
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MasterPickers, EmptyRowsPickNothingAndTheBlankAllEntryPicksNoColorant) {
  // 55 and 3 are preset as the picked number and category. A refused click has to leave the 55
  // standing, while the blank entry has to replace both values with -1.
  core::MasterPickerArgs = {core::kMasterPickAll, 55, 3};
  CZQMaster picker;
  const int result = testkit::RunModal(picker, [&](testkit::Driver& d) {
    ASSERT_EQ(picker.list().EntryCount, 6);  // five complete absorption colorants and the blank
    EXPECT_TRUE(d.Screenshot("master_picker_all.png"));
    // The six entries take rows 0 to 5, so the button at offset 6 is the first one without an
    // entry. The double click on row 8 tries the same through the grid.
    d.Click(kFirstRowButtonId + 6);  // below the list
    d.DoubleClickAt(RowPoint(picker, 8, 30));
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 55);
    // The blank entry comes after the five colorants, at row 5. Unlike an empty row it is a real
    // choice: it closes the picker with OK.
    d.Click(kFirstRowButtonId + 5);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, -1);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, -1);
}

TEST_F(MasterPickers, OptionAnswersOnlyOnColorantLists) {
  core::DeltaEVariant = 2;
  testkit::ModalAnswers answers;
  int charts = 0;
  // Stands in for the chart window with id 402: it marks colorant 2 and accepts. The counter shows
  // whether the chart was opened at all.
  answers.Answer(402, [&] {
    ++charts;
    core::MarkedColorant = 2;
    return ui::IDOK;
  });
  // A target list ignores the chart: no colorant comes back as a work.
  core::MasterPickerArgs = {core::kMasterPickTarget, 9, 9};
  CZQMaster targets;
  testkit::RunModal(targets, [&](testkit::Driver& d) {
    // Option is hidden on a target list, as the work list test checks. Pressing it anyway must
    // neither open the chart nor close the picker, so the preset 9 survives.
    d.Click(kOptionId);
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(charts, 0);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 9);

  // The absorption list opens in colour order with the marked colorant shown, and Option
  // picks what the chart marked; the category is the caller's, left as it was.
  core::MarkedColorant = 5;
  core::MasterPickerArgs = {core::kMasterPickAbsorption, 9, 9};
  CZQMaster colorants;
  const int result = testkit::RunModal(colorants, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Visible(kOptionId));
    EXPECT_EQ(colorants.list().DisplayOrder[0], 5);  // the lightest achromatic first
    EXPECT_EQ(colorants.list().SortFlags[2], 0);
    // The mark was 5 when the picker opened and the chart changes it to 2. The pick of 2 shows
    // that the mark is read after the chart closes.
    d.Click(kOptionId);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(charts, 1);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 2);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, 9);
}

TEST_F(MasterPickers, MultipleSelectionHandsOverOnlyOnOk) {
  // The flags are global, so they are cleared first; any 1 found later was put there by this
  // test's pickers.
  std::fill(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags), std::int16_t{0});
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  CZQMasterMulti first;
  testkit::RunModal(first, [&](testkit::Driver& d) {
    d.Click(kAllToggleId);
    // The mark controls are numbered from 2570 by row, so 2571 belongs to row 1 and 2573 to row 3.
    // Yellow means selected, black not selected.
    EXPECT_EQ(d.Pixel(2571, 3, 3), gfx::RGB(255, 255, 0));  // work 2 has colour
    EXPECT_EQ(d.Pixel(2573, 3, 3), gfx::RGB(0, 0, 0));      // work 4 has none
    EXPECT_TRUE(d.Screenshot("master_picker_multi.png"));
    d.Click(kFirstRowButtonId + 1);  // work 2 off again
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(std::count(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags), 1), 0);
  // The selection in progress outlives the cancelled dialog, and only OK copies it to
  // MultiPickFlags. "*" selected works 0, 1, 2 and 4, and the row button took 1 off again, which
  // leaves 0, 2 and 4.
  CZQMasterMulti second;  // shows the cancelled selection; OK hands it over
  EXPECT_EQ(testkit::RunModal(second, [](testkit::Driver& d) { d.Click(ui::IDOK); }), ui::IDOK);
  EXPECT_EQ(core::MultiPickFlags[0], 1);
  EXPECT_EQ(core::MultiPickFlags[1], 0);
  EXPECT_EQ(core::MultiPickFlags[2], 1);  // "Silver"
  EXPECT_EQ(core::MultiPickFlags[3], 0);
  EXPECT_EQ(core::MultiPickFlags[4], 1);
}

// The marks beside the rows follow the works through every scroll, wheel and sort; the
// shared highlight of the other pickers is left as it was.
TEST_F(MasterPickers, MultipleSelectionMarksFollowTheirWorks) {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  core::PickerListState.HighlightEntry = 7;
  CZQMasterMulti picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.list().HighlightEntry, 7);
    const auto marks_follow = [&](const char* after) {
      for (int r = 0; r < 30; ++r) {
        // The mark belongs to the work shown in a row, not to the row itself. After one wheel
        // notch row r shows work r + 1, so works 1, 2 and 4 light rows 0, 1 and 3. The range check
        // on `e` comes first because a row without a work must not index MultiPickWorking.
        const int e = picker.list().DisplayOrder[picker.list().TopRow + r];
        const bool on = e >= 0 && e < core::kWorkCount && core::MultiPickWorking[e] == 1;
        // The control ids skip 2577: row 6 uses 2576 and row 7 uses 2578.
        EXPECT_EQ(d.Pixel(r < 7 ? 2570 + r : 2571 + r, 3, 3), on ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0))
            << "row " << r << " after " << after;
      }
    };
    d.Click(kAllToggleId);  // works 1, 2, 3 and 5 have colour
    marks_follow("*");
    d.Wheel(RowPoint(picker, 0, 30), -120);
    ASSERT_EQ(picker.list().TopRow, 1);
    marks_follow("the wheel");
    d.Scroll(kScrollBarId, ui::SB_TOP);
    marks_follow("the scroll bar");
    d.Click(kNameId);
    marks_follow("the name order");
    d.Click(ui::IDCANCEL);
  });
  // The highlight is shared state, so it goes back to -1, the value for no highlighted entry.
  core::PickerListState.HighlightEntry = -1;
}

// Adds a scripted instrument to the work and colorant tables. `device` is a member, so it exists
// before SetUp and is destroyed after TearDown; both unload calls therefore run while it is still
// there.
class BykPicker : public MasterPickers {
 protected:
  void SetUp() override {
    MasterPickers::SetUp();
    instruments::UnloadBykCommunication();
    ASSERT_TRUE(device.installed());
    core::CurrentInstrumentModel = 33;
    // Edition 8 is one of those that show the instrument commands. The edition test overrides it
    // for each case.
    core::EditionCode = 8;
  }
  void TearDown() override {
    instruments::UnloadBykCommunication();
    MasterPickers::TearDown();
  }
  // Counts over the whole life of the device, so a send that was refused shows up as an unchanged
  // number. The closing quote in the search text keeps longer ids that begin with 39 from
  // matching.
  int JobListCommands() const {
    int n = 0;
    for (const std::string& c : device.Commands()) n += c.find("Command Id=\"39\"") != std::string::npos ? 1 : 0;
    return n;
  }
  instruments::sim::ScriptedBykXml device{BYKCOMMUNICATION_STANDIN};
};

TEST_F(BykPicker, SendsTheMarkedWorkNamesInWorkOrderAndRefusesMoreThanTwenty) {
  // Works 10 to 30 are 21 names, one more than a single send accepts.
  for (int w = 10; w < 31; ++w) Name(core::WorkTable[w].Name, "Work " + std::to_string(w));
  testkit::Prompts prompts;
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  CZQMasterByk picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.list().EntryCount, 100);
    d.LeftClickAt(RowPoint(picker, 5, 20));  // an unnamed work takes no mark
    EXPECT_EQ(core::SendMarks[5], 0);
    d.Click(kNameId);  // the list order does not change the sending order
    // Sorting by name has moved the works, so each one's row is looked up in DisplayOrder before
    // the click. Work 4 is marked before work 1 on purpose: the sent text must still name work 1,
    // "Blue sample", first.
    for (int w : {4, 1}) {
      for (int r = 0; r < 20; ++r)
        if (picker.list().DisplayOrder[r] == w) d.LeftClickAt(RowPoint(picker, r, 20));
    }
    EXPECT_TRUE(d.Screenshot("master_picker_byk.png"));
    prompts.Answer(platform::prompt::IDYES);
    d.Click(kSendToInstrumentId);
    EXPECT_EQ(JobListCommands(), 1);
    const std::string sent = device.Commands().back();
    EXPECT_LT(sent.find("Blue sample"), sent.find("Green sample"));

    // The marks are set directly instead of by clicks. These 21 alone exceed the limit, so the
    // count of job lists has to stay at 1.
    for (int w = 10; w < 31; ++w) core::SendMarks[w] = 1;
    prompts.Answer(platform::prompt::IDYES);
    d.Click(kSendToInstrumentId);
    EXPECT_EQ(JobListCommands(), 1);
    d.Click(ui::IDCANCEL);
  });
  const std::vector<std::string> texts = prompts.Texts();
  // Two prompts for each send: the question answered with yes, then the outcome. The limit is
  // reported after the question, at index 3.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], "Send Work List Completed.");
  EXPECT_EQ(texts[3], "Total Selected Number is more than 20.");
}

// The eight-language edition takes the grey colours without the instrument commands; the
// tablet editions their own colours; any other edition the system's.
// The work-list picker writes names in the Korean face or the Japanese one, never the Chinese.
TEST_F(BykPicker, RowFontHasNoChineseFace) {
  // The using-declaration makes GridFont callable from the test. The font is asked for directly,
  // without opening the dialog.
  struct Probe : CZQMasterByk {
    using CZQMasterByk::GridFont;
  };
  struct Case {
    int script;
    const char* face;
    int charset;
  };
  const Case cases[] = {{0, "MS Gothic", gfx::SHIFTJIS_CHARSET},
                        {1, "Dotumche", gfx::HANGUL_CHARSET},
                        {2, "MS Gothic", gfx::SHIFTJIS_CHARSET}};
  // The character set is global. The checks in the loop are EXPECT, which do not leave the
  // function on failure, so the restoring line at the end is still reached.
  const int saved = core::CurrentCharacterSet;
  for (const Case& c : cases) {
    core::CurrentCharacterSet = c.script;
    const Probe picker;
    const gfx::Font font = picker.GridFont(20.0f);
    EXPECT_EQ(font.face, c.face) << c.script;
    EXPECT_EQ(font.charset, c.charset) << c.script;
    EXPECT_EQ(font.height, 14) << c.script;
  }
  core::CurrentCharacterSet = saved;
}

TEST_F(BykPicker, EditionColoursAndInstrumentCommands) {
  constexpr gfx::Color kGrey = gfx::RGB(105, 105, 105), kBlue = gfx::RGB(233, 239, 244);
  const struct {
    int edition;
    gfx::Color background, button_face;
    bool commands;
  } cases[] = {{5, kGrey, gfx::RGB(240, 240, 240), false},
               {8, kGrey, gfx::RGB(240, 240, 240), true},
               {10, kBlue, gfx::RGB(77, 124, 168), true},
               {0, {}, gfx::RGB(240, 240, 240), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    core::EditionCode = c.edition;
    core::MasterPickerArgs.Kind = core::kMasterPickTarget;
    CZQMasterByk picker;
    testkit::RunModal(picker, [&](testkit::Driver& d) {
      const gfx::Color background = d.Pixel(picker.GetClientRect().right - 2, 4);
      // Edition 0 takes the system colour, which has no fixed value to compare with. The test only
      // requires that it is neither of the two edition colours, and the empty background in its
      // table row is not used.
      if (c.edition == 0)
        EXPECT_TRUE(background != kGrey && background != kBlue);
      else
        EXPECT_EQ(background, c.background);
      EXPECT_EQ(d.Pixel(ui::IDCANCEL, 4, 4), c.button_face);
      EXPECT_EQ(d.Visible(kSendToInstrumentId), c.commands);
      EXPECT_EQ(d.Visible(kDeleteInstrumentMemoryId), c.commands);
      d.Click(ui::IDCANCEL);
    });
  }
}

TEST_F(BykPicker, ShortListsShowEmptyRowsThatPickNothing) {
  // Three readings fill rows 0 to 2 of the 20, so the button at row 3 and the double click on row
  // 5 both hit empty rows, and 42 must remain. Row 2 is the last one that can be picked.
  core::MeasureMemoryList.Count = 3;
  for (int r = 0; r < 3; ++r) {
    std::snprintf(core::MeasureMemoryList.Entries[r].Name, 64, "Reading %d", r + 1);
    for (int g = 0; g < 10; ++g)
      for (int c = 0; c < 3; ++c) core::MeasureMemoryList.Entries[r].Rgb[g][c] = 60 * (r + 1) + 10 * g;
  }
  core::MasterPickerArgs = {core::kMasterPickMeasure, 42, -7};
  CZQMasterByk picker;
  const int result = testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.GetWindowText(), "MEASURE");
    EXPECT_FALSE(d.Visible(kScrollBarId));
    d.Click(kFirstRowButtonId + 3);
    d.DoubleClickAt(RowPoint(picker, 5, 20));
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 42);
    d.DoubleClickAt(RowPoint(picker, 2, 20));
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 2);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, -7) << "a reading has no category to name";
}

TEST_F(MasterPickers, PictureFacedPickerActsOnItsPictureRectangles) {
  EXPECT_EQ(QdPicturePath(3), "C:\\Corvane\\TL_OSD\\VLD_TARGET_G.bmp");
  EXPECT_EQ(QdPicturePath(5), "");
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  CZQMasterQd picker;
  const int result = testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_FALSE(d.Visible(kSeqId));
    EXPECT_TRUE(d.Screenshot("master_picker_qd.png"));
    // No picture is installed here: Return is drawn where it is pressed.
    d.Paint();
    EXPECT_NE(d.Pixel(232, 623), d.Pixel(10, 630));
    // Each press on this rectangle toggles the direction, but the first one keeps the ascending
    // order the list opened with. The second reverses the 200 works, so 199 comes first.
    d.LeftClickAt({150, 60});  // Seq.: ascending, unchanged
    EXPECT_EQ(picker.list().DisplayOrder[0], 0);
    d.LeftClickAt({150, 60});
    EXPECT_EQ(picker.list().DisplayOrder[0], 199);
    // Both clicks at y = 101 hit row 0, and x decides what happens: 300 lies in the list and
    // highlights, 80 lies in the number column and picks.
    d.LeftClickAt({300, 101});  // the list highlights
    EXPECT_EQ(picker.list().HighlightEntry, 199);
    // Back to ascending order, so that row 0 is work 0 again; without this press the pick would be
    // 199.
    d.LeftClickAt({150, 60});
    d.LeftClickAt({80, 101});  // the number column picks row 0
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 0);
}

}  // namespace
}  // namespace gui::pickers
