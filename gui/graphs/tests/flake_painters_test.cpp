// The flake appearance images: band angles and bounds, colours read over the aspecular
// angle, the pixel array, grain and sparkle, and the window painters' single copy.

#include "gui/graphs/flake_painters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "appearance/incidence_groups.h"
#include "appearance/tests/appearance_fixture.h"
#include "core/data/settings_block.h"
#include "platform/crt/crt.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr double kDeg = 180.0 / 3.1415926;

class FlakeTest : public appearance_test::AppearanceTest {
 protected:
  void SetUp() override {
    AppearanceTest::SetUp();
    // Light at 45 degrees on the far side; views at 75, 45 and 15 on the near side give the
    // aspecular angles -30, 0 and +30; a bright highlight between two dark flanks.
    const float detection[3] = {75, 45, 15};
    for (int g = 0; g < 3; ++g) Geometry(g, 45, 180, detection[g], 0);
    spectra_[0].fill(0.05);
    spectra_[1].fill(0.8);
    spectra_[2].fill(0.05);
  }
  int BrightestSample(int shading) {
    std::uint16_t px[gui::graphs::kFlakeSamples][3];
    gui::graphs::RenderFlakeImagePixels(spectra_, xyz_, 0, shading, px);
    int best = 0;
    for (int j = 1; j < gui::graphs::kFlakeSamples; ++j)
      if (px[j][1] > px[best][1]) best = j;
    return best;
  }

  core::AngleSpectra spectra_{};
  core::ColourTriple xyz_[10]{};
};

TEST_F(FlakeTest, BandAnglesRunFromPlusToMinus45) {
  float theta = 0, light = 0;
  gui::graphs::FlakeBandAngles(0, 1, theta, light);  // one band: t = 0
  EXPECT_EQ(theta, 0);
  const double odd[5] = {0.4, 0.2, 0, -0.2, -0.4};  // h div 2 = 2
  for (int j = 0; j < 5; ++j) {
    gui::graphs::FlakeBandAngles(j, 5, theta, light);
    EXPECT_FLOAT_EQ(theta, static_cast<float>(std::asin(std::sqrt(2.0) * odd[j]))) << j;
  }
  gui::graphs::FlakeBandAngles(0, 500, theta, light);
  EXPECT_NEAR(theta * kDeg, 45, 1e-4);
  gui::graphs::FlakeBandAngles(499, 500, theta, light);
  EXPECT_NEAR(theta * kDeg, -44.77, 0.01);
  // The pixel array's 301 samples: +45, 0 at sample 150, -45.
  gui::graphs::FlakeBandAngles(0, gui::graphs::kFlakeSamples - 1, theta, light);
  EXPECT_NEAR(theta * kDeg, 45, 1e-4);
  gui::graphs::FlakeBandAngles(150, gui::graphs::kFlakeSamples - 1, theta, light);
  EXPECT_EQ(theta, 0);
  gui::graphs::FlakeBandAngles(300, gui::graphs::kFlakeSamples - 1, theta, light);
  EXPECT_NEAR(theta * kDeg, -45, 1e-4);
  // The light stands IlluminationAngle off the view.
  core::SettingsBlock.GradationAngle = 30;
  gui::graphs::FlakeBandAngles(150, 300, theta, light);
  EXPECT_NEAR(light * kDeg, -30, 1e-4);
}

TEST_F(FlakeTest, BandBoundsPutBandZeroAtTheTopInBothPlacements) {
  int a = 0, b = 0;
  gui::graphs::FlakeBandBounds(0, 0, 800, 0, 4, a, b);  // y upwards: band 0 at the y1 end
  EXPECT_EQ(a, 600);
  EXPECT_EQ(b, 800);
  gui::graphs::FlakeBandBounds(0, 0, 800, 3, 4, a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 200);
  gui::graphs::FlakeBandBounds(1, 10, 110, 0, 3, a, b);  // device pixels: band 0 at y0
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 43);
}

TEST_F(FlakeTest, GroupingTakesInPlaneRowsSortedByIncidenceAndAspecular) {
  Geometry(3, 15, 0, 45, 90);   // out of plane: left out
  Geometry(4, 15, 180, 30, 0);  // a second incidence group at -15
  static float aspec[appearance::kMaxIncidenceGroups][100];
  int counts[appearance::kMaxIncidenceGroups], rows[100], groups = 0;
  float incidence[appearance::kMaxIncidenceGroups];
  appearance::GroupGeometriesByIncidence(aspec, counts, incidence, groups, rows);
  ASSERT_EQ(groups, 2);
  EXPECT_EQ(incidence[0], -45);
  EXPECT_EQ(incidence[1], -15);
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(counts[2], -1);
  EXPECT_EQ(aspec[0][0], -30);
  EXPECT_EQ(aspec[0][2], 30);
  EXPECT_EQ(aspec[1][0], -15);
  EXPECT_EQ((std::vector<int>(rows, rows + 5)), (std::vector<int>{0, 1, 2, 4, -1}));

  std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  Geometry(0, 45, 0, 45, 90);
  appearance::GroupGeometriesByIncidence(aspec, counts, incidence, groups, rows);
  EXPECT_EQ(groups, 0);
}

TEST_F(FlakeTest, TheHighlightFollowsTheLight) {
  EXPECT_EQ(BrightestSample(0), 150);  // light along the view: the highlight at 0 degrees
  core::SettingsBlock.GradationAngle = 30;
  // The mirror direction meets the view at 15 degrees: sample 150 - 300 sin 15 / sqrt 2.
  EXPECT_NEAR(BrightestSample(2), 95, 1);

  // Shading 0 and 1 give the same picture, 2 drops the cosine of the light.
  std::uint16_t s0[gui::graphs::kFlakeSamples][3], s1[gui::graphs::kFlakeSamples][3], s2[gui::graphs::kFlakeSamples][3];
  gui::graphs::RenderFlakeImagePixels(spectra_, xyz_, 0, 0, s0);
  gui::graphs::RenderFlakeImagePixels(spectra_, xyz_, 0, 1, s1);
  gui::graphs::RenderFlakeImagePixels(spectra_, xyz_, 0, 2, s2);
  EXPECT_EQ(std::memcmp(s0, s1, sizeof s0), 0);
  // The light stands 15 degrees off the normal at +45 and further off toward -45: the cosine
  // dims the lower bands more (the last ones, far past the measured angles, are black).
  EXPECT_GT(s2[0][1], s0[0][1]);
  EXPECT_GT(s2[200][1] - s0[200][1], s2[0][1] - s0[0][1]);
}

TEST_F(FlakeTest, ColoursAreClampedAndMissingGeometryIsBlack) {
  spectra_[1].fill(1.6);  // far above white: clamped to 255
  std::uint16_t px[gui::graphs::kFlakeSamples][3];
  gui::graphs::RenderFlakeImagePixels(spectra_, xyz_, 0, 2, px);
  EXPECT_EQ(px[150][1], 255);
  for (const auto& p : px)
    for (auto c : p) EXPECT_LE(c, 255);

  std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  Geometry(0, 45, 0, 45, 90);  // nothing in plane
  gui::graphs::RenderFlakeImagePixels(spectra_, xyz_, 0, 0, px);
  for (const auto& p : px)
    for (auto c : p) EXPECT_EQ(c, 0);
}

TEST_F(FlakeTest, GrainAndSparkle) {
  gui::graphs::FlakeImageLayout layout;
  layout.placement = 1;
  layout.x_left = 0;
  layout.x_right = 60;
  layout.y0 = 0;
  layout.y1 = 40;
  layout.band_count = 4;
  auto paint = [&](const gui::graphs::FlakeSparkle* sparkle) {
    gfx::Image image = gfx::Image::Create(60, 40);
    gfx::Canvas dc(image);
    gui::graphs::PaintFlakeBands(dc, layout, spectra_, xyz_, 0, 0, sparkle);
    dc.Flush();
    return image;
  };
  const gfx::Image plain = paint(nullptr);
  gui::graphs::FlakeSparkle none;  // Si = Sa = 0, G = 0: every cell has the band colour
  const gfx::Image same = paint(&none);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(same.GetPixel(x, y), plain.GetPixel(x, y)) << x << "," << y;

  gui::graphs::FlakeSparkle grain;
  grain.graininess = 20;  // noise of up to 80 % of the band colour, no sparkle (Sa = 0)
  platform::crt::CrtSrand(7);
  const gfx::Image grainy = paint(&grain);
  int differing = 0;
  for (int x = 0; x < 60; ++x) {
    const int base = gfx::GetGValue(plain.GetPixel(x, 20));
    const int g = gfx::GetGValue(grainy.GetPixel(x, 20));
    differing += g != base;
    EXPECT_GE(g, base * 2 / 10 - 1);
    EXPECT_LE(g, std::min(255, base * 18 / 10 + 1));
  }
  EXPECT_GT(differing, 30);

  // An empty x span and no bands paint nothing.
  layout.x_right = layout.x_left;
  auto dc = gfx::Canvas::Recording({60, 40});
  gui::graphs::PaintFlakeBands(*dc, layout, spectra_, xyz_, 0, 0, &grain);
  layout.x_right = 60;
  layout.band_count = 0;
  gui::graphs::PaintFlakeBands(*dc, layout, spectra_, xyz_, 0, 0, nullptr);
  EXPECT_TRUE(dc->Calls().empty());
}

constexpr ui::ControlTemplate kFlakeControls[] = {
    {1000, ui::ControlKind::kFrame, "", 5, 5, 150, 100, ui::SS_BLACKFRAME},
};
constexpr ui::DialogTemplate kFlakeDialog{
    952, "Flake", 170, 120, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kFlakeControls};

TEST_F(FlakeTest, TwoHalvesOfOnePictureLeaveEachOtherAlone) {
  ui::Dialog dlg(kFlakeDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  d.Paint();
  const ui::Window picture = dlg.GetDlgItem(1000);
  const gfx::Rect client = picture.GetClientRect();
  gui::graphs::FlakeImageLayout layout;
  layout.target = client;
  layout.logical_width = 800;
  layout.logical_height = 800;
  layout.placement = 0;
  layout.origin_x = 0;
  layout.origin_y = 1.0f;  // lower left corner
  layout.y0 = 0;
  layout.y1 = 800;
  layout.band_count = 100;
  layout.x_left = 0;
  layout.x_right = 400;
  gui::graphs::PaintFlakeImage(picture, layout, spectra_, xyz_, 0, 0);
  core::AngleSpectra dark = spectra_;
  dark[1].fill(0.1);
  layout.x_left = 400;
  layout.x_right = 800;
  gui::graphs::PaintFlakeImage(picture, layout, dark, xyz_, 0, 0);
  const int mid_y = client.Height() / 2;
  const gfx::Color left = d.Pixel(1000, client.Width() / 4, mid_y);
  const gfx::Color right = d.Pixel(1000, client.Width() * 3 / 4, mid_y);
  EXPECT_GT(gfx::GetGValue(left), gfx::GetGValue(right) + 50);  // the bright half kept its highlight
  EXPECT_GT(gfx::GetGValue(right), 0);
  // Band 0 (+45 degrees, dark flank) is at the top, the highlight in the middle.
  EXPECT_LT(gfx::GetGValue(d.Pixel(1000, client.Width() / 4, 1)), gfx::GetGValue(left));
  d.Screenshot("flake_halves.png");
  dlg.DestroyWindow();
}

TEST_F(FlakeTest, PrintingUsesTwipsWithYUpwards) {
  gui::graphs::FlakeImageLayout layout;
  layout.x_left = 10;
  layout.x_right = 110;
  layout.y0 = 20;
  layout.y1 = 120;
  layout.band_count = 4;
  auto dc = gfx::Canvas::Recording({200, 200});
  gui::graphs::PrintFlakeImage(*dc, 5.7f, 2.2f, layout, spectra_, xyz_, 0, 0, 2.0f, 1.5f);
  std::vector<std::string> fills;
  for (const auto& c : dc->Calls())
    if (c.rfind("FillSolidRect", 0) == 0) fills.push_back(c.substr(0, c.find(",RGB")));
  // x: (10 + 5) x 2 x 1.5 = 45 to (110 + 5) x 3 = 345; y: -(20 + 2 + 25 j) x 2, all negative.
  EXPECT_EQ(fills, (std::vector<std::string>{"FillSolidRect(45,-94,345,-44", "FillSolidRect(45,-144,345,-94",
                                             "FillSolidRect(45,-194,345,-144", "FillSolidRect(45,-244,345,-194"}));
  EXPECT_EQ(dc->GetMapMode(), gfx::MM_TWIPS);
}

TEST_F(FlakeTest, GridAndColourTableMembers) {
  ui::Dialog dlg(kFlakeDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  d.Paint();
  const ui::Window picture = dlg.GetDlgItem(1000);
  const gfx::Rect client = picture.GetClientRect();
  gui::graphs::FlakeImageLayout layout;
  layout.target = client;
  layout.logical_width = layout.logical_height = 800;
  layout.placement = 1;  // ignored: the grid member always maps
  layout.origin_y = 1.0f;
  layout.x_right = 800;
  layout.y1 = 800;
  layout.band_count = 50;
  std::vector<gui::graphs::GridSpectrum> grid(3);
  grid[0].fill(0.05);
  grid[1].fill(0.8);
  grid[2].fill(0.05);
  gui::graphs::PaintFlakeImageOnGrid(picture, layout, grid, xyz_, 0, 0);
  const int mid = client.Height() / 2;
  EXPECT_GT(gfx::GetGValue(d.Pixel(1000, client.Width() - 3, mid)), gfx::GetGValue(d.Pixel(1000, 3, 2)));

  // The colour-table member takes light and view as elevations on opposite sides, so with the
  // light along the view every band looks along the specular direction (entry 30 of 61).
  float table[61][3] = {};
  for (int c = 0; c < 3; ++c) table[30][c] = 1.0f;
  layout.placement = 0;
  gui::graphs::PaintFlakeImageFromColorTable(picture, client.Width(), client.Height(), layout, table, 0);
  // The rounded pi puts the view a hair off the specular entry: 254.99 truncates to 254.
  for (int y : {1, mid, client.Height() - 2}) EXPECT_GE(gfx::GetGValue(d.Pixel(1000, client.Width() / 2, y)), 254) << y;
  // The log-table member: the highlight row's colour at the middle, the flanks' above it;
  // colour source 0 writes the computed XYZ back.
  core::ColourTriple grid_xyz[3]{};
  core::SettingsBlock.GradationAngle = 0;
  gui::graphs::PaintFlakeImageFromLogTables(picture, layout, grid, grid_xyz, 0, 0);
  EXPECT_GT(grid_xyz[1][1], 70);
  EXPECT_LT(grid_xyz[0][1], 10);
  EXPECT_GT(gfx::GetGValue(d.Pixel(1000, client.Width() / 2, mid)),
            gfx::GetGValue(d.Pixel(1000, client.Width() / 2, 2)) + 50);
  grid[0][0] = 0;  // a first value of 0: no tables, nothing drawn over the picture
  const gfx::Color before = d.Pixel(1000, 5, mid);
  gui::graphs::PaintFlakeImageFromLogTables(picture, layout, grid, grid_xyz, 0, 0);
  EXPECT_EQ(d.Pixel(1000, 5, mid), before);

  float flanks[61][3] = {};
  for (int c = 0; c < 3; ++c) flanks[25][c] = flanks[35][c] = 1.0f;
  gui::graphs::PaintFlakeImageFromColorTable(picture, client.Width(), client.Height(), layout, flanks, 0);
  EXPECT_EQ(gfx::GetGValue(d.Pixel(1000, client.Width() / 2, mid)), 0);
  d.Screenshot("flake_colour_table.png");
  dlg.DestroyWindow();
}

}  // namespace
