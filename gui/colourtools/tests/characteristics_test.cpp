// The colorant-characteristics chart over synthetic primary data: the item table, the
// presets of an opening, the scroll and magnification words, and picking a swatch.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "engine/optics/synthetic_colorants.h"
#include "gui/colourtools/characteristics_dialog.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::colourtools {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace charactor;

TEST(CharacteristicItems, ThePrimaryLayoutMapsEachPanelToOneIndexAndBack) {
  const struct {
    int category, number, level, variant, index;
  } cases[] = {
      {0, 0, 0, 0, 0},    {0, 0, 1, 1, 3},    {0, 99, 11, 1, 2399}, {1, 0, 0, 0, 2400},
      {1, 7, 2, 0, 2530}, {2, 0, 0, 0, 4200}, {3, 0, 0, 0, 6200},   {3, 99, 9, 1, 8199},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrimaryItemIndex(c.category, c.number, c.level, c.variant), c.index);
    PrimaryItemPlace p;
    ASSERT_TRUE(PrimaryItemPlaceOf(c.index, p));
    EXPECT_EQ((std::vector<int>{p.category, p.number, p.level, p.variant}),
              (std::vector<int>{c.category, c.number, c.level, c.variant}))
        << c.index;
  }
  PrimaryItemPlace p;
  EXPECT_FALSE(PrimaryItemPlaceOf(8200, p));
  EXPECT_FALSE(PrimaryItemPlaceOf(-1, p));
  // Metallic keeps one extra panel, pearl two: their step series start one apart.
  EXPECT_EQ(PrimaryPanelSpectra(1, 4, 6, 0), &core::EmStepSpectraW[4][0]);
  EXPECT_EQ(PrimaryPanelSpectra(2, 4, 7, 1), &core::EpStepSpectraB[4][0]);
  EXPECT_EQ(PrimaryPanelSpectra(0, 4, 5, 0), &core::ClStepSpectraW[4][0]);
  EXPECT_EQ(PrimaryPanelSpectra(3, 4, 3, 1), &core::FfStepSpectraB[4][0]);
  EXPECT_EQ(PrimaryPanelSpectra(3, 4, 10, 0), nullptr);
}

class CharacteristicsTest : public gui::testing::DriveRootTest {
 protected:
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
    CharactorState = CharactorModuleState{};
    core::MarkedColorant = -1;
    static const char* const kNames[4] = {"Red Oxide", "Alu Fine", "Pearl Blue", "Flop White"};
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < 5; ++i) std::snprintf(core::ColorantName[c][i], 64, "%s %d", kNames[c], i + 1);
  }
  void TearDown() override {
    CharacteristicTable.Free();
    DriveRootTest::TearDown();
  }
};

TEST_F(CharacteristicsTest, ThePrimaryBuildChartsEveryPanelAndKeepsTheFocusFigures) {
  CharacteristicTable.Create(kCharacteristicPrimaryTable);
  BuildPrimaryItems(2, 3);
  const auto& items = CharacteristicTable.items;
  EXPECT_EQ(CharacteristicTable.count, 8200);
  const CharacteristicItem& pearl = items[PrimaryItemIndex(2, 3, 2, 0)];
  EXPECT_STREQ(pearl.name, "Pearl Blue 4");
  EXPECT_GT(pearl.main.lab[1][0], 0.0f);
  EXPECT_EQ(pearl.main.sparkle, core::EpLevelTextureW[3][1][core::kTextureSg15]);
  EXPECT_EQ(pearl.main.graininess, core::EpLevelTextureW[3][1][core::kTextureG]);
  for (int g = 0; g < 5; ++g) {
    EXPECT_FLOAT_EQ(static_cast<float>(CharactorFocusValues.lab[0][g][0]), pearl.main.lab[g][0]);
    EXPECT_FLOAT_EQ(CharactorFocusValues.xyz[1][g][1], items[PrimaryItemIndex(2, 3, 2, 1)].main.xyzxy[g][1]);
  }
  const CharacteristicItem& absorption = items[PrimaryItemIndex(0, 1, 1, 0)];
  EXPECT_EQ(absorption.main.sparkle, 0.0f);
  EXPECT_EQ(absorption.main.graininess, 0.0f);
  // A slot without primary data is built all the same, as no colour.
  EXPECT_EQ(items[PrimaryItemIndex(1, 50, 2, 0)].main.lab[1][0], 0.0f);
  EXPECT_EQ(items[PrimaryItemIndex(1, 50, 2, 0)].main.xyzxy[1][3], 0.0f);
  for (int i = 0; i < 8200; i += 97) {
    EXPECT_GE(items[i].main.lab[1][4], 0.0f) << i;
    EXPECT_LT(items[i].main.lab[1][4], 360.0f) << i;
  }
}

TEST_F(CharacteristicsTest, AnUnreadableHitLeavesItsPlaceEmptyAndTheSetSelectorAsItWas) {
  auto& hits = database::DBHitTable;
  hits.count = 3;
  for (int h = 0; h < 3; ++h) {
    hits.entry[h] = h;
    hits.step[h] = 0;
    hits.set_code[h] = static_cast<std::int16_t>(h == 1 ? 12 : 0);
    hits.selected[h] = 0;
  }
  core::DBSetSelector = 2;
  testkit::Prompts prompts;
  BuildDatabaseItems();
  EXPECT_EQ(CharacteristicTable.count, 3);
  for (int h = 0; h < 3; ++h) {
    EXPECT_EQ(CharacteristicTable.items[h].main.lab[1][0], 0.0f);
    EXPECT_EQ(CharacteristicTable.source[h], -1);
  }
  EXPECT_EQ(core::DBSetSelector, 2);
  hits.count = 0;
}

TEST_F(CharacteristicsTest, AnOpeningCentresOnThePickedColorantWithItsPresets) {
  CharactorState.pick[0] = 2;
  CharactorState.pick[1] = 3;
  core::MarkedColorant = 3;
  CharactorMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const CharactorModuleState& st = CharactorState;
    EXPECT_EQ((std::vector<int>{st.category_on[0], st.category_on[1], st.category_on[2], st.category_on[3]}),
              (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ((std::vector<int>{st.variant_on[0], st.variant_on[1]}), (std::vector<int>{1, 0}));
    EXPECT_EQ(st.graph_type, 1);
    EXPECT_EQ(d.Text(kGraphType), "IV-SV");
    EXPECT_EQ(st.magnification, 2.0);
    // M = 50: the pearl's SV and IV put its corner of the chart in view.
    const double sv = CharactorFocusValues.xyz[0][3][1], iv = CharactorFocusValues.xyz[0][1][1];
    const int x = static_cast<int>((sv - 450.0 * 50 / 1000) * 3600 / 90);
    const int y = static_cast<int>((2500.0 * 50 / 1000 + 0.5 * 500 - iv) * 1500 / 500);
    EXPECT_EQ(st.scroll_x, std::clamp(x, 0, 3599 - 1801));
    EXPECT_EQ(st.scroll_y, std::clamp(y, 0, 1499 - 751));
    EXPECT_EQ(d.Get<ui::ScrollBar>(kXBar).GetScrollPos(), st.scroll_x);
    int drawn = 0;
    for (int i = 0; i < CharacteristicTable.count; ++i) {
      if (CharacteristicTable.items[i].hit[1] == 0) continue;
      ++drawn;
      PrimaryItemPlace p;
      ASSERT_TRUE(PrimaryItemPlaceOf(i, p));
      EXPECT_EQ((std::vector<int>{p.category, p.level, p.variant}), (std::vector<int>{2, 2, 0})) << i;
    }
    EXPECT_GT(drawn, 0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(CharacteristicsTest, TheMagnificationBarRunsFromOneToElevenAndSetsThePages) {
  CharactorMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const CharactorModuleState& st = CharactorState;
    EXPECT_EQ(st.magnification, 1.0);
    EXPECT_EQ((std::vector<int>{st.category_on[0], st.category_on[3], st.variant_on[0], st.variant_on[1]}),
              (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ((std::vector<int>{st.scroll_x, st.scroll_y}), (std::vector<int>{0, 0}));
    d.Scroll(kZoomBar, ui::SB_THUMBPOSITION, 30);
    EXPECT_EQ(st.magnification, 4.0);
    ui::ScrollInfo x, y;
    d.Get<ui::ScrollBar>(kXBar).GetScrollInfo(&x);
    d.Get<ui::ScrollBar>(kYBar).GetScrollInfo(&y);
    EXPECT_EQ((std::vector<int>{static_cast<int>(x.nPage), x.nPos, static_cast<int>(y.nPage), y.nPos}),
              (std::vector<int>{901, 1349, 376, 562}));
    EXPECT_EQ(st.scroll_x_max, 3600 - 901);
    d.Scroll(kXBar, ui::SB_RIGHT);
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
    int shown = -1;
    for (int i = 0; i < CharacteristicTable.count && shown < 0; ++i)
      if (CharacteristicTable.items[i].hit[1] != 0) shown = i;
    ASSERT_GE(shown, 0);
    const float* r = CharacteristicTable.items[shown].hit;
    const ui::Point at{static_cast<int>((r[0] + r[1]) / 2), static_cast<int>((r[2] + r[3]) / 2)};
    d.LeftClickAt(at);
    ASSERT_EQ(opened.size(), 1u);
    const int item = opened[0];
    EXPECT_EQ(CharactorState.selected_item, item);
    PrimaryItemPlace p;
    ASSERT_TRUE(PrimaryItemPlaceOf(item, p));
    EXPECT_EQ(DetailPopupSlots[0].item, item);
    EXPECT_EQ((std::vector<int>{DetailPopupSlots[0].category, DetailPopupSlots[0].number}),
              (std::vector<int>{p.category, p.number}));
    EXPECT_STREQ(DetailPopupSlots[0].name, CharacteristicTable.items[item].name);
    d.LeftClickAt(at);
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], "The detail dialog has ALREADY been popuped!");
    // Cancelled in the pop-up: its slot is free and the next click opens it there again.
    *live[0] = -1;
    DetailPopupSlots[0].item = -1;
    for (int s = 1; s < kDetailPopupSlots; ++s) DetailPopupSlots[s].item = 100 + s;
    d.LeftClickAt(at);
    EXPECT_EQ(opened.size(), 2u);
    *live[1] = -1;
    d.LeftClickAt(at);  // every slot taken now
    EXPECT_EQ(opened.size(), 2u);
    ASSERT_EQ(prompts.Texts().size(), 2u);
    EXPECT_EQ(prompts.Texts()[1], "Total Pop Up number is more than 20.");

    CharactorState.pick[0] = p.category;
    CharactorState.pick[1] = p.number;
    prompts.Answer(ui::IDNO);
    d.Click(kDeselect);
    EXPECT_EQ(CharactorState.pick[0], p.category);
    prompts.Answer(ui::IDYES);
    d.Click(kDeselect);
    EXPECT_EQ(CharactorState.pick[0], -1);
    CharactorState.pick[1] = p.number;  // as a pop-up's OK would pick
    d.Click(kOutline);
    d.Click(kNameLabel);
    EXPECT_TRUE(d.Screenshot("characteristics_chart.png"));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_NE(core::MarkedColorant, -1);  // the pickers take the pick's number
}

TEST_F(CharacteristicsTest, DatabaseItemsHaveNoCategoryButtonsAndTheGraphTypeStays) {
  database::DBHitTable.count = 0;
  CharactorState.source_mode = 1;
  CharactorMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int id : kCategoryButtons) EXPECT_FALSE(d.Enabled(id));
    for (int id : kVariantButtons) EXPECT_FALSE(d.Enabled(id));
    EXPECT_TRUE(d.Enabled(kHueButtons[0]));
    d.Choose(kGraphType, 2);
    EXPECT_EQ(CharactorState.graph_type, 2);
    d.Choose(kLadderAxis, 1);  // only the ladder takes its axis
    EXPECT_EQ(CharactorState.ladder_axis, 0);
    EXPECT_EQ(d.Get<ui::ComboBox>(kLadderAxis).GetCurSel(), 0);
    d.Click(ui::IDCANCEL);
  });
  CharactorState.source_mode = 0;
}

}  // namespace
}  // namespace gui::colourtools
