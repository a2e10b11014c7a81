// The colour palette: its items and orders, the map positions, the mixtures of the grid,
// the pop-up bookkeeping, and the dialog over synthetic colorants and a scripted source.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/palette_state.h"
#include "core/data/state/search_target.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/synthetic_colorants.h"
#include "gui/colourtools/palette_dialog.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/gfx/resources.h"
#include "platform/testkit/driver.h"

namespace gui::colourtools {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace palette;

// Entry s reflects `level(s)` at every band, darker towards the wide angles, with a tint
// that turns its hue from entry to entry.
class ScriptedSource : public PaletteSource {
 public:
  explicit ScriptedSource(int n) : n_(n) {}
  std::set<int> flagged, unreadable;
  std::vector<int> reads;
  int Count() override { return n_; }
  bool Flagged(int s) const override { return flagged.count(s) != 0; }
  bool Read(int s, PaletteEntry& e) override {
    reads.push_back(s);
    if (unreadable.count(s)) return false;
    e.name = "entry " + std::to_string(s);
    for (int k = 0; k < 2; ++k)
      for (int g = 0; g < 10; ++g)
        for (int j = 0; j < 31; ++j) {
          const double tint = 0.25 * std::sin((j / 30.0 + s * 0.37) * 6.2831853);
          e.spectra[k][g][j] = std::clamp(Level(s) * (1.0 - 0.15 * g) * (1.0 + tint), 0.002, 1.0);
        }
    e.texture[0] = e.texture[1] = static_cast<float>(s % 20);
    return true;
  }
  // Lightness falls with the entry number, so the sorted orders reverse the load order.
  static double Level(int s) { return 0.8 / (1.0 + 0.15 * s); }

 private:
  int n_;
};

class PaletteTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    engine::synthetic::SetFiveAngleInstrument();
    core::CurrentWork = 0;
    core::WorkTable[0].Illuminant = 2;
    core::WorkTable[0].Observer = 1;
    core::SettingsBlock.IlluminantIndexSetting = -1;  // the built-in D65: no user light is loaded here
    core::SearchTargetState = core::SearchTargetRecord{};
    core::PaletteState = core::PaletteModuleState{};
    core::PaletteTables.Allocate();
  }
  void TearDown() override {
    core::PaletteTables.Free();
    DriveRootTest::TearDown();
  }
  static std::vector<int> Sources() {
    return {core::PaletteTables.source.begin(), core::PaletteTables.source.begin() + core::PaletteTables.count};
  }
  static std::vector<int> ByLightness() {
    std::vector<int> v;
    for (int e = 0; e < core::PaletteTables.count; ++e) v.push_back(core::PaletteTables.keys[e].by_lightness);
    return v;
  }
  static std::vector<int> ByChroma() {
    std::vector<int> v;
    for (int e = 0; e < core::PaletteTables.count; ++e) v.push_back(core::PaletteTables.keys[e].by_chroma);
    return v;
  }
};

TEST(PaletteOrders, TheExchangeSortKeepsTheTieOrderItLeaves) {
  const struct {
    std::vector<float> keys;
    std::vector<int> order;
  } cases[] = {
      {{2, 2, 1}, {2, 1, 0}},  // not the stable order 2, 0, 1
      {{3, 1, 3, 2, 1}, {1, 4, 3, 0, 2}},
      {{1, 2, 3}, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    std::vector<core::PaletteSortKey> keys;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      keys.push_back({c.keys[i], -c.keys[i], static_cast<std::int16_t>(i), static_cast<std::int16_t>(i)});
    ExchangeSortKeys(keys, static_cast<int>(keys.size()));
    std::vector<int> by_lightness, by_chroma;
    for (const auto& k : keys) {
      by_lightness.push_back(k.by_lightness);
      by_chroma.push_back(k.by_chroma);
    }
    EXPECT_EQ(by_lightness, c.order);
    // The chroma column is sorted on its own keys, here the reverse ranking.
    for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LE(keys[i - 1].chroma, keys[i].chroma);
  }
}

TEST_F(PaletteTest, LoadingTakesTheFlaggedEntriesOrAllAndOrdersThemFromThreeOn) {
  {
    ScriptedSource source(6);
    source.flagged = {1, 4};
    const PaletteLoadResult r = LoadPaletteItems(source);
    EXPECT_FALSE(r.too_many);
    EXPECT_EQ(Sources(), (std::vector<int>{1, 4}));
    EXPECT_STREQ(core::PaletteTables.items[1].name, "entry 4");
    // Two items keep the load order, although item 1 is the darker.
    EXPECT_GT(core::PaletteTables.items[0].set[1].lab[1][0], core::PaletteTables.items[1].set[1].lab[1][0]);
    EXPECT_EQ(ByLightness(), (std::vector<int>{0, 1}));
    EXPECT_EQ(core::PaletteTables.keys[2].by_lightness, -1);
  }
  {
    ScriptedSource source(5);
    source.unreadable = {2};
    const PaletteLoadResult r = LoadPaletteItems(source);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(Sources(), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(ByLightness(), (std::vector<int>{3, 2, 1, 0}));
    const core::PaletteItem& first = core::PaletteTables.items[0];
    EXPECT_NEAR(first.set[1].lab[1][3], std::hypot(first.set[1].lab[1][1], first.set[1].lab[1][2]), 1e-3);
    EXPECT_GE(first.set[1].lab[1][4], 0.0f);
    EXPECT_LT(first.set[1].lab[1][4], 360.0f);
    EXPECT_EQ(first.set[1].texture, 0.0f);
    EXPECT_EQ(core::PaletteTables.items[3].set[0].texture, 4.0f);
    // Geometries past the instrument's stay empty.
    EXPECT_EQ(first.set[0].lab[5][0], 0.0f);
  }
}

TEST_F(PaletteTest, TheSearchTargetIsTheLastEntryOfBothOrdersAndAlwaysHasItsPlace) {
  core::SearchTargetState.flag = 1;
  for (int g = 0; g < 10; ++g)
    for (int j = 0; j < 31; ++j) {
      core::SearchTargetState.first[g][j] = 0.05;
      core::SearchTargetState.second[g][j] = 0.9;  // the lightest of all
    }
  ScriptedSource source(6);
  LoadPaletteItems(source);
  ASSERT_EQ(core::PaletteTables.count, 7);
  EXPECT_EQ(core::PaletteTables.source[6], 6);  // one past the last source entry
  EXPECT_EQ(ByLightness().back(), 6);
  EXPECT_EQ(ByChroma().back(), 6);
  for (int e = 1; e < 6; ++e)
    EXPECT_LE(core::PaletteTables.keys[e - 1].lightness, core::PaletteTables.keys[e].lightness);

  // A full table leaves the target its place: one entry fewer is loaded.
  ScriptedSource full(6);
  const PaletteLoadResult r = LoadPaletteItems(full, 6);
  EXPECT_FALSE(r.too_many);
  EXPECT_EQ(core::PaletteTables.count, 6);
  EXPECT_EQ(Sources(), (std::vector<int>{0, 1, 2, 3, 4, 6}));

  // More entries than the table holds: nothing is loaded.
  ScriptedSource over(7);
  const PaletteLoadResult o = LoadPaletteItems(over, 6);
  EXPECT_TRUE(o.too_many);
  EXPECT_EQ(o.source_count, 7);
  EXPECT_EQ(core::PaletteTables.count, 0);
  EXPECT_TRUE(over.reads.empty());
}

TEST_F(PaletteTest, ItemsLieWhereTheMagnificationAndPanPutThem) {
  core::PaletteItem item;
  auto set = [&](float L, float C, float h, float G = 0) {
    for (int g = 0; g < 10; ++g) {
      item.set[1].lab[g][0] = L;
      item.set[1].lab[g][3] = C;
      item.set[1].lab[g][4] = h;
    }
    item.set[1].texture = G;
  };
  struct Case {
    int map, size, pan_x, pan_y;
    float L, C, h, G;
    double flop;
    bool shown;
    int x, y;
  };
  const Case cases[] = {
      {kBrightnessMap, 3, 50, 0, 145, 0, 270, 0, 0, true, 1800, 1400},  // "X2.0", pan 50: 180..360
      {kChromaMap, 3, 50, 0, 0, 50, 270, 0, 0, true, 1800, 0},
      {kBrightnessMap, 3, 50, 0, 50, 0, 170, 0, 0, false, 0, 0},      // at X -200
      {kBrightnessMap, 2, 0, 0, 75, 0, -8.0f, 0, 0, true, -80, 750},  // the bar reaches the labels
      {kBrightnessMap, 2, 0, 0, 75, 0, -8.1f, 0, 0, false, 0, 0},
      {kBrightnessMap, 0, 0, 0, 150, 0, 0, 0, 0, true, 0, 750},  // "X0.5": 300 at the top
      {kFlopHueMap, 2, 0, 0, 0, 0, 100, 0, 30, true, 1000, 600},
      {kFlopHueMap, 3, 0, 0, 0, 0, 100, 0, 30, true, 2000, 0},  // rows 60 down to 30
      {kFlopGrainMap, 2, 0, 0, 0, 0, 0, 10, 30, true, 1800, 600},
      {kFlopGrainMap, 0, 0, 0, 0, 0, 0, 10, 30, true, 900, 300},
      {kChromaMap, 2, 0, 0, 0, 105.2f, 90, 0, 0, false, 0, 0},  // above the visible rows
  };
  for (const Case& c : cases) {
    core::PaletteState.size_index = c.size;
    core::PaletteState.column_offset = c.pan_x;
    core::PaletteState.row_offset = c.pan_y;
    set(c.L, c.C, c.h, c.G);
    int x = 0, y = 0;
    const bool shown = PaletteMapPosition(c.map, item, c.flop, x, y);
    EXPECT_EQ(shown, c.shown) << c.map << " " << c.h;
    if (shown && c.shown) {
      EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{c.x, c.y})) << c.map << " " << c.h;
    }
  }
}

TEST_F(PaletteTest, TheToneMapPlacesNeutralsInTheirColumnWhateverThePan) {
  core::PaletteItem item;
  for (int g = 0; g < 10; ++g) {
    item.set[1].lab[g][0] = 50;
    item.set[1].lab[g][4] = 180;
  }
  int x = 0, y = 0;
  item.tone = 12;
  for (int pan : {0, 40}) {
    core::PaletteState.column_offset = pan;
    core::PaletteState.row_offset = 60;
    ASSERT_TRUE(PaletteMapPosition(kToneMap, item, 0, x, y));
    EXPECT_EQ(x, 3300);
    EXPECT_EQ(y, 380);
  }
  for (int g = 0; g < 10; ++g) item.set[1].lab[g][0] = 168;
  ASSERT_TRUE(PaletteMapPosition(kToneMap, item, 0, x, y));
  EXPECT_EQ(y, 1206);  // above the frame, still drawn

  core::PaletteState.column_offset = 0;
  core::PaletteState.size_index = 2;  // span 100: one Munsell unit is 30
  item.tone = 9;
  item.munsell_h = 25;
  ASSERT_TRUE(PaletteMapPosition(kToneMap, item, 0, x, y));
  EXPECT_EQ(x, 750);
  EXPECT_EQ(y, 930);
  item.munsell_h = 100;  // X 3000 lies in the neutral column
  EXPECT_FALSE(PaletteMapPosition(kToneMap, item, 0, x, y));
  item.tone = -1;
  item.munsell_h = 25;
  EXPECT_FALSE(PaletteMapPosition(kToneMap, item, 0, x, y));
}

TEST_F(PaletteTest, TheMixturesOfACellFollowTheCoatType) {
  // The primary data of the other tests come back afterwards.
  struct Saved {
    std::vector<double> cl{&core::ClLevelConc[0][0], &core::ClLevelConc[0][0] + 400};
    std::vector<double> ff{&core::FfLevelConc[0][0], &core::FfLevelConc[0][0] + 300};
    std::vector<double> em{&core::EmLevelConc[0][0], &core::EmLevelConc[0][0] + 300};
    std::vector<double> ep{&core::EpLevelConc[0][0], &core::EpLevelConc[0][0] + 300};
    std::vector<double> ratio{&core::ContentsRatioTable[0][0], &core::ContentsRatioTable[0][0] + 400};
    std::int32_t white = core::StdTiO2Index;
    ~Saved() {
      std::copy(cl.begin(), cl.end(), &core::ClLevelConc[0][0]);
      std::copy(ff.begin(), ff.end(), &core::FfLevelConc[0][0]);
      std::copy(em.begin(), em.end(), &core::EmLevelConc[0][0]);
      std::copy(ep.begin(), ep.end(), &core::EpLevelConc[0][0]);
      std::copy(ratio.begin(), ratio.end(), &core::ContentsRatioTable[0][0]);
      core::StdTiO2Index = white;
    }
  } saved;
  std::fill(&core::ContentsRatioTable[0][0], &core::ContentsRatioTable[0][0] + 400, 0.0);
  std::fill(&core::ClLevelConc[0][0], &core::ClLevelConc[0][0] + 400, 0.0);
  core::ClLevelConc[3][0] = 5;
  core::ClLevelConc[3][1] = 10;  // Amax 40
  core::ClLevelConc[4][0] = 30;  // no second level: 4 x 30 capped at 100
  core::FfLevelConc[2][0] = 8;
  core::EmLevelConc[1][2] = 12;
  core::EpLevelConc[6][2] = 9;
  core::StdTiO2Index = 7;
  const PaletteCell abs_metallic{1, 3, 1, 1}, abs_pearl{1, 4, 2, 6}, flop_metallic{2, 2, 1, 1};
  auto amount = [](const core::GroupedFormula& f, int slot) { return f.Ids[slot] < 0 ? -1.0 : f.Amounts[slot]; };

  // 2 Coat: step 0 the row colorant alone at its largest amount, step 10 the column alone.
  core::GroupedFormula f = PaletteMixFormula(abs_metallic, 0, 0);
  EXPECT_EQ(amount(f, 0), 0.0);
  EXPECT_EQ(amount(f, core::kMetallicSlot0), 12.0);
  f = PaletteMixFormula(abs_metallic, 0, 10);
  EXPECT_EQ(amount(f, 0), 40.0);
  EXPECT_EQ(amount(f, core::kMetallicSlot0), 0.0);
  f = PaletteMixFormula(abs_pearl, 0, 5);
  EXPECT_EQ(amount(f, 0), 50.0);
  EXPECT_EQ(amount(f, core::kPearlSlot0), 4.5);
  f = PaletteMixFormula(flop_metallic, 0, 3);
  EXPECT_DOUBLE_EQ(amount(f, core::kFlopSlot0), 2.4);
  EXPECT_EQ(f.Ids[0], -1);

  // Solid: let down in the standard white.
  f = PaletteMixFormula(PaletteCell{1, 3, 0, -1}, 1, 4);
  EXPECT_EQ(amount(f, 0), 12.0);
  EXPECT_EQ(f.Ids[core::kFlopSlot0], 7);
  EXPECT_EQ(amount(f, core::kFlopSlot0), 88.0);

  // 3 Coat: the column at 0.75 Amax at every step, the row at a tenth.
  f = PaletteMixFormula(abs_metallic, 2, 7);
  EXPECT_EQ(amount(f, 0), 30.0);
  EXPECT_NEAR(amount(f, core::kMetallicSlot0), 0.24, 1e-12);

  // Candy: the column in the candy layer.
  f = PaletteMixFormula(abs_metallic, 3, 10);
  EXPECT_EQ(f.Ids[0], -1);
  EXPECT_EQ(amount(f, 4), 8.0);
  EXPECT_EQ(amount(f, core::kMetallicSlot0), 9.0);
  f = PaletteMixFormula(flop_metallic, 3, 10);
  EXPECT_EQ(amount(f, core::kFlopSlot0 + 2), 8.0);

  // The contents ratio replaces the calibration rule, also above 100.
  core::ContentsRatioTable[core::kAbsorption][3] = 150;
  EXPECT_EQ(amount(PaletteMixFormula(abs_metallic, 0, 10), 0), 150.0);
}

class FakePopup : public DetailPopup {
 public:
  explicit FakePopup(int s, std::vector<int*>* live = nullptr) : index(s) {
    if (live) live->push_back(&index);
  }
  int ItemIndex() const override { return index; }
  int index;
};

TEST(DetailPopupList, ClosedPopUpsAreDroppedAndEachEntryHasOne) {
  DetailPopupList popups;
  std::vector<int*> live;
  for (int s : {4, 7, 9, 7}) popups.Add(std::make_unique<FakePopup>(s, &live));
  EXPECT_FALSE(popups.IsOpen(-1));
  EXPECT_EQ(popups.size(), 4u);  // a negative index does not sweep
  *live[0] = -1;
  *live[1] = -1;  // two closed side by side: the second is not skipped
  EXPECT_FALSE(popups.IsOpen(4));
  EXPECT_EQ(popups.size(), 2u);
  EXPECT_TRUE(popups.IsOpen(7));
  EXPECT_TRUE(popups.IsOpen(9));
  popups.Clear();
  EXPECT_EQ(popups.size(), 0u);
}

// --- the dialog

// The palette's own messages (the Munsell pages, missing here, report theirs on the first opening).
std::vector<std::string> PaletteTexts(const testkit::Prompts& prompts) {
  std::vector<std::string> v;
  for (const std::string& t : prompts.Texts())
    if (t.rfind("Total Data", 0) == 0 || t.rfind("The detail", 0) == 0 || t.rfind("Selected Item", 0) == 0)
      v.push_back(t);
  return v;
}

class PaletteDialogTest : public PaletteTest {
 protected:
  static void SetUpTestSuite() {
    engine::synthetic::SetFiveAngleInstrument();
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(5));
    engine::CalculateBaseData();
    core::BaseDataReady = 1;
  }
  void SetUp() override {
    PaletteTest::SetUp();
    static const char* const kNames[4] = {"Red Oxide", "Alu Fine", "Pearl Blue", "Flop White"};
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < 5; ++i) std::snprintf(core::ColorantName[c][i], 64, "%s %d", kNames[c], i + 1);
  }
  static std::unique_ptr<DetailPopup> Open(int s, std::vector<int*>* live, std::vector<int>* opened) {
    opened->push_back(s);
    return std::make_unique<FakePopup>(s, live);
  }
  static ui::Point CentreOf(int item) {
    const float* r = core::PaletteTables.items[item].hit;
    return {static_cast<int>((r[0] + r[1]) / 2), static_cast<int>((r[2] + r[3]) / 2)};
  }
};

TEST_F(PaletteDialogTest, MoreHitsThanTheTableHoldsAreRefusedAndThePaletteCloses) {
  database::DBHitTable.count = 30001;
  testkit::Prompts prompts;
  CZQBasePalett dlg;
  core::PaletteState.mode = 1;
  EXPECT_EQ(testkit::RunModal(dlg, [](testkit::Driver&) { ADD_FAILURE() << "the palette stayed open"; }), ui::IDCANCEL);
  EXPECT_EQ(PaletteTexts(prompts), (std::vector<std::string>{"Total Data Number is 30001 and bigger than 30000. "
                                                             "Please search and select display item again."}));
  database::DBHitTable.count = 0;
}

TEST_F(PaletteDialogTest, ClickingAnItemOpensOnePopUpPerEntryAndReturnClosesThem) {
  core::SearchTargetState.flag = 1;
  for (int g = 0; g < 10; ++g)
    for (int j = 0; j < 31; ++j) core::SearchTargetState.first[g][j] = core::SearchTargetState.second[g][j] = 0.3;
  auto source = std::make_unique<ScriptedSource>(12);
  ScriptedSource* src = source.get();
  src->flagged = {2, 3, 5, 8, 9, 11};
  std::vector<int*> live;
  std::vector<int> opened;
  testkit::Prompts prompts;
  CZQBasePalett dlg;
  dlg.set_source(std::move(source));
  dlg.set_detail_opener([&](int s, ui::Window) { return Open(s, &live, &opened); });
  core::PaletteState.mode = 2;
  core::PaletteState.display_type = 2;  // kept from an earlier opening
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ui::ComboBox list = d.Get<ui::ComboBox>(kCoatList);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetLBText(0), " 15.0");
    EXPECT_EQ(list.GetLBText(4), "110.0");
    EXPECT_EQ(list.GetCurSel(), 1);  // the 25-degree geometry
    EXPECT_EQ(d.Text(kSizeList), "X1.0");
    EXPECT_EQ(d.Pixel(kLamps[2], 3, 3), platform::gfx::RGB(0, 0, 255));
    d.Click(kTypeButtons[0]);
    EXPECT_EQ(core::PaletteState.display_type, 0);
    EXPECT_EQ(d.Pixel(kLamps[0], 3, 3), platform::gfx::RGB(0, 0, 255));
    EXPECT_EQ(d.Pixel(kLamps[2], 3, 3), platform::gfx::RGB(0, 0, 0));
    ASSERT_EQ(core::PaletteTables.count, 7);
    ASSERT_EQ(core::PaletteState.target_item, 6);
    src->reads.clear();

    // Item 1 is source entry 3: the pop-up and the read are of the entry, not the item.
    d.LeftClickAt(CentreOf(1));
    EXPECT_EQ(opened, (std::vector<int>{3}));
    EXPECT_EQ(core::PaletteState.detail_source, 3);
    EXPECT_EQ(src->reads, (std::vector<int>{3}));
    d.LeftClickAt(CentreOf(1));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(PaletteTexts(prompts), (std::vector<std::string>{"The detail dialog has ALREADY been popuped!"}));
    d.LeftClickAt(CentreOf(4));
    EXPECT_EQ(opened, (std::vector<int>{3, 9}));
    *live[0] = -1;  // the user closes the first pop-up
    d.LeftClickAt(CentreOf(1));
    EXPECT_EQ(opened, (std::vector<int>{3, 9, 3}));
    EXPECT_EQ(dlg.popups().size(), 2u);

    d.LeftClickAt(CentreOf(core::PaletteState.target_item));
    ASSERT_EQ(PaletteTexts(prompts).size(), 2u);
    EXPECT_EQ(PaletteTexts(prompts)[1], "Selected Item is Target Color. No Information.");
    EXPECT_EQ(opened.size(), 3u);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(dlg.popups().size(), 0u);
  EXPECT_EQ(core::PaletteState.display_type, 0);  // carries over to the next opening
}

TEST_F(PaletteDialogTest, ThePanFollowsTheMagnificationAndEachMapIsSeen) {
  auto source = std::make_unique<ScriptedSource>(40);
  CZQBasePalett dlg;
  dlg.set_source(std::move(source));
  core::PaletteState.mode = 3;
  core::PaletteState.outline = 1;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto bar = [&](int id) { return d.Get<ui::ScrollBar>(id).GetScrollPos(); };
    d.Scroll(kColumnBar, ui::SB_RIGHT);
    EXPECT_EQ(core::PaletteState.column_offset, 0);  // "X1.0": the pan cannot move
    d.Choose(kSizeList, 3);                          // "X2.0": 0 to 50
    d.Scroll(kColumnBar, ui::SB_RIGHT);
    EXPECT_EQ(core::PaletteState.column_offset, 50);
    d.Scroll(kRowBar, ui::SB_PAGEDOWN);
    EXPECT_EQ(core::PaletteState.row_offset, 50);
    d.Scroll(kSizeBar, ui::SB_LINELEFT);  // back to "X1.0" pulls both to 0
    EXPECT_EQ(core::PaletteState.size_index, 2);
    EXPECT_EQ(d.Text(kSizeList), "X1.0");
    EXPECT_EQ(core::PaletteState.column_offset, 0);
    EXPECT_EQ(bar(kRowBar), 0);
    d.Scroll(kSizeBar, ui::SB_RIGHT);
    EXPECT_EQ(core::PaletteState.size_index, 6);  // the bar stops at "X5.0"
    d.Choose(kSizeList, 2);
    static const char* const kShots[5] = {"palette_brightness.png", "palette_tone.png", "palette_chroma.png",
                                          "palette_flop_hue.png", "palette_flop_grain.png"};
    for (int t = 0; t < 5; ++t) {
      d.Click(kTypeButtons[t]);
      int drawn = 0;
      for (int i = 0; i < core::PaletteTables.count; ++i) drawn += core::PaletteTables.items[i].hit[1] > 0;
      if (t != 1) {
        EXPECT_GT(drawn, 20) << t;  // the tone map needs the Munsell pages
      }
      EXPECT_TRUE(d.Screenshot(kShots[t]));
    }
    d.Click(ui::IDCANCEL);
  });
  core::PaletteState.outline = 0;
}

// A row's label is drawn before its chips: a label longer than its place runs under the row's
// strip and chips, which stay as they were with a short label.
TEST_F(PaletteDialogTest, ALongRowLabelLiesUnderTheChips) {
  CZQBasePalett dlg;
  core::PaletteState.mode = 0;
  core::PaletteState.display_type = 0;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(core::PaletteState.rows.kind[0], 1);  // the first row is the first metallic
    // Inside the first row's strip and its first chip, where a long label's tail runs; the gap
    // between them shows the label either way.
    auto pixels = [&] {
      std::vector<platform::gfx::Color> v;
      for (int y = 140; y < 160; y += 2)
        for (int x = 150; x < 360; x += 3)
          if (x < 182 || x > 228) v.push_back(d.Pixel(kArea, x, y));
      return v;
    };
    const auto short_label = pixels();
    std::snprintf(core::ColorantName[1][0], 64, "%s", "Alu Fine 1 with a name far too long to fit");
    dlg.Invalidate(false);
    d.Paint();
    EXPECT_EQ(pixels(), short_label);
    d.Click(ui::IDCANCEL);
  });
}

// The four view buttons are picture buttons, each the size of its released picture.
TEST_F(PaletteDialogTest, TheViewButtonsShowTheirPictures) {
  CZQBasePalett dlg;
  core::PaletteState.mode = 0;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto picture = platform::gfx::LoadResource("TRIU");
    ASSERT_TRUE(picture);
    for (const int id : {kTri, kAb, kLa, kLb}) {
      const ui::Rect r = d.Control(id).GetWindowRect();
      EXPECT_EQ(r.Width(), picture->Width()) << id;
      EXPECT_EQ(r.Height(), picture->Height()) << id;
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(PaletteDialogTest, TheGridPredictsWithoutTheReferenceCorrectionAndGivesItBack) {
  core::ReferenceCorrectionSwitch = 1;
  CZQBasePalett dlg;
  core::PaletteState.mode = 0;
  core::PaletteState.display_type = 0;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ReferenceCorrectionSwitch, 0);
    EXPECT_EQ(core::PaletteState.columns.count, 10);  // five absorption, then five flop-control colorants
    EXPECT_EQ(core::PaletteState.columns.kind[5], 2);
    EXPECT_EQ(core::PaletteState.rows.count, 10);
    EXPECT_EQ(core::PaletteState.rows.kind[4], 1);
    EXPECT_EQ(core::PaletteState.rows.kind[5], 2);
    EXPECT_TRUE(d.Screenshot("palette_chips.png"));
    const std::size_t cached = dlg.mixes().size();
    EXPECT_EQ(cached, 6u * 5u * 11u + 4u);  // the 6 x 4 grid: 6 x (4 + 1) cells of 11, 4 row heads
    d.Scroll(kTurnBar, ui::SB_PAGERIGHT);   // a turn repaints from the kept mixtures
    EXPECT_EQ(dlg.mixes().size(), cached);

    d.Choose(kSizeList, 4);  // "12 by 8": the row bar reaches the last rows
    d.Scroll(kRowBar, ui::SB_PAGEDOWN);
    EXPECT_EQ(core::PaletteState.row_offset, 2);
    d.Scroll(kColumnBar, ui::SB_RIGHT);
    EXPECT_EQ(core::PaletteState.column_offset, 0);  // ten columns on a page of twelve
    d.Choose(kSizeList, 2);
    d.Click(kTypeButtons[1]);
    EXPECT_TRUE(d.Screenshot("palette_lab_plots.png"));
    d.Choose(kCoatList, 1);  // Solid: absorption columns only, no rows
    EXPECT_EQ(core::PaletteState.columns.count, 5);
    EXPECT_EQ(core::PaletteState.rows.count, 0);
    d.Click(kTypeButtons[2]);  // no painter for type C here: the area stays as it was
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(core::ReferenceCorrectionSwitch, 1);
  core::PaletteState.display_type = 0;
}

}  // namespace
}  // namespace gui::colourtools
