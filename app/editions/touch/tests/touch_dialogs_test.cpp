// The base-paint master list, screen 1's work cards and the converter dialog, driven headless.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editions/touch/hrw_convert.h"
#include "app/editions/touch/hrw_dialog01.h"
#include "app/editions/touch/hrw_dialog02.h"
#include "app/editions/touch/hrw_master.h"
#include "app/editions/touch/tests/touch_page_host.h"
#include "app/editions/touch/touch_bitmaps.h"
#include "app/editions/touch/touch_calc_hooks.h"
#include "app/editions/touch/touch_rules.h"
#include "core/colour/screen_colours.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "gui/common/tests/click_table.h"
#include "gui/pickers/tests/picker_fixture.h"
#include "platform/testkit/driver.h"
#include "platform/ui/cursor.h"

namespace app::touch {
namespace {

using gui::pickers::testing::FillCurve;
using gui::pickers::testing::Hue;
using testing::CountingAccess;
using testing::kHost;

class TouchDialogsTest : public gui::pickers::testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // A menu window an earlier test opened read no paint data set and left the status at -1,
    // which would stop the work cards from painting.
    core::PaintDataSetStatus = 0;
    RegisterTouchBitmaps();
    for (int n = 0; n < 14; ++n)
      Absorption(n, "A" + std::to_string(100 + n) + " base " + std::to_string(n), n % 2 ? Hue::kRed : Hue::kBlue,
                 0.3 + 0.04 * n);
  }
};

TEST_F(TouchDialogsTest, MasterListPicksScrollsAndSwitches) {
  core::MasterPickerArgs.Kind = 5;  // all bases
  HRW_Master dialog;
  const int result = platform::testkit::RunModal(dialog, [&](platform::testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(core::PickerListState.EntryCount, 14) << "only named colorants are listed";
    d.Screenshot("touch_master.png");
    d.LeftClickAt({500, 110});  // "Color": nothing for all bases
    EXPECT_EQ(core::PickerListState.DisplayOrder[0], 0);
    d.Wheel({300, 300}, -120 * 3);
    EXPECT_EQ(dialog.TopIndex(), 3);
    const int computed = dialog.ComputedRows();
    d.Wheel({300, 300}, 120);
    d.Wheel({300, 300}, -120);
    EXPECT_EQ(dialog.ComputedRows(), computed) << "rows seen before are not computed again";
    d.LeftClickAt({30, 100});  // the pick area of row 0: entry 3
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 3);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, 0);
}

// The hidden row buttons pick their rows as the pick areas do.
TEST_F(TouchDialogsTest, MasterListRowButtonsPickTheirRows) {
  core::MasterPickerArgs.Kind = 0;
  core::MasterPickerArgs.PickedNumber = 77;
  HRW_Master dialog;
  const int result = platform::testkit::RunModal(dialog, [&](platform::testkit::Driver& d) {
    d.Paint();
    // The template's buttons are there to be pressed, never to be seen or take the focus.
    for (int id : {1595, 1596, 1597, 1162, 1171, int{platform::ui::IDOK}, int{platform::ui::IDCANCEL}})
      EXPECT_FALSE(dialog.GetDlgItem(id).IsWindowVisible()) << id;
    d.Wheel({300, 300}, -120);  // entry 1 in row 0
    dialog.PressCommand(1162 + 4);
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 5);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, 0);
}

// Effect rows read the second level's grain and 15 degree sparkle; flop-control rows the change
// from the first step to the fourth; the other rows have no texture text.
TEST(MasterListTest, TextureTextOfARow) {
  core::TextureValues& level2 = core::EffectTables[1].LevelTextureW[4][1];
  core::TextureValues& first = core::FfStepTextureW[6][0];
  core::TextureValues& fourth = core::FfStepTextureW[6][3];
  const core::TextureValues kept[3] = {level2, first, fourth};
  level2 = {};
  level2[0] = 3.25f, level2[9] = 12.5f;
  first = {}, fourth = {};
  first[0] = 2.0f, fourth[0] = 1.5f, first[9] = 4.0f, fourth[9] = 5.25f;
  EXPECT_EQ(MasterTextureText(core::kPearl, 4), "G:12.5    S: 3.2");
  EXPECT_EQ(MasterTextureText(core::kFlopControl, 6), "DG:+1.2   DS:-0.5");
  EXPECT_EQ(MasterTextureText(core::kAbsorption, 4), "");
  EXPECT_EQ(MasterTextureText(core::kPearl, -1), "");
  level2 = kept[0], first = kept[1], fourth = kept[2];
}

TEST_F(TouchDialogsTest, MasterListRowsPastTheEndPickNothing) {
  core::MasterPickerArgs.Kind = 0;
  core::MasterPickerArgs.PickedNumber = 77;
  HRW_Master dialog;
  platform::testkit::RunModal(dialog, [&](platform::testkit::Driver& d) {
    d.Paint();
    d.LeftClickAt({450, 30});  // the square of kind 1: no metallic colorant has a name
    EXPECT_EQ(core::MasterPickerArgs.Kind, 1);
    EXPECT_EQ(core::PickerListState.EntryCount, 0);
    d.LeftClickAt({580, 700});  // the scroll bar of an empty list
    d.LeftClickAt({30, 100});
    EXPECT_TRUE(dialog.IsModalRunning()) << "an empty row picks nothing";
    d.Escape();
  });
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 77) << "Cancel writes no pick";
}

// The names sort past their five-character codes; a work row shows its name's first five
// characters beside the whole name; Enter picks nothing.
TEST_F(TouchDialogsTest, MasterListNamesSortPastTheCodeAndWorkRowsShowTheirCode) {
  ClearTables();
  Absorption(0, "A0001Yellow", Hue::kRed, 0.5);
  Absorption(1, "B0002Blue", Hue::kBlue, 0.5);
  Absorption(2, "C0003Red", Hue::kRed, 0.5);
  core::MasterPickerArgs.Kind = 0;
  core::MasterPickerArgs.PickedNumber = 77;
  HRW_Master dialog;
  const int result = platform::testkit::RunModal(dialog, [&](platform::testkit::Driver& d) {
    d.Paint();
    d.LeftClickAt({300, 110});  // "Name"
    std::vector<int> order(core::PickerListState.DisplayOrder, core::PickerListState.DisplayOrder + 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0})) << "Blue, Red, Yellow";
    d.Enter();
    EXPECT_TRUE(dialog.IsModalRunning()) << "Enter is no pick";
    d.Escape();
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 77);

  Work(0, "WK-12 door", Hue::kBlue, 0.4);
  core::MasterPickerArgs.Kind = 4;
  HRW_Master works;
  platform::testkit::RunModal(works, [&](platform::testkit::Driver& d) {
    d.Paint();
    d.Screenshot("touch_master_works.png");
    bool code_shown = false;
    for (int x = 65; x < 115 && !code_shown; ++x)
      for (int y = 85; y < 113 && !code_shown; ++y) code_shown = d.Pixel(x, y) == platform::gfx::RGB(150, 200, 200);
    EXPECT_TRUE(code_shown) << "the work's first five characters at x 65";
    d.Escape();
  });
}

// Every strip blends geometries 1 to 5 of its block, whatever the instrument's first geometry.
TEST_F(TouchDialogsTest, MasterListStripsShowGeometriesOneToFive) {
  ClearTables();
  Absorption(0, "A0001Red", Hue::kRed, 0.6);
  FillCurve(core::ClLevelSpectraW[0][0], Hue::kRed, 0.6);
  core::ClLevelSpectraW[0][0][0].fill(0.9);  // geometry 0 grey: not part of any strip
  int red[3];
  core::SpectrumToDisplayRGB(core::ClLevelSpectraW[0][0][1].data(), red);
  core::MasterPickerArgs.Kind = 0;
  HRW_Master dialog;
  platform::testkit::RunModal(dialog, [&](platform::testkit::Driver& d) {
    d.Paint();
    for (int y : {70, 88, 100, 120})  // bands of the first strip across row 0
      EXPECT_EQ(d.Pixel(315, y), platform::gfx::RGB(red[0], red[1], red[2])) << y;
    d.Escape();
  });
}

TEST_F(TouchDialogsTest, WorkCardsAreReadOncePerWorkAndNotWhileTheTablesAreBusy) {
  for (int w = 0; w < 20; ++w) Work(w, "WORK " + std::to_string(w + 1), Hue::kRed, 0.3);
  CountingAccess access;
  access.may_act = false;  // a calculation runs: the page reads nothing
  platform::ui::Dialog host(kHost);
  HRWDialog01 page(access, {});
  platform::testkit::RunModal(host, [&](platform::testkit::Driver&) {
    ASSERT_TRUE(page.Create(host));
    page.ShowWindow(platform::ui::SW_SHOW);
    page.PaintWorkCards();
    EXPECT_EQ(page.CardReads(), 0);
    access.may_act = true;
    page.PaintWorkCards();
    EXPECT_EQ(page.CardReads(), 5);
    const int loads = access.loads;
    page.PaintWorkCards();
    EXPECT_EQ(page.CardReads(), 5) << "a repaint reads no card again";
    EXPECT_EQ(access.loads, loads) << "nor reloads the current work";
    platform::testkit::Driver d(page);
    d.LeftClickAt({1215, 60});  // the right arrow: works 2 to 6
    EXPECT_EQ(HRWDialog01::WorkListTop, 1);
    EXPECT_EQ(page.CardReads(), 6);
    for (int i = 0; i < 20; ++i) d.LeftClickAt({1215, 60});
    EXPECT_EQ(HRWDialog01::WorkListTop, 15) << "20 works end at list position 15";
    // While busy no card is chosen or cleared (the whole click table), the list still scrolls
    // and a card's picture still turns; free again the same click chooses the card.
    access.may_act = false;
    const int loads_before = access.loads;
    gui::testing::ExpectRowsGated(page, kWorkCardHits, {kListScroll});
    gui::testing::ExpectRowsGated(
        page, kAppearanceSquares,
        {kAppearance0, kAppearance0 + 1, kAppearance0 + 2, kAppearance0 + 3, kAppearance0 + 4});
    platform::testkit::Prompts prompts;
    for (std::size_t row = 0; row + 1 < kWorkCardHits.size(); ++row)
      d.LeftClickAt(*gui::testing::PointOfRow(kWorkCardHits, row));
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(access.loads, loads_before);
    EXPECT_EQ(prompts.Count(), 0u);
    d.LeftClickAt({360, 60});  // the left arrow
    EXPECT_EQ(HRWDialog01::WorkListTop, 14);
    const int mode = core::AppearanceRenderMode;
    d.DoubleClickAt(*gui::testing::PointOfRow(kAppearanceSquares, 0));
    EXPECT_NE(core::AppearanceRenderMode, mode);
    core::AppearanceRenderMode = mode;
    d.LeftClickAt({1215, 60});
    access.may_act = true;
    d.LeftClickAt({400, 90});
    EXPECT_EQ(core::CurrentWork, 15);
    core::CurrentWork = 0;
    d.Paint();
    d.Screenshot("touch_screen1_cards.png");
    page.DestroyWindow();
    host.EndDialog(0);
  });
  HRWDialog01::WorkListTop = 0;
}

// The list follows the thumb only once the system detects a drag: a press that moves less than
// the drag distance (a trembling finger) leaves the list where it is until the release.
TEST_F(TouchDialogsTest, TheWorkListFollowsTheThumbOnlyAfterADragIsDetected) {
  const std::uint8_t positions_setting = core::SettingsBlock.WorkScreenBytes[1];
  core::SettingsBlock.WorkScreenBytes[1] = 1;  // 96 positions: a step is narrower than the thumb
  for (int w = 0; w < 20; ++w) Work(w, "WORK " + std::to_string(w + 1), Hue::kRed, 0.3);
  CountingAccess access;
  platform::ui::Dialog host(kHost);
  HRWDialog01 page(access, {});
  platform::testkit::RunModal(host, [&](platform::testkit::Driver&) {
    ASSERT_TRUE(page.Create(host));
    page.ShowWindow(platform::ui::SW_SHOW);
    HRWDialog01::WorkListTop = 10;
    const WorkListTrack& track = page.Track();
    const int left = track.ThumbLeft(10);
    // A point on the thumb whose small move lands over another list position.
    constexpr int kTremble = 2;
    int x = left + 1;
    while (x < left + track.thumb_length - 1 && track.PositionAt(x + kTremble) == 10) ++x;
    ASSERT_NE(track.PositionAt(x + kTremble), 10) << "thumb " << track.thumb_length;
    const platform::ui::Point press{x, 60}, trembled{x + kTremble, 60}, dragged{x + 60, 60};
    ASSERT_FALSE(platform::ui::DragDetected(press, trembled));
    ASSERT_TRUE(platform::ui::DragDetected(press, dragged));
    platform::testkit::Driver d(page);
    d.Mouse(platform::ui::WM_LBUTTONDOWN, press, platform::ui::MK_LBUTTON);
    d.Mouse(platform::ui::WM_MOUSEMOVE, trembled, platform::ui::MK_LBUTTON);
    EXPECT_EQ(HRWDialog01::WorkListTop, 10) << "no drag yet";
    d.Mouse(platform::ui::WM_MOUSEMOVE, dragged, platform::ui::MK_LBUTTON);
    EXPECT_EQ(HRWDialog01::WorkListTop, track.PositionAt(dragged.x));
    d.Mouse(platform::ui::WM_MOUSEMOVE, trembled, platform::ui::MK_LBUTTON);
    EXPECT_EQ(HRWDialog01::WorkListTop, track.PositionAt(trembled.x)) << "a detected drag follows every move";
    d.Mouse(platform::ui::WM_LBUTTONUP, trembled, 0);
    // After the release a move of the free pointer drags nothing.
    HRWDialog01::WorkListTop = 10;
    d.Mouse(platform::ui::WM_MOUSEMOVE, dragged, 0);
    EXPECT_EQ(HRWDialog01::WorkListTop, 10);
    page.DestroyWindow();
    host.EndDialog(0);
  });
  HRWDialog01::WorkListTop = 0;
  core::SettingsBlock.WorkScreenBytes[1] = positions_setting;
}

// Screen 2 is created with the paint line's coat-type list on the work's entry, and where the
// work's name is not its job id, with the job id edit out of reach.
TEST_F(TouchDialogsTest, ScreenTwoOpensOnTheWorksCoatTypeWithoutTheJobIdEdit) {
  const std::int16_t line = core::PaintType;
  const int status = core::PaintDataSetStatus, in_title = core::WorkNameInTitle, work = core::CurrentWork;
  core::PaintDataSetStatus = -1;  // no masters to read
  core::WorkNameInTitle = 0;
  core::CurrentWork = 0;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 3;
  w.SolidCoatKind = 1;
  struct Case {
    std::int16_t line;
    int entries, selected;  // a line with one solid lists it once
  };
  for (const Case c : {Case{0, 7, 3}, Case{3, 6, 2}}) {
    core::PaintType = c.line;
    TouchEditionHooks hooks({});
    MainWindowCore core(hooks, TouchSetup());
    CountingAccess access;
    platform::ui::Dialog host(kHost);
    HRWDialog02 page(core, hooks, access, {});
    platform::testkit::RunModal(host, [&](platform::testkit::Driver&) {
      ASSERT_TRUE(page.Create(host));
      const auto combo = page.GetDlgItem<platform::ui::ComboBox>(screen2::kCoatType);
      EXPECT_EQ(combo.GetCount(), c.entries) << c.line;
      EXPECT_EQ(combo.GetCurSel(), c.selected) << c.line;
      const auto job_id = page.GetDlgItem<platform::ui::Window>(screen2::kJobId);
      EXPECT_FALSE(job_id.IsWindowEnabled());
      EXPECT_EQ(job_id.GetStyle() & platform::ui::WS_VISIBLE, 0u);
      page.DestroyWindow();
      host.EndDialog(0);
    });
  }
  w.CoatType = 0;
  w.SolidCoatKind = 0;
  core::PaintType = line;
  core::PaintDataSetStatus = status;
  core::WorkNameInTitle = in_title;
  core::CurrentWork = work;
}

TEST_F(TouchDialogsTest, ConverterAsksBeforeItChoosesAFile) {
  platform::testkit::Prompts prompts;
  HRWConvert dialog;
  platform::testkit::RunModal(dialog, [&](platform::testkit::Driver& d) {
    d.Screenshot("touch_converter.png");
    prompts.Answer(platform::prompt::IDNO);
    d.Click(1009);
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], "Database Convert(Recipe) Program[Yes(Continue)/No(Return)]");
    prompts.Answer(platform::prompt::IDYES);
    prompts.AnswerFile(std::nullopt);  // cancelled: no message
    d.Click(1011);
    EXPECT_EQ(prompts.Texts().size(), 2u);
    d.Escape();
  });
}

}  // namespace
}  // namespace app::touch
