// The tablet edition's category picker: lists of named slots only, the all-bases list, the
// orders, the painted buttons and squares, OK without a highlight, and work rows that leave
// the current work's history alone.

#include "gui/pickers/category_picker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/work_files.h"
#include "gui/pickers/tests/picker_fixture.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"

namespace gui::pickers {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using testing::FillCurve;
using testing::Hue;
using testing::Name;

class CategoryPicker : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    core::EditionCode = 12;
  }
  void TearDown() override {
    core::EditionCode = 0;
    PickerTest::TearDown();
  }
  static std::vector<int> Order(const ListState& s) {
    return std::vector<int>(s.DisplayOrder, s.DisplayOrder + s.EntryCount);
  }
  static constexpr ui::Point kSeq{150, 110}, kOk{300, 700};
  static ui::Point Row(int r) {
    constexpr int kTop[10] = {116, 171, 228, 284, 341, 396, 452, 510, 564, 619};
    return {300, kTop[r] + 10};
  }
};

TEST_F(CategoryPicker, ListsHoldNamedSlotsOnlyAndAllBasesPickTheirOwnNumbers) {
  for (int n : {3, 7, 50}) Name(core::ColorantName[core::kAbsorption][n], "AB-" + std::to_string(n));
  Name(core::ColorantName[core::kPearl][4], "PE-pearl");
  ListState s;
  OpenCategoryList(s);
  CategorySeqOrder(s, core::kAbsorption);
  EXPECT_EQ(Order(s), (std::vector<int>{3, 7, 50}));
  CategorySeqOrder(s, core::kAbsorption);
  EXPECT_EQ(Order(s), (std::vector<int>{50, 7, 3}));
  EXPECT_EQ(EntryAt(s, 3), -1);
  EXPECT_FALSE(CategoryPick(core::kAbsorption, EntryAt(s, 3)).picked);

  FillAllBaseTable(kCategoryAll);
  OpenCategoryList(s);
  CategorySeqOrder(s, kCategoryAll);
  EXPECT_EQ(Order(s), (std::vector<int>{3, 7, 50, 204}));
  const Pick pearl = CategoryPick(kCategoryAll, 204);
  EXPECT_EQ(pearl.number, 4);
  EXPECT_EQ(pearl.kind, core::kPearl);
  // The Color order does nothing at all in the all-bases list.
  CategoryColorOrder(s, kCategoryAll);
  EXPECT_EQ(s.SortFlags[2], 1);
  EXPECT_EQ(Order(s), (std::vector<int>{3, 7, 50, 204}));
  // A name that fills its 64 characters is copied whole.
  std::memset(core::ColorantName[core::kMetallic][5], 'M', 64);
  FillAllBaseTable(kCategoryAll);
  EXPECT_EQ(CategoryEntryName(kCategoryAll, 105), std::string(64, 'M'));
  FillAllBaseTable(0);
}

TEST_F(CategoryPicker, NameOrderSkipsTheCodePrefixOfColorants) {
  Name(core::ColorantName[core::kMetallic][0], "AAAzinc");
  Name(core::ColorantName[core::kMetallic][1], "ZZZbrass");
  Name(core::ColorantName[core::kMetallic][2], "MMMcopper");
  ListState s;
  OpenCategoryList(s);
  CategorySeqOrder(s, core::kMetallic);
  CategoryNameOrder(s, core::kMetallic, 3);
  EXPECT_EQ(Order(s), (std::vector<int>{1, 2, 0}));
  CategoryNameOrder(s, core::kMetallic, 3);
  EXPECT_EQ(Order(s), (std::vector<int>{0, 2, 1}));
  CategoryNameOrder(s, core::kMetallic, 0);
  EXPECT_EQ(Order(s), (std::vector<int>{0, 2, 1}));  // whole names: AAA, MMM, ZZZ
}

// The list picker's Name keys: past the code in the picture edition, whole names in the tablet
// editions, none elsewhere (the list stays in slot order); the simulation picker's are whole
// names outside the picture edition.
TEST_F(CategoryPicker, NameKeysByEdition) {
  Name(core::ColorantName[core::kMetallic][0], "ZZZb");
  Name(core::ColorantName[core::kMetallic][1], "AAAc");
  Name(core::ColorantName[core::kMetallic][2], "MMMa");
  const struct {
    int edition;
    std::vector<int> list_picker, simulation_picker;
  } cases[] = {
      {12, {2, 0, 1}, {2, 0, 1}}, {8, {1, 2, 0}, {1, 2, 0}}, {10, {1, 2, 0}, {1, 2, 0}}, {0, {0, 1, 2}, {1, 2, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    core::EditionCode = c.edition;
    core::MasterPickerArgs.Kind = core::kMetallic;
    CZQMasterWpx wpx;
    testkit::RunModal(wpx, [&](testkit::Driver& d) {
      d.LeftClickAt({300, 110});  // the Name area
      EXPECT_EQ(Order(wpx.list()), c.list_picker);
      d.Escape();
    });
    CZQMasterKvrs kvrs;
    testkit::RunModal(kvrs, [&](testkit::Driver& d) {
      d.Click(kNameId);
      EXPECT_EQ(Order(kvrs.list()), c.simulation_picker);
      d.Escape();
    });
  }
}

TEST_F(CategoryPicker, PaintedButtonsSortPageHighlightAndSwitchCategories) {
  for (int n = 0; n < 25; ++n) Absorption(n, "ABX" + std::string(1, static_cast<char>('a' + n)), Hue::kRed, 0.3);
  Name(core::ColorantName[core::kPearl][9], "PE-pearl");
  testkit::Prompts prompts;
  core::MasterPickerArgs = {core::kAbsorption, 77, 7};
  CZQMasterWpx picker;
  const int result = testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.GetWindowText(), "ABSORPTION");
    EXPECT_TRUE(d.TimerRunning(1));
    d.FireTimer(1);
    EXPECT_FALSE(d.TimerRunning(1));
    EXPECT_TRUE(d.Screenshot("category_picker.png"));
    for (int top : {10, 20, 24}) {
      d.Scroll(kScrollBarId, ui::SB_PAGEDOWN);
      EXPECT_EQ(picker.list().TopRow, top);
    }
    d.LeftClickAt(kSeq);  // descending slots, back at the top
    EXPECT_EQ(picker.list().DisplayOrder[0], 24);
    EXPECT_EQ(picker.list().TopRow, 0);
    d.LeftClickAt(kOk);  // nothing highlighted
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.LeftClickAt(Row(1));
    EXPECT_EQ(picker.list().HighlightEntry, 23);
    // Another square: a new list, title and no highlight; the same square changes nothing.
    d.LeftClickAt({650, 65});
    EXPECT_EQ(picker.GetWindowText(), "PEARLE");
    EXPECT_EQ(picker.list().EntryCount, 1);
    EXPECT_EQ(picker.list().HighlightEntry, -1);
    d.LeftClickAt({650, 65});
    EXPECT_EQ(picker.list().EntryCount, 1);
    d.LeftClickAt(Row(3));  // a row below the list picks nothing
    d.DoubleClickAt(Row(3));
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 77);
    d.LeftClickAt({100, 150});  // the number box over row 0: highlight, then pick
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"No Item Selected."});
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 9);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, core::kPearl);
}

// An order paints the whole dialog again: the edition's face first, then the list and the
// strip, so whatever lay on the face is gone.
TEST_F(CategoryPicker, AnOrderPaintsTheFaceAgain) {
  for (int n = 0; n < 3; ++n) Absorption(n, "ABX" + std::to_string(n), Hue::kRed, 0.3);
  const gfx::Color face = gfx::RGB(30, 120, 60), mark = gfx::RGB(250, 0, 0);
  gfx::Image picture = gfx::Image::Create(900, 900);
  {
    gfx::Canvas dc(picture);
    dc.FillSolidRect({0, 0, 900, 900}, face);
  }
  const std::filesystem::path file = platform::fs::HostPath("C:\\Corvane\\TL_WPX\\WPX_MASTER_ENG.bmp");
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(picture.Save(file));
  testkit::Prompts prompts;
  core::MasterPickerArgs = {core::kAbsorption, 77, 7};
  CZQMasterWpx picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    d.FireTimer(1);
    ASSERT_EQ(d.Pixel(10, 200), face);
    for (const ui::Point at : {kSeq, ui::Point{300, 110}, ui::Point{500, 110}}) {  // Seq., Name, Color
      {
        ui::ClientDC dc(picker);
        dc.FillSolidRect({5, 195, 15, 205}, mark);
      }
      ASSERT_EQ(d.Pixel(10, 200), mark);
      d.LeftClickAt(at);
      EXPECT_EQ(d.Pixel(10, 200), face) << at.x;
    }
    d.Escape();
  });
}

// The tablet pickers mix an effect colorant with the reference colorant and scale every
// amount by its contents ratio; the touch base-paint list mixes it with the standard black
// and leaves the flop-control amount unscaled.
TEST_F(CategoryPicker, LadderMixturesByTheListsRules) {
  const auto kept = std::make_tuple(core::ClReferenceIndex, core::StdBlackIndex, core::StdMetallicIndex);
  core::ClReferenceIndex = 2, core::StdBlackIndex = 7, core::StdMetallicIndex = 4;
  core::ClLevelConc[2][1] = 10.0, core::ClLevelConc[7][1] = 30.0, core::ClLevelConc[5][1] = 40.0;
  core::FfLevelConc[3][2] = 8.0;
  core::EffectTables[0].LevelConc[4][2] = 6.0;
  double ratios[core::kColorantCategories][core::kColorantSlots];
  std::memcpy(ratios, core::ContentsRatioTable, sizeof ratios);
  std::memset(core::ContentsRatioTable, 0, sizeof ratios);
  core::ContentsRatioTable[core::kFlopControl][3] = 50.0;
  const CategoryRowRules kTouch{.first_geometry = 1, .standard_black = true, .flop_ratio = false};
  const struct {
    const char* what;
    int category, number, step;
    CategoryRowRules rules;
    int absorption_id, effect_slot, effect_id;
    double absorption_amount, effect_amount;
  } cases[] = {
      {"flop, tablet", core::kFlopControl, 3, 5, {}, 2, core::kFlopSlot0, 3, 40.0 * 0.25, 8.0 * 0.5 * 0.5},
      {"flop, touch", core::kFlopControl, 3, 5, kTouch, 7, core::kFlopSlot0, 3, 100.0 * 0.25, 8.0 * 0.5},
      {"absorption, touch", core::kAbsorption, 5, 10, kTouch, 5, core::kMetallicSlot0, 4, 100.0, 0.0},
      {"absorption, step 0", core::kAbsorption, 5, 0, kTouch, 5, core::kMetallicSlot0, 4, 0.0, 6.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const core::GroupedFormula f = CategoryLadderFormula(c.category, c.number, c.step, c.rules);
    EXPECT_EQ(f.Ids[0], c.absorption_id);
    EXPECT_DOUBLE_EQ(f.Amounts[0], c.absorption_amount);
    EXPECT_EQ(f.Ids[c.effect_slot], c.effect_id);
    EXPECT_DOUBLE_EQ(f.Amounts[c.effect_slot], c.effect_amount);
    int used = 0;
    for (int id : f.Ids) used += id != -1;
    EXPECT_EQ(used, 2);
  }
  std::memcpy(core::ContentsRatioTable, ratios, sizeof ratios);
  core::FfLevelConc[3][2] = 0.0;
  core::EffectTables[0].LevelConc[4][2] = 0.0;
  std::tie(core::ClReferenceIndex, core::StdBlackIndex, core::StdMetallicIndex) = kept;
}

TEST_F(CategoryPicker, WorkRowsReadTrialsWithoutTouchingTheCurrentHistory) {
  core::DataFolder = "C:\\Wpx\\Data";
  core::PrimaryDataFolder = core::DataFolder;
  core::BuildDataPaths();
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  Work(6, "Batch", Hue::kBlue, 0.5);
  core::HistoryTable[0].TrialSpectra = core::WorkTable[6].TargetSpectra;
  ASSERT_EQ(core::AccessHistoryData(6, 0, core::kHistoryWrite), 0);
  core::HistoryTable[0].TrialSpectra = {};
  core::HistoryTable[0].TrialKind = 7;  // the current work's step, in memory only
  const CategoryRowColours row = ComputeCategoryRow(core::kMasterPickTarget, 6);
  ASSERT_TRUE(row.has_data);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(row.columns[1][0][c], row.columns[0][0][c]);  // the first batch beside the target
    EXPECT_EQ(row.columns[3][0][c], 0);                     // a step never measured is black
  }
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 7);
  EXPECT_EQ(core::HistoryTable[0].TrialSpectra[0][0], 0.0);
  EXPECT_FALSE(ComputeCategoryRow(core::kMasterPickTarget, 5).has_data);
  core::HistoryTable[0] = core::HistoryRecord{};
}

// The tablet editions paint the dialog and the owner-drawn buttons in their colours; the
// simulation picker also takes the grey dialog and button face in the start-menu edition, where
// the list picker keeps the default background, as every other edition does.
TEST_F(CategoryPicker, OwnerDrawnColoursByEdition) {
  constexpr gfx::Color kGrey = gfx::RGB(105, 105, 105), kBlue = gfx::RGB(233, 239, 244);
  const struct {
    int edition;
    bool tablet_background;  // the list picker's; the simulation picker's also in edition 9
    gfx::Color background, button_face;
  } cases[] = {{8, true, kGrey, gfx::RGB(240, 240, 240)},
               {10, true, kBlue, gfx::RGB(77, 124, 168)},
               {9, false, kGrey, gfx::RGB(240, 240, 240)},
               {0, false, {}, gfx::RGB(240, 240, 240)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    core::EditionCode = c.edition;
    core::MasterPickerArgs.Kind = kCategoryAll;
    CZQMasterKvrs kvrs;
    EXPECT_EQ(core::KvrsBrushPending, 1);  // until the first opening has made the brushes
    testkit::RunModal(kvrs, [&](testkit::Driver& d) {
      EXPECT_EQ(core::KvrsBrushPending, 0);
      const gfx::Rect client = kvrs.GetClientRect();
      const gfx::Color background = d.Pixel(client.right - 4, client.bottom / 2);
      if (c.tablet_background || c.edition == 9)
        EXPECT_EQ(background, c.background);
      else
        EXPECT_TRUE(background != kGrey && background != kBlue);
      EXPECT_EQ(d.Pixel(ui::IDOK, 4, 4), c.button_face);
      d.Click(ui::IDCANCEL);
    });
    CZQMasterWpx wpx;
    testkit::RunModal(wpx, [&](testkit::Driver& d) {
      const gfx::Color background = d.Pixel(wpx.GetClientRect().right - 4, 4);
      if (c.tablet_background)
        EXPECT_EQ(background, c.background);
      else
        EXPECT_TRUE(background != kGrey && background != kBlue);
      // Its buttons are drawn too, though hidden: shown, OK has the face and the text colour.
      ui::Window ok = wpx.GetDlgItem<ui::Window>(ui::IDOK);
      ok.ShowWindow(ui::SW_SHOW);
      EXPECT_EQ(d.Pixel(ui::IDOK, 4, 4), c.button_face);
      if (c.tablet_background) {
        const gfx::Color text = c.edition == 10 ? gfx::RGB(255, 255, 255) : gfx::RGB(0, 0, 0);
        const gfx::Rect r = ok.GetClientRect();
        bool lettered = false;
        for (int y = 5; y < r.bottom - 5; ++y)
          for (int x = 5; x < r.right - 5; ++x) lettered = lettered || d.Pixel(ui::IDOK, x, y) == text;
        EXPECT_TRUE(lettered);
      }
      d.Escape();
    });
  }
}

class KvrsPicker : public CategoryPicker {
 protected:
  void SetUp() override {
    CategoryPicker::SetUp();
    core::EditionCode = 10;
    core::EditionSubVariant = 1;
    Name(core::ColorantName[core::kPearl][2], "Pearl white");
    FillCurve(core::EpLevelSpectraW[2][0], Hue::kGrey, 0.2);
    FillCurve(core::EpStepSpectraW[2][1], Hue::kGrey, 0.5);
    Name(core::ColorantName[core::kAbsorption][0], "Red");
  }
  void TearDown() override {
    core::EditionSubVariant = 0;
    core::MasterEditMode = 0;
    CategoryPicker::TearDown();
  }
  static constexpr ui::Point kPearlSquare{540, 35};
};

TEST_F(KvrsPicker, EditModeOpensMasterInputForTheRowAndStaysOpen) {
  testkit::ModalAnswers answers;
  std::vector<std::pair<int, int>> edited;
  answers.Answer(381, [&] {
    edited.emplace_back(core::MasterPickerArgs.PickedNumber, core::MasterPickerArgs.PickedKind);
    FillCurve(core::EpStepSpectraW[2][1], Hue::kGrey, 0.2);  // measured again, darker
    return ui::IDOK;
  });
  int display[3], darker[3];
  core::Spectrum31 flat;
  flat.fill(0.5);
  core::SpectrumToDisplayRGB(flat.data(), display);
  flat.fill(0.2);
  core::SpectrumToDisplayRGB(flat.data(), darker);
  core::MasterPickerArgs = {kCategoryAll, 55, 5};
  CZQMasterKvrs picker;
  const int result = testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.GetWindowText(), "ALL MATERIAL");
    EXPECT_TRUE(d.Visible(kEditModeId));
    d.LeftClickAt(kPearlSquare);
    EXPECT_EQ(picker.GetWindowText(), "PEARL");
    ASSERT_EQ(picker.list().EntryCount, 1);
    // Edition 10 shows one column of the display block (the second group's block 1).
    const int h = picker.GetDlgItem<ui::Window>(kGridId).GetClientRect().Height();
    EXPECT_EQ(d.Pixel(kGridId, 450, h * 4 / 100), gfx::RGB(display[0], display[1], display[2]));
    EXPECT_TRUE(d.Screenshot("category_picker_kvrs.png"));
    d.Click(kEditModeId);
    EXPECT_EQ(d.Pixel(kEditModeIndicatorId, 2, 5), gfx::RGB(255, 255, 0));
    d.Click(kFirstRowButtonId);  // opens Master Input for pearl 2
    EXPECT_EQ(d.Pixel(kGridId, 450, h * 4 / 100), gfx::RGB(darker[0], darker[1], darker[2]))
        << "the row shows the colorant as measured again";
    d.Click(kFirstRowButtonId + 4);  // below the list: nothing
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Click(kEditModeId);
    EXPECT_EQ(d.Pixel(kEditModeIndicatorId, 2, 5), gfx::RGB(0, 0, 0));
    // A category switch ends edit mode, and the lamp says so at once.
    d.Click(kEditModeId);
    ASSERT_EQ(d.Pixel(kEditModeIndicatorId, 2, 5), gfx::RGB(255, 255, 0));
    d.LeftClickAt({470, 35});  // colour bases
    EXPECT_EQ(core::MasterEditMode, 0);
    EXPECT_EQ(d.Pixel(kEditModeIndicatorId, 2, 5), gfx::RGB(0, 0, 0));
    d.LeftClickAt(kPearlSquare);
    d.Click(kFirstRowButtonId);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{2, core::kPearl}}));
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 2);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, core::kPearl);
}

TEST_F(KvrsPicker, OtherLanguagesGetEnglishTextsButNoRefusalOfAnEmptyOk) {
  testkit::Prompts prompts;
  core::CurrentLanguage = 2;
  core::MasterPickerArgs.Kind = kCategoryAll;
  CZQMasterKvrs picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_EQ(picker.GetWindowText(), "ALL MATERIAL");
    EXPECT_EQ(picker.GetDlgItemText(ui::IDCANCEL), "Cancel");
    d.Click(ui::IDOK);  // nothing highlighted
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Click(ui::IDCANCEL);
  });
  core::CurrentLanguage = 0;
  EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(KvrsPicker, EditModeIsOnlyForTheTabletSubVariant) {
  core::EditionSubVariant = 0;
  core::MasterPickerArgs.Kind = kCategoryAll;
  CZQMasterKvrs picker;
  testkit::RunModal(picker, [&](testkit::Driver& d) {
    EXPECT_FALSE(d.Visible(kEditModeId));
    EXPECT_FALSE(d.Visible(kEditModeIndicatorId));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::pickers
