#include "gui/images/colour_space_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/colour/gamut_solids.h"
#include "core/data/state/colour_space_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/munsell_space_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "gui/images/munsell_space.h"
#include "gui/images/tests/image_test_state.h"
#include "platform/testkit/driver.h"

namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace synthetic = engine::testing;
using namespace gui::images;

TEST(MunsellLoci, SharesRunFromTheWhiteThroughTheColorantToTheShade) {
  struct Case {
    int s;
    double colorant, black, tio2;
  };
  const Case cases[] = {{0, 0, 0, 100}, {25, 100, 0, 0}, {26, 15.065, 84.935, 0}, {50, 100, 0, 0}, {5, 4, 0, 96}};
  for (const Case& c : cases) {
    double colorant, black, tio2;
    LocusShares(c.s, colorant, black, tio2);
    EXPECT_NEAR(colorant, c.colorant, 1e-3) << c.s;
    EXPECT_NEAR(black, c.black, 1e-3) << c.s;
    EXPECT_NEAR(tio2, c.tio2, 1e-3) << c.s;
    EXPECT_NEAR(colorant + black + tio2, 100, 1e-9);
  }
}

class ColourSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::images::testing::UseSyntheticColorants();
    core::StdBlackIndex = synthetic::kBlack;
    core::StdTiO2Index = synthetic::kWhite;
    // Absorption colorants with primary data: their first panel's first value is set; other
    // tests of the program may have left panels of their own.
    std::memset(core::ClLevelSpectraW, 0, sizeof core::ClLevelSpectraW);
    for (int n : {synthetic::kBlue, synthetic::kYellow, synthetic::kRed}) core::ClLevelSpectraW[n][0][0][0] = 0.3;
    ASSERT_EQ(core::BuildOptimalColourSolid(), 0);
  }
  void TearDown() override { gui::images::testing::ResetTestState(); }
};

TEST_F(ColourSpaceTest, OpeningBuildsLociAndResetsTheSliceButKeepsTheViewKind) {
  testkit::Prompts prompts;  // the Munsell pages are not installed here: each missing file says so
  core::CmsViewKind = 5;
  core::CmsBackground = 2;
  CZQCms viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    EXPECT_EQ(core::CmsViewKind, 5);
    EXPECT_EQ(core::CmsBackground, 0);
    EXPECT_EQ(core::CmsSliceLevel, 0);
    EXPECT_EQ(core::View3DState.offsetZ, -750);
    d.Paint();
    EXPECT_EQ(d.Pixel(2209, 2, 2), gfx::RGB(0, 255, 255));
    EXPECT_EQ(d.Pixel(2203, 2, 2), gfx::RGB(0, 0, 0));
    // Slots in rising colorant number: blue, yellow, red; the rest empty.
    EXPECT_GT(core::ColorantLoci[0][50][0], 0.0f);
    EXPECT_GT(core::ColorantLoci[2][0][0], 0.0f);
    EXPECT_EQ(core::ColorantLoci[3][25][0], 0.0f);
    EXPECT_EQ(core::ColorantLoci[0][25][0], core::ColorantLoci[0][50][0]);  // both the colorant alone
    EXPECT_GT(core::ColorantLoci[0][0][0], core::ColorantLoci[0][26][0]);   // the white above the shade
    // Without pages no notation converts.
    EXPECT_EQ(core::MunsellLabGrid[5][10][4][0], -1.0f);
    d.Click(1149);  // Gamut: indicators only
    EXPECT_EQ(core::CmsDisplayMode, 2);
    d.Click(2192);  // Lab
    EXPECT_EQ(core::CmsViewKind, 0);
    d.Scroll(kCmsSliceBar, ui::SB_THUMBPOSITION, 100);
    EXPECT_EQ(core::CmsSliceLevel, 100);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_GT(prompts.Count(), 0u);
}

// The particle panel draws the first image's particle values, the fractal panel its mean
// L* ranges by box size; both at 4 units of 440 a unit of value.
TEST_F(ColourSpaceTest, TexturePanelsDrawTheirOwnValuesToScale) {
  auto& m = core::MeasurementResult;
  const auto saved = std::make_unique<core::MeasurementResultRecord>(m);
  for (int i = 0; i < 7; ++i) {
    m.Rows[0][0][i] = 35;
    m.Rows[0][1][i] = 60;  // another feature
    m.Grids[0][0][i][12] = 10;
    m.Grids[0][0][i][13] = 60;  // another element
  }
  testkit::Prompts prompts;  // the Munsell pages are not installed here
  CZQCms viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    d.Paint();
    const auto curve_row = [&](int id) {
      const ui::Rect r = d.Control(id).GetClientRect();
      const int x = r.Width() / 2 - 150 * r.Width() / 440;  // between the first two points
      std::vector<int> rows;
      for (int y = 0; y < r.Height(); ++y)
        if (d.Pixel(id, x, y) == gfx::RGB(200, 200, 200)) rows.push_back(y);
      EXPECT_FALSE(rows.empty()) << id;
      return rows.empty() ? -1000.0 : (rows.front() + rows.back()) / 2.0;
    };
    const double particle = curve_row(kCmsParticle), fractal = curve_row(kCmsFractal);
    const int height = d.Control(kCmsParticle).GetClientRect().Height();
    EXPECT_NEAR(fractal - particle, 25 * 4.0 * height / 440, 2.0);
    d.Click(ui::IDCANCEL);
  });
  m = *saved;
}

TEST_F(ColourSpaceTest, Screenshot) {
  testkit::Prompts prompts;
  core::CmsViewKind = 0;
  CZQCms viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    d.Scroll(kCmsSliceBar, ui::SB_THUMBPOSITION, 90);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("colour_space_lab.png"));
    d.Click(2195);  // ab map
    d.Paint();
    EXPECT_TRUE(d.Screenshot("colour_space_ab.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
