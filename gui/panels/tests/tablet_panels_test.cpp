#include "gui/panels/tablet_panels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/colour/colour_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/panels/tests/recorded_lines.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

// The right edge of the overall bar's fill on line 35 (y 618..632) after a drawing.
int BarRight(int done, int total) {
  core::ClearCalcProgress();
  core::CalcProgressBlock.calculationsDone.store(done);
  core::CalcProgressBlock.totalCalculationLoad = total;
  gfx::Image image = gfx::Image::Create(340, 660);
  {
    gfx::Canvas dc(image);
    ProgressView view;
    view.title = "Calculating";
    PaintProgressPanel(dc, {0, 0, 340, 660}, TabletPanelFont(16), TabletProgressTable(1), core::CalcProgressBlock,
                       view);
  }
  const gfx::Color fill = gfx::RGB(30, 250, 250);
  EXPECT_EQ(image.GetPixel(59, 625), gfx::RGB(30, 30, 150));  // the frame's edge
  int right = 60;
  while (right < 340 && image.GetPixel(right, 625) == fill) ++right;
  return right;
}

TEST(TabletPanels, ProgressBarEndsByDoneOfTotal) {
  const struct {
    int done, total, right;
  } cases[] = {{0, 500, 60}, {250, 500, 170}, {499, 500, 279}, {500, 500, 280}, {3, 0, 280}};
  for (const auto& c : cases) EXPECT_EQ(BarRight(c.done, c.total), c.right) << c.done << "/" << c.total;
}

TEST(TabletPanels, WeightsFollowTheDecimalMode) {
  // 12.5 % of 300 g.
  const double grams = 12.5 * 300.0 / 100.0;
  EXPECT_EQ(TabletWeight(grams, 0), "  37.5");
  EXPECT_EQ(TabletWeight(grams, 1), " 37.50");
  EXPECT_EQ(TabletWeight(grams, 2), "37.500");
  EXPECT_EQ(TabletWeight(grams, 7), "  37.5");
  EXPECT_EQ(TabletFormulaLine(1, "RED", grams, 1), "01:RED                     37.50(g)");
}

TEST(TabletPanels, BusyTextsAndStartupWave) {
  EXPECT_EQ(TabletBusyText(2, 0), "Calculating....");
  EXPECT_EQ(TabletBusyText(0, 5), "               ");
  EXPECT_EQ(TabletBusyText(9, 0), "               ");
  EXPECT_EQ(TabletBusyText(2, 4), "") << "no busy text in another language";
  EXPECT_EQ(TabletBusyText(2, 5), "計算中......");
  EXPECT_EQ(TabletBusyText(9, 5), "               ");
  EXPECT_EQ(TabletBusyText(9, 12), "") << "nor blanks for an unknown kind";
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(TabletBusyText(k, 0).size(), 15u);

  // The brightest strip at u 75, the darkest at 225; one drawing later both 10 pixels on.
  EXPECT_GE(StartupWaveGrey(75, 0), 249);
  EXPECT_GT(StartupWaveGrey(75, 0), StartupWaveGrey(65, 0));
  EXPECT_EQ(StartupWaveGrey(225, 0), 0);
  for (int u : {0, 75, 150, 225, 289}) EXPECT_EQ(StartupWaveGrey(u + 10, 10), StartupWaveGrey(u, 0)) << u;
  gfx::Image image = gfx::Image::Create(400, 520);
  gfx::Canvas dc(image);
  int phase = 0;
  std::vector<int> phases;
  for (int i = 0; i < 32; ++i) {
    PaintTabletStartupPanel(dc, {0, 0, 400, 520}, {}, phase);
    phases.push_back(phase);
  }
  EXPECT_EQ(phases[0], 10);
  EXPECT_EQ(phases[29], 300);
  EXPECT_EQ(phases[30], 0);  // 310 is past 300
  // The last drawing ran at phase 0: strip u covers x 60 + u and 61 + u, y 494 to 499.
  const int g = StartupWaveGrey(40, 0);
  EXPECT_EQ(image.GetPixel(100, 499), gfx::RGB(g, g, g));
  EXPECT_EQ(image.GetPixel(100, 500), gfx::RGB(0, 0, 0));
  EXPECT_EQ(image.GetPixel(361, 497), gfx::RGB(0, 0, 0));  // right of the last strip
}

TEST(TabletPanels, FormulaPanelsByCoatType) {
  gfx::Image image = gfx::Image::Create(340, 660);
  gfx::Canvas dc(image);
  TabletFormulaView view;
  view.formula.Ids[0] = 0;
  for (int i = 1; i < core::kGroupedSlots; ++i) view.formula.Ids[i] = -1;
  view.formula.Amounts[0] = 10.0;
  view.batch = 300.0;
  for (int coat : {-1, 0, 3, 4, 7, 108}) {
    view.coat_type = coat;
    EXPECT_TRUE(PaintTabletFormulaPanel(dc, {0, 0, 340, 660}, view)) << coat;
  }
  // The two-coat box: grey rows from y 300, 30 at the top.
  view.coat_type = 1;
  PaintTabletFormulaPanel(dc, {0, 0, 340, 660}, view);
  EXPECT_EQ(image.GetPixel(20, 301), gfx::RGB(33, 33, 33));
  image.SetPixel(5, 5, gfx::RGB(1, 2, 3));
  for (int coat : {10, 200}) {
    view.coat_type = coat;
    EXPECT_FALSE(PaintTabletFormulaPanel(dc, {0, 0, 340, 660}, view));
  }
  EXPECT_EQ(image.GetPixel(5, 5), gfx::RGB(1, 2, 3));  // the previous picture stays
}

// The database block (y 550 to 638 from x 80) belongs to a chosen candidate only: neither a
// history step nor a candidate view without a chosen candidate shows it.
TEST(TabletPanels, TheDatabaseBlockIsDrawnOnlyForAChosenCandidate) {
  struct Case {
    int shown_step, candidate;
    bool block;
  } const cases[] = {{-1, 0, true}, {-1, -1, false}, {2, 0, false}};
  for (const Case& c : cases) {
    gfx::Image image = gfx::Image::Create(340, 660);
    gfx::Canvas dc(image);
    TabletFormulaView view;
    for (auto& id : view.formula.Ids) id = -1;
    view.shown_step = c.shown_step;
    view.candidate = c.candidate;
    view.batch = 300.0;
    ASSERT_TRUE(PaintTabletFormulaPanel(dc, {0, 0, 340, 660}, view));
    int lit = 0;
    for (int y = 550; y < 640; ++y)
      for (int x = 80; x < 340; ++x) lit += image.GetPixel(x, y) != gfx::RGB(0, 0, 0);
    EXPECT_EQ(lit > 0, c.block) << c.shown_step << " " << c.candidate;
  }
}

// The second coat's title and lines, drawn after the first coat's grey box, stand on black and
// not on the box's last grey.
TEST(TabletPanels, TheSecondCoatIsWrittenOnBlackAfterTheFirstBox) {
  struct Case {
    int coat_type, title_y, line_y;  // three-coat and candy: the second coat's title and first line
  };
  for (const Case c : {Case{4, 198, 12 * 18}, Case{6, 252, 15 * 18}}) {
    gfx::Image image = gfx::Image::Create(340, 660);
    gfx::Canvas dc(image);
    TabletFormulaView view;
    for (int i = 0; i < core::kGroupedSlots; ++i) view.formula.Ids[i] = -1;
    view.formula.Ids[0] = 0;  // first coat
    view.formula.Ids[5] = 1;  // absorption 6: second coat in both layouts
    view.formula.Amounts[0] = view.formula.Amounts[5] = 10.0;
    view.batch = 300.0;
    view.coat_type = c.coat_type;
    ASSERT_TRUE(PaintTabletFormulaPanel(dc, {0, 0, 340, 660}, view));
    int grey = 0, lit = 0;
    for (int y : {c.title_y, c.line_y})
      for (int dy = 0; dy < 14; ++dy)
        for (int x = 58; x < 300; ++x) {
          const gfx::Color p = image.GetPixel(x, y + dy);
          grey += p == gfx::RGB(177, 177, 177);
          lit += p != gfx::RGB(0, 0, 0);
        }
    EXPECT_EQ(grey, 0) << c.coat_type;
    EXPECT_GT(lit, 0) << "the texts are drawn, " << c.coat_type;
  }
}

// A multi-layer slot's line takes its colorant's name from the table of the slot's class; a
// class byte beyond the four tables (a damaged record) gives the line no name.
TEST(TabletPanels, MultiLayerLinesAreNamedByTheirSlotsClass) {
  constexpr int kId = 5;
  char kept[core::kColorantCategories][64];
  const char* names[core::kColorantCategories] = {"ABSORB", "METAL", "PEARL", "FLOP"};
  for (int c = 0; c < core::kColorantCategories; ++c) {
    std::memcpy(kept[c], core::ColorantName[c][kId], sizeof kept[c]);
    std::memset(core::ColorantName[c][kId], 0, sizeof kept[c]);
    std::strcpy(core::ColorantName[c][kId], names[c]);
  }
  TabletFormulaView view;
  view.coat_type = 108;
  view.batch = 200.0;
  for (int k = 0; k < core::kSlotCount; ++k) view.slots.Ids[k] = -1, view.slots.Layers[k] = 0;
  const std::uint8_t classes[] = {0, 1, 2, 3, 4};
  for (int k = 0; k < 5; ++k) {
    view.slots.Ids[k] = kId;
    view.slots.Classes[k] = classes[k];
    view.slots.Amounts[k] = 10.0;
  }
  auto dc = gfx::Canvas::Recording({340, 660});
  ASSERT_TRUE(PaintTabletFormulaPanel(*dc, {0, 0, 340, 660}, view));
  const gui::testing::Drawing drawn(dc->Calls());
  const char* expected[] = {"ABSORB", "METAL", "PEARL", "FLOP", ""};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const auto at = drawn.TextsAt(58, (k + 2) * 18);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0].text, TabletFormulaLine(k + 1, expected[k], 20.0, 0));
  }
  for (int c = 0; c < core::kColorantCategories; ++c) std::memcpy(core::ColorantName[c][kId], kept[c], sizeof kept[c]);
}

// A solid colour's absorption swatch takes the third step of the colorant's series with white;
// other coat types its first reflectance set.
TEST(TabletPanels, ASolidSwatchShowsTheColorantsSeriesWithWhite) {
  const core::AngleSpectra kept_level = core::ClLevelSpectraW[0][0], kept_step = core::ClStepSpectraW[0][2];
  const int kept_geometries = core::MeasureConditions.GeometryCount, kept_bands = core::MeasureConditions.BandCount;
  const core::SettingsRecord kept_settings = core::SettingsBlock;
  core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
  core::SettingsBlock.ObserverSetting = core::kObserver10;
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.BandCount = 31;
  const auto fill = [](core::AngleSpectra& s, double r) {
    for (auto& g : s) g.fill(r);
  };
  const auto swatch = [](int coat) {
    gfx::Image image = gfx::Image::Create(340, 660);
    gfx::Canvas dc(image);
    TabletFormulaView view;
    for (int i = 0; i < core::kGroupedSlots; ++i) view.formula.Ids[i] = -1;
    view.formula.Ids[0] = 0;
    view.formula.Amounts[0] = 10.0;
    view.batch = 300.0;
    view.coat_type = coat;
    EXPECT_TRUE(PaintTabletFormulaPanel(dc, {0, 0, 340, 660}, view));
    return image.GetPixel(20, 41);  // row 2 of the two-coat layout
  };
  fill(core::ClLevelSpectraW[0][0], 0.2);
  fill(core::ClStepSpectraW[0][2], 0.7);
  const gfx::Color two_coat = swatch(0), solid = swatch(3);
  EXPECT_NE(two_coat, solid);
  fill(core::ClLevelSpectraW[0][0], 0.7);
  EXPECT_EQ(swatch(0), solid) << "the solid swatch is the series step's colour";
  core::ClLevelSpectraW[0][0] = kept_level;
  core::ClStepSpectraW[0][2] = kept_step;
  core::MeasureConditions.GeometryCount = kept_geometries;
  core::MeasureConditions.BandCount = kept_bands;
  core::SettingsBlock = kept_settings;
}

}  // namespace
}  // namespace gui::panels
