// The colorant-characteristics chart over synthetic primary data: the item table, the
// presets of an opening, the scroll and magnification words, and picking a swatch.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "engine/optics/synthetic_colorants.h"
#include "gui/colourtools/characteristic_detail.h"
#include "gui/colourtools/characteristic_views.h"
#include "gui/colourtools/characteristics_dialog.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"

namespace gui::colourtools {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace charactor;

// The expected indices spell out the layout: 100 colorants per category with 24, 18, 20 and 20
// panels. Metallic 7 at level 2, variant 0 is 2400 + 7 * 18 + 2 * 2 + 0 = 2530, and the last
// flop-control panel is 6200 + 99 * 20 + 9 * 2 + 1 = 8199.
TEST(CharacteristicItems, ThePrimaryLayoutMapsEachPanelToOneIndexAndBack) {
  const struct {
    int category, number, level, variant, index;
  } cases[] = {
      {0, 0, 0, 0, 0},    {0, 0, 1, 1, 3},    {0, 99, 11, 1, 2399}, {1, 0, 0, 0, 2400},
      {1, 7, 2, 0, 2530}, {2, 0, 0, 0, 4200}, {3, 0, 0, 0, 6200},   {3, 99, 9, 1, 8199},
  };
  for (const auto& c : cases) {
    // Both directions are checked on the same row, so a change to only one of the two functions
    // shows up here.
    EXPECT_EQ(PrimaryItemIndex(c.category, c.number, c.level, c.variant), c.index);
    PrimaryItemPlace p;
    ASSERT_TRUE(PrimaryItemPlaceOf(c.index, p));
    EXPECT_EQ((std::vector<int>{p.category, p.number, p.level, p.variant}),
              (std::vector<int>{c.category, c.number, c.level, c.variant}))
        << c.index;
  }
  PrimaryItemPlace p;
  // 8199 is the last valid index; the first one past either end must be refused.
  EXPECT_FALSE(PrimaryItemPlaceOf(8200, p));
  EXPECT_FALSE(PrimaryItemPlaceOf(-1, p));
  // Metallic keeps one extra panel, pearl two: their step series start one apart.
  EXPECT_EQ(PrimaryPanelSpectra(1, 4, 6, 0), &core::EmStepSpectraW[4][0]);
  EXPECT_EQ(PrimaryPanelSpectra(2, 4, 7, 1), &core::EpStepSpectraB[4][0]);
  EXPECT_EQ(PrimaryPanelSpectra(0, 4, 5, 0), &core::ClStepSpectraW[4][0]);
  EXPECT_EQ(PrimaryPanelSpectra(3, 4, 3, 1), &core::FfStepSpectraB[4][0]);
  // Flop-control has ten levels, 0 to 9, so level 10 is the first without spectra and yields a
  // null pointer.
  EXPECT_EQ(PrimaryPanelSpectra(3, 4, 10, 0), nullptr);
}

// The primary data on disk is written once for the whole suite and holds five colorants per
// category. The module state is global, so SetUp puts it back before a test and a test that
// changes further globals restores them itself.
class CharacteristicsTest : public gui::testing::DriveRootTest {
 protected:
  // The first item the chart drew (its hit box is set), -1 when none, and its box's centre.
  static int FirstShownItem() {
    // hit[1] is the box's right edge, which painting leaves at 0 for an item that is not drawn.
    // The item found may be partly covered by a later one, so a click on its centre can select
    // another item.
    for (int i = 0; i < core::CharacteristicTable.count; ++i)
      if (core::CharacteristicTable.items[i].hit[1] != 0) return i;
    return -1;
  }
  static ui::Point CentreOf(int item) {
    const float* r = core::CharacteristicTable.items[item].hit;
    return {static_cast<int>((r[0] + r[1]) / 2), static_cast<int>((r[2] + r[3]) / 2)};
  }
  // Runs before the first SetUp, so the instrument has to be set here too: the synthetic data is
  // written for its five angles.
  static void SetUpTestSuite() {
    engine::synthetic::SetFiveAngleInstrument();
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(5));
  }
  void SetUp() override {
    DriveRootTest::SetUp();
    engine::synthetic::SetFiveAngleInstrument();
    core::CurrentWork = 0;
    core::WorkTable[0].Illuminant = 2;
    core::WorkTable[0].Observer = 1;
    core::SettingsBlock.IlluminantIndexSetting = -1;  // the built-in D65
    // A fresh state means no picked colorant and the first-opening values. Tests that want an
    // earlier pick or another source mode set it after this point.
    core::CharactorState = core::CharactorModuleState{};
    core::MarkedColorant = -1;
    static const char* const kNames[4] = {"Red Oxide", "Alu Fine", "Pearl Blue", "Flop White"};
    // The names cover the same five colorants per category as the synthetic data. Their numbers
    // start at 1, so index 3 of the pearls is "Pearl Blue 4".
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < 5; ++i) std::snprintf(core::ColorantName[c][i], 64, "%s %d", kNames[c], i + 1);
  }
  void TearDown() override {
    // The item table is global and outlives the test that created it, so it is released here and
    // not by the single tests.
    core::CharacteristicTable.Free();
    DriveRootTest::TearDown();
  }
};

TEST_F(CharacteristicsTest, ThePrimaryBuildChartsEveryPanelAndKeepsTheFocusFigures) {
  core::CharacteristicTable.Create(kCharacteristicPrimaryTable);
  // Pearl 3 is the focus colorant. The build fills the whole table and also keeps this colorant's
  // figures apart in CharactorFocusValues, which the loop below compares with the items.
  BuildPrimaryItems(2, 3);
  const auto& items = core::CharacteristicTable.items;
  EXPECT_EQ(core::CharacteristicTable.count, 8200);
  const core::CharacteristicItem& pearl = items[PrimaryItemIndex(2, 3, 2, 0)];
  EXPECT_STREQ(pearl.name, "Pearl Blue 4");
  EXPECT_GT(pearl.main.lab[1][0], 0.0f);
  // Level 2 of the item layout is row 1 of the level textures, hence the [3][1] for pearl 3.
  EXPECT_EQ(pearl.main.sparkle, core::EpLevelTextureW[3][1][core::kTextureSg15]);
  EXPECT_EQ(pearl.main.graininess, core::EpLevelTextureW[3][1][core::kTextureG]);
  // The first index of the focus figures is the variant: row 0 is compared with variant 0 and row
  // 1 with variant 1. The CIELAB figures are narrowed to float first, because the items store
  // floats.
  for (int g = 0; g < 5; ++g) {
    EXPECT_FLOAT_EQ(static_cast<float>(core::CharactorFocusValues.lab[0][g][0]), pearl.main.lab[g][0]);
    EXPECT_FLOAT_EQ(core::CharactorFocusValues.xyz[1][g][1], items[PrimaryItemIndex(2, 3, 2, 1)].main.xyzxy[g][1]);
  }
  const core::CharacteristicItem& absorption = items[PrimaryItemIndex(0, 1, 1, 0)];
  // Absorption colorants carry no texture figures, so both must come out as exactly zero.
  EXPECT_EQ(absorption.main.sparkle, 0.0f);
  EXPECT_EQ(absorption.main.graininess, 0.0f);
  // A slot without primary data is built all the same, as no colour.
  EXPECT_EQ(items[PrimaryItemIndex(1, 50, 2, 0)].main.lab[1][0], 0.0f);
  EXPECT_EQ(items[PrimaryItemIndex(1, 50, 2, 0)].main.xyzxy[1][3], 0.0f);
  // A stride of 97 samples 85 of the 8200 items and, being prime, moves through different levels
  // and variants. The hue must lie in 0 up to but not including 360, also for items without data.
  for (int i = 0; i < 8200; i += 97) {
    EXPECT_GE(items[i].main.lab[1][4], 0.0f) << i;
    EXPECT_LT(items[i].main.lab[1][4], 360.0f) << i;
  }
}

TEST_F(CharacteristicsTest, AnUnreadableHitLeavesItsPlaceEmptyAndTheSetSelectorAsItWas) {
  auto& hits = database::DBHitTable;
  // Three hits of which the middle one lies in another set, 12. Reading it means switching the set
  // selector and back, and this has to hold when the read fails as well.
  hits.count = 3;
  for (int h = 0; h < 3; ++h) {
    hits.entry[h] = h;
    hits.step[h] = 0;
    hits.set_code[h] = static_cast<std::int16_t>(h == 1 ? 12 : 0);
    hits.selected[h] = 0;
  }
  core::DBSetSelector = 2;
  // Collects the message boxes that the failing reads raise, so that the test does not stop at
  // them.
  testkit::Prompts prompts;
  BuildDatabaseItems();
  // The count stays 3: an unreadable hit keeps its place with no colour and a source of -1, so the
  // other items' positions do not shift.
  EXPECT_EQ(core::CharacteristicTable.count, 3);
  for (int h = 0; h < 3; ++h) {
    EXPECT_EQ(core::CharacteristicTable.items[h].main.lab[1][0], 0.0f);
    EXPECT_EQ(core::CharacteristicTable.source[h], -1);
  }
  EXPECT_EQ(core::DBSetSelector, 2);
  // The hit table is shared by the tests, so the count is put back to 0 for those that follow.
  hits.count = 0;
}

TEST_F(CharacteristicsTest, AnOpeningCentresOnThePickedColorantWithItsPresets) {
  // Category 2 and number 3 stand for a pearl picked in an earlier opening. The dialog must switch
  // on only that category and variant 0, choose the IV-SV graph and double the magnification.
  core::CharactorState.pick[0] = 2;
  core::CharactorState.pick[1] = 3;
  core::MarkedColorant = 3;
  CharactorMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const core::CharactorModuleState& st = core::CharactorState;
    EXPECT_EQ((std::vector<int>{st.category_on[0], st.category_on[1], st.category_on[2], st.category_on[3]}),
              (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ((std::vector<int>{st.variant_on[0], st.variant_on[1]}), (std::vector<int>{1, 0}));
    EXPECT_EQ(st.graph_type, 1);
    EXPECT_EQ(d.Text(kGraphType), "IV-SV");
    EXPECT_EQ(st.magnification, 2.0);
    // M = 50: the pearl's SV and IV put its corner of the chart in view.
    const double sv = core::CharactorFocusValues.xyz[0][3][1], iv = core::CharactorFocusValues.xyz[0][1][1];
    // The visible SV range starts at 450 * 50 / 1000 = 22.5 and one SV unit is 3600 / 90 = 40
    // scroll units. An SV of 30 would give (30 - 22.5) * 40 = 300.
    const int x = static_cast<int>((sv - 450.0 * 50 / 1000) * 3600 / 90);
    // The vertical scroll counts down from the upper end, 125 + 250 = 375, at 1500 / 500 = 3 units
    // per IV. An IV of 300 would give 225.
    const int y = static_cast<int>((2500.0 * 50 / 1000 + 0.5 * 500 - iv) * 1500 / 500);
    // At magnification 2 the page is half the range plus one, 1801 of 3600 and 751 of 1500. The
    // scroll position therefore ends at 1798 and 748, and a focus near an edge is held there
    // instead of being centred.
    EXPECT_EQ(st.scroll_x, std::clamp(x, 0, 3599 - 1801));
    EXPECT_EQ(st.scroll_y, std::clamp(y, 0, 1499 - 751));
    EXPECT_EQ(d.Get<ui::ScrollBar>(kXBar).GetScrollPos(), st.scroll_x);
    int drawn = 0;
    for (int i = 0; i < core::CharacteristicTable.count; ++i) {
      if (core::CharacteristicTable.items[i].hit[1] == 0) continue;
      ++drawn;
      PrimaryItemPlace p;
      ASSERT_TRUE(PrimaryItemPlaceOf(i, p));
      // With only pearls and variant 0 switched on, the chart must draw panels of level 2 and
      // nothing else.
      EXPECT_EQ((std::vector<int>{p.category, p.level, p.variant}), (std::vector<int>{2, 2, 0})) << i;
    }
    // Without this the loop would also pass on an empty chart.
    EXPECT_GT(drawn, 0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(CharacteristicsTest, TheMagnificationBarRunsFromOneToElevenAndSetsThePages) {
  CharactorMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const core::CharactorModuleState& st = core::CharactorState;
    // Without a picked colorant the opening shows everything: magnification 1, the categories and
    // both variants on, and no scroll.
    EXPECT_EQ(st.magnification, 1.0);
    EXPECT_EQ((std::vector<int>{st.category_on[0], st.category_on[3], st.variant_on[0], st.variant_on[1]}),
              (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ((std::vector<int>{st.scroll_x, st.scroll_y}), (std::vector<int>{0, 0}));
    // At magnification 1 each page covers its range: the bars are there but greyed.
    EXPECT_TRUE(d.Visible(kXBar));
    // Scroll reports false when a bar is disabled and so takes no command.
    EXPECT_FALSE(d.Scroll(kXBar, ui::SB_LINERIGHT));
    EXPECT_FALSE(d.Scroll(kYBar, ui::SB_LINEDOWN));
    // The bar counts tenths above 1, so position 30 gives 1 + 30 / 10 = 4, and 99 further down
    // gives 10.9.
    d.Scroll(kZoomBar, ui::SB_THUMBPOSITION, 30);
    EXPECT_EQ(st.magnification, 4.0);
    ui::ScrollInfo x, y;
    d.Get<ui::ScrollBar>(kXBar).GetScrollInfo(&x);
    d.Get<ui::ScrollBar>(kYBar).GetScrollInfo(&y);
    // At magnification 4 the pages are 3600 / 4 + 1 = 901 and 1500 / 4 + 1 = 376. The view is
    // centred in what remains: (3600 - 901) / 2 gives 1349 and (1500 - 376) / 2 gives 562.
    EXPECT_EQ((std::vector<int>{static_cast<int>(x.nPage), x.nPos, static_cast<int>(y.nPage), y.nPos}),
              (std::vector<int>{901, 1349, 376, 562}));
    EXPECT_EQ(st.scroll_x_max, 3600 - 901);
    EXPECT_TRUE(d.Scroll(kXBar, ui::SB_RIGHT));
    // The far end of the bar is the range less the page, 2699, which equals scroll_x_max.
    EXPECT_EQ(st.scroll_x, 3600 - 901);
    d.Scroll(kZoomBar, ui::SB_RIGHT);
    EXPECT_DOUBLE_EQ(st.magnification, 11.0);
    d.Scroll(kZoomBar, ui::SB_THUMBPOSITION, 99);
    EXPECT_DOUBLE_EQ(st.magnification, 10.9);
    d.Scroll(kZoomBar, ui::SB_LEFT);
    EXPECT_DOUBLE_EQ(st.magnification, 1.0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(CharacteristicsTest, ASwatchOpensItsPopUpOnceInAFreeSlot) {
  std::vector<int> opened;
  // The dialog owns the pop-ups, so the test keeps only pointers to their index. Writing -1
  // through one imitates a pop-up that was cancelled; the pointer is valid only while the dialog
  // still holds that pop-up.
  std::vector<int*> live;
  struct Popup : DetailPopup {
    int index;
    explicit Popup(int i) : index(i) {}
    int ItemIndex() const override { return index; }
  };
  testkit::Prompts prompts;
  CharactorMrt dlg;
  dlg.set_detail_opener([&](int item, ui::Window) {
    opened.push_back(item);
    auto p = std::make_unique<Popup>(item);
    live.push_back(&p->index);
    return p;
  });
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int shown = FirstShownItem();
    ASSERT_GE(shown, 0);
    const ui::Point at = CentreOf(shown);
    d.LeftClickAt(at);
    ASSERT_EQ(opened.size(), 1u);
    // The item is taken from the opener and not from FirstShownItem, because overlapping patches
    // can put another item on top at that point.
    const int item = opened[0];
    EXPECT_EQ(core::CharactorState.selected_item, item);
    PrimaryItemPlace p;
    ASSERT_TRUE(PrimaryItemPlaceOf(item, p));
    EXPECT_EQ(core::DetailPopupSlots[0].item, item);
    EXPECT_EQ((std::vector<int>{core::DetailPopupSlots[0].category, core::DetailPopupSlots[0].number}),
              (std::vector<int>{p.category, p.number}));
    EXPECT_STREQ(core::DetailPopupSlots[0].name, core::CharacteristicTable.items[item].name);
    // The same item is still open, so no second pop-up may come; the user gets the message
    // instead.
    d.LeftClickAt(at);
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], "The detail dialog has ALREADY been popuped!");
    // Cancelled in the pop-up: its slot is free and the next click opens it there again.
    *live[0] = -1;
    // Slot 0 is now the only free one, since the loop fills the rest. The click can succeed only
    // by taking that slot again.
    core::DetailPopupSlots[0].item = -1;
    for (int s = 1; s < core::kDetailPopupSlots; ++s) core::DetailPopupSlots[s].item = 100 + s;
    d.LeftClickAt(at);
    EXPECT_EQ(opened.size(), 2u);
    *live[1] = -1;
    // The second pop-up was marked as cancelled just before, so the refusal here must come from
    // the full slots and not from the check for an item that is already open.
    d.LeftClickAt(at);  // every slot taken now
    EXPECT_EQ(opened.size(), 2u);
    ASSERT_EQ(prompts.Texts().size(), 2u);
    EXPECT_EQ(prompts.Texts()[1], "Total Pop Up number is more than 20.");

    core::CharactorState.pick[0] = p.category;
    core::CharactorState.pick[1] = p.number;
    // Deselecting asks first: No has to keep the pick and Yes to set it to -1. The answer is
    // queued before the click because the question comes up during the click.
    prompts.Answer(ui::IDNO);
    d.Click(kDeselect);
    EXPECT_EQ(core::CharactorState.pick[0], p.category);
    prompts.Answer(ui::IDYES);
    d.Click(kDeselect);
    EXPECT_EQ(core::CharactorState.pick[0], -1);
    core::CharactorState.pick[1] = p.number;  // as a pop-up's OK would pick
    d.Click(kOutline);
    d.Click(kNameLabel);
    EXPECT_TRUE(d.Screenshot("characteristics_chart.png"));
    d.Click(ui::IDCANCEL);
  });
  // SetUp had set the marker to -1, so another value here can only come from the dialog handing
  // over the pick.
  EXPECT_NE(core::MarkedColorant, -1);  // the pickers take the pick's number
}

// A pop-up slot freed by a cancel is taken by an item whose record cannot be read: the slot
// holds no spectra, not the cancelled item's.
TEST_F(CharacteristicsTest, AnUnreadableItemsPopUpShowsNoEarlierSpectra) {
  CharactorMrt dlg;
  // No pop-up is created, but the click still fills the slot before it opens one, and the slot is
  // all this test looks at.
  dlg.set_detail_opener([&](int, ui::Window) { return std::unique_ptr<DetailPopup>(); });
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int shown = FirstShownItem();
    ASSERT_GE(shown, 0);
    const ui::Point at = CentreOf(shown);
    // Values left by an earlier item. They are not zero, so the checks at the end can tell a
    // cleared slot from an untouched one.
    core::DetailPopupSlots[0].spectra_a[1].fill(0.7);
    core::DetailPopupSlots[0].spectra_b[2].fill(0.4);
    core::CharactorState.source_mode = 2;  // measured data, and the item names no record
    const auto& items = core::CharacteristicTable;
    // The sources are saved, set to -1 for the click and put back right after it. Clearing the
    // whole table and not one entry makes the result independent of which patch lies on top.
    std::vector<int> kept(std::begin(items.source), std::begin(items.source) + items.count);
    std::fill_n(std::begin(core::CharacteristicTable.source), items.count, -1);
    d.LeftClickAt(at);
    std::copy(kept.begin(), kept.end(), std::begin(core::CharacteristicTable.source));
    core::CharactorState.source_mode = 0;
    // Shows that the click really took the slot; the zero spectra below would prove little without
    // it.
    EXPECT_GE(core::DetailPopupSlots[0].item, 0);
    EXPECT_EQ(core::DetailPopupSlots[0].spectra_a[1][10], 0.0);
    EXPECT_EQ(core::DetailPopupSlots[0].spectra_b[2][10], 0.0);
    d.Click(ui::IDCANCEL);
  });
}

// A source mode without readings names the slot after the item but leaves its colour, its
// figures and its colorant as they were.
TEST_F(CharacteristicsTest, AnUnknownSourceLeavesTheSlotsColourAndFigures) {
  CharactorMrt dlg;
  dlg.set_detail_opener([&](int, ui::Window) { return std::unique_ptr<DetailPopup>(); });
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int shown = FirstShownItem();
    ASSERT_GE(shown, 0);
    core::DetailPopupSlot& slot = core::DetailPopupSlots[0];
    // Marker values, unlike a fresh slot's, in the fields that this source mode must leave alone.
    slot.spectra_a[1].fill(0.7);
    slot.category = 3;
    slot.number = 42;
    slot.lightness_highlight = 12.5f;
    slot.sg = 3.25f;
    core::CharactorState.source_mode = 3;
    d.LeftClickAt(CentreOf(shown));
    core::CharactorState.source_mode = 0;
    // With overlapping patches the item under the point may differ from shown, so the slot is
    // compared with the one the click selected.
    const int item = core::CharactorState.selected_item;  // the patch on top at that point
    ASSERT_GE(item, 0);
    EXPECT_EQ(slot.item, item);
    // The item number and its name are the two things that do change in the slot; the checks after
    // this cover what must stay.
    EXPECT_STREQ(slot.name, core::CharacteristicTable.items[item].name);
    EXPECT_EQ(slot.spectra_a[1][10], 0.7);
    EXPECT_EQ((std::vector<int>{slot.category, slot.number}), (std::vector<int>{3, 42}));
    EXPECT_EQ(slot.lightness_highlight, 12.5f);
    EXPECT_EQ(slot.sg, 3.25f);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(CharacteristicsTest, ReadingDatabaseItemsLeavesTheSelectedSetAsItWas) {
  CharactorMrt dlg;
  dlg.set_detail_opener([&](int, ui::Window) { return std::unique_ptr<DetailPopup>(); });
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int shown = FirstShownItem();
    ASSERT_GE(shown, 0);
    const ui::Point at = CentreOf(shown);
    // The clicked item stands for hit 0, found in set 12 while the user works in set 2.
    auto& hits = database::DBHitTable;
    hits.count = 1;
    // The hit's set, 12, differs from the user's set, 2. With equal numbers a forgotten restore
    // would go unnoticed.
    hits.entry[0] = 0, hits.step[0] = 0, hits.set_code[0] = 12;
    // Saved because the click needs source 0, the hit's index, in its place. It is written back
    // before the dialog closes.
    const int kept = core::CharacteristicTable.source[shown];
    core::CharacteristicTable.source[shown] = 0;
    core::DBSetSelector = 2;
    core::CharactorState.source_mode = 1;
    testkit::Prompts prompts;  // the missing database answers with its own message
    d.LeftClickAt(at);
    EXPECT_EQ(core::DBSetSelector, 2) << "the pop-up's read";
    // The compare list reads the same hit again for its column.
    auto& st = core::CharactorState;
    // One compare entry is written by hand. It refers to slot 0, whose number is set below to the
    // item, so the list has to read the same hit again.
    st.compare_count = 1;
    st.compare_category[0] = 0, st.compare_number[0] = shown, st.compare_slot[0] = 0;
    core::DetailPopupSlots[0].number = static_cast<std::int16_t>(shown);
    d.Click(kCompare);
    EXPECT_EQ(core::DBSetSelector, 2) << "the compare list's read";
    // The compare entry, the source mode, the item's source and the hit count are restored while
    // the dialog is still open, so that closing it works on the primary data again.
    st.compare_count = 0;
    st.compare_category[0] = st.compare_number[0] = st.compare_slot[0] = -1;
    core::CharactorState.source_mode = 0;
    core::CharacteristicTable.source[shown] = kept;
    hits.count = 0;
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(CharacteristicsTest, DatabaseItemsHaveNoCategoryButtonsAndTheGraphTypeStays) {
  // With no hits the chart is empty, and only the state of the buttons is looked at.
  database::DBHitTable.count = 0;
  core::CharactorState.source_mode = 1;
  CharactorMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Category and variant belong to the primary layout and mean nothing for database hits. Hue
    // can be judged from the colour alone, so its buttons stay usable.
    for (int id : kCategoryButtons) EXPECT_FALSE(d.Enabled(id));
    for (int id : kVariantButtons) EXPECT_FALSE(d.Enabled(id));
    EXPECT_TRUE(d.Enabled(kHueButtons[0]));
    d.Choose(kGraphType, 2);
    EXPECT_EQ(core::CharactorState.graph_type, 2);
    d.Choose(kLadderAxis, 1);  // only the ladder takes its axis
    EXPECT_EQ(core::CharactorState.ladder_axis, 0);
    // The refused choice must also disappear from the combo box, or the display and the state
    // would differ.
    EXPECT_EQ(d.Get<ui::ComboBox>(kLadderAxis).GetCurSel(), 0);
    d.Click(ui::IDCANCEL);
  });
  core::CharactorState.source_mode = 0;
}

TEST(CharacteristicLadder, ScaleFilterAndValues) {
  const struct {
    int axis;
    double m;
    int scroll;
    double low, span;
  } scales[] = {
      {0, 1, 0, 0, 360}, {1, 1, 0, 0, 130}, {2, 1, 0, 0, 160}, {0, 2, 0, 180, 180}, {0, 4, 562, 135.12, 90},
  };
  for (const auto& c : scales) {
    // The scroll counts from the top of the scale. For hue at magnification 4 the span is 360 / 4
    // = 90, and a scroll of 562 out of 1500 lowers the bottom to 360 - 90 - 562 * 360 / 1500 =
    // 135.12.
    const LadderScale s = CharacteristicLadderScale(c.axis, c.m, c.scroll, 1500);
    EXPECT_NEAR(s.low, c.low, 1e-3) << c.axis << " " << c.m;
    EXPECT_NEAR(s.span, c.span, 1e-4);
  }
  // Only the second geometry is filled, as that is the one the ladder reads: lightness at index 0,
  // chroma at 3 and hue at 4.
  auto item = [](float L, float C, float h) {
    core::CharacteristicItem it;
    it.main.lab[1][0] = L;
    it.main.lab[1][3] = C;
    it.main.lab[1][4] = h;
    return it;
  };
  const int none[6] = {0, 0, 0, 0, 0, 0}, red_only[6] = {1, 0, 0, 0, 0, 0}, yellow_only[6] = {0, 1, 0, 0, 0, 0};
  // Below its achromatic chroma a colorant shows whatever the hue toggles say: pearl's is 10.
  EXPECT_TRUE(LadderShows(2, item(50, 7, 100), none));
  // The same chroma of 7 is not achromatic for an absorption colorant, so its hue toggle decides
  // and with none switched on it stays hidden.
  EXPECT_FALSE(LadderShows(0, item(50, 7, 100), none));
  EXPECT_TRUE(LadderShows(0, item(50, 20, 100), yellow_only));
  EXPECT_FALSE(LadderShows(0, item(50, 20, 100), red_only));
  // Red reaches across 0 degrees, so 345 belongs to it as well as the small angles.
  EXPECT_TRUE(LadderShows(0, item(50, 20, 345), red_only));
  // Hue is brought back into one turn: 365 becomes 5. Axes 1 and 2 return chroma and lightness as
  // they are.
  EXPECT_DOUBLE_EQ(LadderValue(0, item(50, 20, 365)), 5.0);
  EXPECT_FLOAT_EQ(static_cast<float>(LadderValue(1, item(50, 20, 365))), 20.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(LadderValue(2, item(50, 20, 365))), 50.0f);
}

TEST_F(CharacteristicsTest, TheLadderDrawsARungPerShownColorantAndOnlyThoseCanBeClicked) {
  std::vector<int> opened;
  CharactorMrt dlg;
  dlg.set_detail_opener([&](int item, ui::Window) {
    opened.push_back(item);
    return std::unique_ptr<DetailPopup>();
  });
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(kLadderAxis, 2);  // the 2-D chart keeps the axis
    EXPECT_EQ(core::CharactorState.ladder_axis, 0);
    d.Click(kLadder);
    EXPECT_EQ(core::CharactorState.view_mode, 1);
    // Switching to the ladder starts again at magnification 1 and paints at once, which leaves no
    // redraw pending.
    EXPECT_EQ(core::CharactorState.magnification, 1.0);
    EXPECT_EQ(core::CharactorState.background_dirty, 0);
    // A rung is a run of items, and its left end is the first panel of the colorant: the
    // category's first index plus n times its panels.
    auto left = [](int c, int n) -> core::CharacteristicItem& {
      return core::CharacteristicTable.items[kLadderCategories[c].first + kLadderCategories[c].per_colorant * n];
    };
    for (int c = 0; c < 4; ++c) {
      // The data holds five colorants per category, so numbers 0 to 4 have a rung and number 50
      // has none.
      for (int n = 0; n < 5; ++n) EXPECT_GT(left(c, n).hit[1], 0.0f) << c << " " << n;
      EXPECT_EQ(left(c, 50).hit[1], 0.0f) << c;  // no primary data: no rung
    }
    // Brightness: a rung's left end lies at the height of its L*, on the bottom-up scale.
    d.Choose(kLadderAxis, 2);
    const core::CharacteristicItem& a = left(0, 2);
    const ui::Rect chart = d.Get<ui::Static>(kChart).GetClientRect();
    // The picture is 1700 units high with the scale from 100 to 1600, and L* runs to 160. An L* of
    // 80 gives 100 + 750 = 850, the middle of the chart.
    const double y = 100 + std::trunc(a.main.lab[1][0] * 1500 / 160);
    // Box edges are whole pixels, so the centre may be off by up to one pixel.
    EXPECT_NEAR((a.hit[2] + a.hit[3]) / 2, chart.Height() - y * chart.Height() / 1700.0, 1.0);
    EXPECT_TRUE(d.Screenshot("characteristics_ladder.png"));
    // Absorption switched off: its rungs go, and clicks there find nothing.
    const ui::Point at{static_cast<int>((a.hit[0] + a.hit[1]) / 2), static_cast<int>((a.hit[2] + a.hit[3]) / 2)};
    // The point was worked out while the rung was visible. a is a reference into the table, so its
    // box is cleared by the repaint after the category is switched off.
    d.LeftClickAt(at);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kLadderCategories[0].first + kLadderCategories[0].per_colorant * 2);
    d.Click(kCategoryButtons[0]);
    EXPECT_EQ(left(0, 2).hit[1], 0.0f);
    EXPECT_GT(left(1, 2).hit[1], 0.0f);
    // The slot is freed so that the next click cannot fail because the item is already taken; only
    // the missing rung can stop it.
    core::DetailPopupSlots[0].item = -1;
    d.LeftClickAt(at);
    EXPECT_EQ(opened.size(), 1u);
    d.Click(kTwoDimension);
    d.Choose(kGraphType, 3);  // the ladder kept the graph type; the 2-D chart takes it
    // A choice made after returning to the chart takes effect, unlike the ladder axis chosen there
    // at the start.
    EXPECT_EQ(core::CharactorState.graph_type, 3);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(CharacteristicsTest, PopUpsPickSelectUpToFiveAndFreeTheirSlotOnCancel) {
  // An IV and SV of zero must yield 0, since a ratio of the two has no value there.
  EXPECT_EQ(CharacteristicFlopFactor(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(CharacteristicFlopFactor(60, 20), 1.0f);
  testkit::Prompts prompts;
  // The slots are global and keep entries from earlier tests, so they are emptied before six of
  // them are filled by hand.
  for (core::DetailPopupSlot& s : core::DetailPopupSlots) s = core::DetailPopupSlot{};
  std::vector<std::unique_ptr<DetailInfoMrt>> popups;
  for (int k = 0; k < 6; ++k) {
    core::DetailPopupSlot& s = core::DetailPopupSlots[k];
    s.item = 100 + k;
    s.category = 2;
    s.number = k;
    std::snprintf(s.name, sizeof s.name, "Pearl %d", k);
    // Different IV and SV give the pop-up a flop factor to show. The slot is complete before the
    // pop-up is built, because the pop-up finds its slot by the item number.
    s.iv = 60;
    s.sv = 20;
    popups.push_back(std::make_unique<DetailInfoMrt>(100 + k, ui::Window{}));
  }
  EXPECT_TRUE(testkit::Screenshot(*popups[0], "characteristics_popup.png"));
  // Five selections fill the list in the order they are made, so entry k must name number k and
  // slot k. The pop-ups are hidden, not closed.
  for (int k = 0; k < 5; ++k) popups[k]->OnSelect();
  EXPECT_EQ(core::CharactorState.compare_count, 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(core::CharactorState.compare_number[k], k);
    EXPECT_EQ(core::CharactorState.compare_slot[k], k);
    EXPECT_FALSE(popups[k]->IsWindowVisible());
    EXPECT_EQ(popups[k]->ItemIndex(), 100 + k);  // still counted as open for its colour
  }
  // The sixth selection is refused with a message and the pop-up stays on screen, while the five
  // chosen ones remain hidden.
  popups[5]->OnSelect();
  ASSERT_EQ(prompts.Texts().size(), 1u);
  EXPECT_EQ(prompts.Texts()[0], "Select Item is up to 5.");
  EXPECT_TRUE(popups[5]->IsWindowVisible());
  // OK picks the pop-up's own colour; its slot stays taken under its colour.
  popups[5]->OnOK();
  EXPECT_EQ((std::vector<int>{core::CharactorState.pick[0], core::CharactorState.pick[1]}), (std::vector<int>{2, 5}));
  EXPECT_EQ(core::DetailPopupSlots[5].item, 105);
  // Cancel releases two things together: the slot's item and the pop-up's own index. The index is
  // what keeps the later destructor from touching a slot that has a new owner.
  popups[4]->OnCancel();
  EXPECT_EQ(core::DetailPopupSlots[4].item, -1);
  EXPECT_EQ(popups[4]->ItemIndex(), -1);
  // A released pop-up, deleted later, frees nothing of another's.
  core::DetailPopupSlots[4].item = 200;
  popups[4].reset();
  EXPECT_EQ(core::DetailPopupSlots[4].item, 200);
  // Destroying a pop-up that was not cancelled frees its slot, which slot 0 shows here.
  popups.clear();
  EXPECT_EQ(core::DetailPopupSlots[0].item, -1);
  // A pop-up whose colour holds no slot works on none: no pick, no compare entry.
  core::CharactorState.pick[0] = core::CharactorState.pick[1] = -1;
  core::CharactorState.compare_count = 0;
  // No slot holds item 999. Both handlers must then leave the state alone and not fall back on
  // some other slot.
  DetailInfoMrt stray(999, ui::Window{});
  stray.OnSelect();
  stray.OnOK();
  EXPECT_EQ(core::CharactorState.compare_count, 0);
  EXPECT_EQ(core::CharactorState.pick[0], -1);
}

TEST_F(CharacteristicsTest, TheCompareListShowsTheChosenColoursAndItsButtonsPick) {
  // The colorant's reference texts, record 1 of the pearl file.
  std::vector<std::uint8_t> file(2 * core::kPrimaryReferenceSize, 0);
  // The record holds texts in fields of 256 bytes, and the file starts with an empty record 0.
  // Field f of record 1 therefore begins at kPrimaryReferenceSize + 256 * f.
  const char* texts[3] = {"Pearl Blue", "Maker A", "Group X"};
  for (int f = 0; f < 3; ++f)
    std::snprintf(reinterpret_cast<char*>(&file[core::kPrimaryReferenceSize + 256 * f]), 256, "%s", texts[f]);
  core::DataFolder = "C:\\Corvane\\RiVodi";
  // Both folders have to be set before BuildDataPaths, because the path read from the table below
  // is made from them.
  core::PrimaryDataFolder = core::DataFolder;
  core::BuildDataPaths();
  const std::string path = core::DataPathTable.eprefPath;
  platform::fs::CreateFolder(path.substr(0, path.rfind('\\')));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(path, file)) << path;
  // On a chart of 1620 by 1050 column 0's button is centred at 700 * 1620 / 2600 = 436 and y = 30.
  // The points test it 50 pixels to the left, in the gap to its right at 490, and just below it at
  // 41; 1480 falls on column 4.
  EXPECT_EQ(CompareButtonAt({1620, 1050}, 386, 20), 0);
  EXPECT_EQ(CompareButtonAt({1620, 1050}, 1480, 40), 4);
  EXPECT_EQ(CompareButtonAt({1620, 1050}, 490, 30), -1);
  EXPECT_EQ(CompareButtonAt({1620, 1050}, 400, 41), -1);
  testkit::Prompts prompts;
  CharactorMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Slot 3 is used for compare entry 1 on purpose: column and slot numbers differ, so mixing
    // them up would show.
    core::DetailPopupSlot& s = core::DetailPopupSlots[3];
    s.item = PrimaryItemIndex(2, 1, 2, 0);
    s.category = 2;
    s.number = 1;
    s.spectra_a = *PrimaryPanelSpectra(2, 1, 1, 0);
    s.spectra_b = *PrimaryPanelSpectra(2, 1, 1, 1);
    core::CharactorState.compare_count = 2;
    core::CharactorState.compare_category[1] = 2;
    core::CharactorState.compare_number[1] = 1;
    core::CharactorState.compare_slot[1] = 3;
    d.Click(kCompare);
    EXPECT_EQ(core::CharactorState.view_mode, 2);
    // The reference texts written above are found, so opening the list brings up no message.
    EXPECT_TRUE(prompts.Texts().empty());
    const ui::Rect chart = d.Get<ui::Static>(kChart).GetClientRect();
    const int w = chart.Width(), h = chart.Height();
    // The list is laid out in 2600 by 2100 units with its origin at 100 from the left and 2000
    // down. Column 1 is centred at 600 + 400, and the button at 1940 lies near the top because y
    // runs upwards.
    const ui::Point button{w * 100 / 2600 + (600 + 400) * w / 2600, h * 2000 / 2100 - 1940 * h / 2100};
    EXPECT_EQ(d.Pixel(kChart, button.x, button.y), platform::gfx::RGB(100, 150, 100));
    d.LeftClickAt(button);
    EXPECT_EQ((std::vector<int>{core::CharactorState.pick[0], core::CharactorState.pick[1]}), (std::vector<int>{2, 1}));
    // The button changes colour with the pick, so this also proves that the chart was repainted
    // after the click.
    EXPECT_EQ(d.Pixel(kChart, button.x, button.y), platform::gfx::RGB(100, 250, 250));
    // An empty column picks nothing.
    d.LeftClickAt({button.x + 400 * w / 2600, button.y});
    // The click does more than miss: it drops the pick made just before.
    EXPECT_EQ(core::CharactorState.pick[0], -1);
    EXPECT_TRUE(d.Screenshot("characteristics_compare.png"));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(CharacteristicsTest, TheChartFiltersByLevelHueAndChromaAndPlacesOnItsScale) {
  core::CharactorModuleState& st = core::CharactorState;
  st.source_mode = 0;
  std::fill(std::begin(st.category_on), std::end(st.category_on), 1);
  std::fill(std::begin(st.variant_on), std::end(st.variant_on), 1);
  auto item = [](float L, float C, float h) {
    core::CharacteristicItem it;
    // All ten geometries get the same values, so the checks do not depend on which of them a
    // filter or a graph reads.
    for (int g = 0; g < 10; ++g) {
      it.main.lab[g][0] = L;
      it.main.lab[g][3] = C;
      it.main.lab[g][4] = h;
    }
    return it;
  };
  const int absorption1 = PrimaryItemIndex(0, 3, 1, 1), absorption2 = PrimaryItemIndex(0, 3, 2, 1);
  const int metallic1 = PrimaryItemIndex(1, 3, 1, 0), metallic2 = PrimaryItemIndex(1, 3, 2, 0);
  const core::CharacteristicItem red = item(40, 30, 10);
  std::fill(std::begin(st.hue_on), std::end(st.hue_on), 1);
  // The chart shows one level per category: level 1 for absorption and level 2 for metallic. The
  // other level of each must stay hidden although its category and variant are on.
  EXPECT_TRUE(CharacteristicChartShows(absorption1, red));
  EXPECT_FALSE(CharacteristicChartShows(absorption2, red));
  EXPECT_FALSE(CharacteristicChartShows(metallic1, red));
  EXPECT_TRUE(CharacteristicChartShows(metallic2, red));
  EXPECT_FALSE(CharacteristicChartShows(absorption1, item(0, 30, 10)));  // no colour
  // absorption1 is a variant 1 panel, so switching off that variant alone hides it.
  st.variant_on[1] = 0;
  EXPECT_FALSE(CharacteristicChartShows(absorption1, red));
  st.source_mode = 1;  // database hits know no levels or variants
  EXPECT_TRUE(CharacteristicChartShows(absorption2, red));

  // Neighbouring hue ranges overlap: 340 shows under red and under purple, while 350 is red only.
  // Chroma 15 is the border to neutral: 14.9 answers only to the N toggle, and 15 no longer does.
  const struct {
    float C, h;
    int hue_on;  // the one toggle that is on: 0 R .. 4 P, 5 N
    bool shown;
  } hues[] = {
      {30, 75, 0, false}, {30, 75, 1, true},   {30, 340, 0, true},    {30, 340, 4, true},   {30, 350, 4, false},
      {30, 220, 2, true}, {30, 240, 2, false}, {14.9f, 10, 0, false}, {14.9f, 10, 5, true}, {15, 10, 5, false},
  };
  for (const auto& c : hues) {
    // One toggle is on at a time. The source mode is still 1 here, so level and variant have no
    // say in the result.
    std::fill(std::begin(st.hue_on), std::end(st.hue_on), 0);
    st.hue_on[c.hue_on] = 1;
    EXPECT_EQ(CharacteristicChartShows(absorption2, item(50, c.C, c.h)), c.shown)
        << c.C << " " << c.h << " " << c.hue_on;
  }

  // Brightness-Hue at magnification 2 from the top: hue 0 to 180 across, brightness 75 to 150 up.
  st.graph_type = 0;
  // The scroll of 0 belongs to the upper half of the brightness scale, as the vertical bar counts
  // from the top.
  st.magnification = 2;
  st.scroll_x = st.scroll_y = 0;
  st.range_x = 3600;
  st.range_y = 1500;
  int x = 0, y = 0;
  // Two opposite corners fix the scale: brightness 75 and hue 0 give (0, 0), brightness 150 and
  // hue 180 give (3600, 1500). Values exactly on the edges still count as inside.
  ASSERT_TRUE(CharacteristicChartPosition(item(75, 30, 0), x, y));
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({0, 0}));
  ASSERT_TRUE(CharacteristicChartPosition(item(150, 30, 180), x, y));
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({3600, 1500}));
  EXPECT_FALSE(CharacteristicChartPosition(item(70, 30, 90), x, y));    // below the bottom edge
  EXPECT_FALSE(CharacteristicChartPosition(item(100, 30, 190), x, y));  // right of the last column
  // A flop factor of IV + SV = 0 places nowhere in the flop graphs.
  core::CharacteristicItem dark = item(10, 0, 0);
  // Types 2 and 5 are the graphs with a flop axis. The item has a lightness but its IV and SV are
  // zero, so it must be left out and not placed at some default position.
  for (int type : {2, 5}) {
    st.graph_type = type;
    st.magnification = 1;
    EXPECT_FALSE(CharacteristicChartPosition(dark, x, y)) << type;
  }
}

}  // namespace
}  // namespace gui::colourtools
