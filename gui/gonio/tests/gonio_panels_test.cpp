// The panel kinds of the appearance measurement window's graph areas: their scales, the
// calibration map's colour ramp, the direction-vector sums and what each paints.

#include "gui/gonio/gonio_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/colour/screen_colours.h"
#include "core/data/global_objects.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/led_mixer_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/side_images.h"
#include "gui/gonio/area_views.h"
#include "gui/gonio/gonio_painters.h"
#include "gui/gonio/led_mixer.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace gfx = platform::gfx;

class GonioPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::AreaScaleSettings = core::AreaScaleSettingsRecord{};
    core::GonioGraphSettings = core::GonioGraphSettingsRecord{};
    std::memset(core::SideColourValues, 0, sizeof core::SideColourValues);
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    ResetAllAreaViews();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // the current light falls back to D65
  }
  void TearDown() override {
    SetUp();
    core::SettingsBlock = core::SettingsRecord{};
  }
  // Six rows a side: side A a red flop, side B a bluer, darker one.
  static void Sides() {
    for (int s = 0; s < 2; ++s)
      for (int r = 0; r < 6; ++r) {
        double* c = core::SideColourValues[s][r];
        c[core::kSideL] = 71.3 - 9 * r - 5 * s;
        c[core::kSideC] = 42 - 5 * r - 10 * s;
        c[core::kSideH] = 20 + 200 * s + 5 * r;
        c[core::kSideY] = 40 - 5 * r;
        c[core::kSideX] = c[core::kSideY] * 1.1, c[core::kSideZ] = c[core::kSideY] * (0.8 + 0.3 * s);
        for (int j = 0; j < 35; ++j) core::SideSpectra[s][r][j] = 0.2 + 0.02 * r;
      }
  }
  static gfx::Image Paint(int kind, int rows = 6, int sides = 2) {
    gfx::Image image = gfx::Image::Create(460, 300);
    PaintGonioArea(image, {rows, sides, 0, kind});
    image.Save(platform::testkit::ScreenshotDir() / ("gonio_kind_" + std::to_string(kind) + ".png"));
    return image;
  }
  static int Count(const gfx::Image& image, gfx::Color c) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) n += image.GetPixel(x, y) == c;
    return n;
  }
};

TEST(ColourBandRampTest, SevenBandsFromBlackToWhite) {
  struct Case {
    double c;
    gfx::Color colour;
  } const cases[] = {
      {-0.5, gfx::RGB(0, 0, 0)},        {0, gfx::RGB(0, 0, 0)},        {10, gfx::RGB(0, 0, 255)},
      {20, gfx::RGB(0, 255, 255)},      {35, gfx::RGB(128, 255, 0)},   {40, gfx::RGB(255, 255, 0)},
      {69.86, gfx::RGB(255, 240, 255)}, {70, gfx::RGB(255, 255, 255)}, {120, gfx::RGB(255, 255, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourBandRamp(c.c), c.colour) << c.c;
}

TEST_F(GonioPanelsTest, AxisSpansStepFromTheLargestValueOrKeepTheFixedOne) {
  struct Case {
    double largest, span;
  } const cases[] = {{0, 100}, {0.05, 0.1}, {0.3, 0.3}, {0.31, 0.5}, {42, 50}, {71.3, 80}, {9e6, 8e6}};
  for (const Case& c : cases) {
    core::AreaScaleSettings.scaleStart[1][2] = 7;
    EXPECT_FLOAT_EQ(PanelAxisSpan(1, 2, c.largest), c.span) << c.largest;
    EXPECT_FLOAT_EQ(core::AreaScaleSettings.scaleSpan[1][2], c.span);
    EXPECT_EQ(core::AreaScaleSettings.scaleStart[1][2], 0) << "automatic: the start goes back to 0";
  }
  core::AreaScaleSettings.scaleFixed[1][2] = 1;
  core::AreaScaleSettings.scaleSpan[1][2] = 50;
  core::AreaScaleSettings.scaleStart[1][2] = 200;
  EXPECT_EQ(PanelAxisSpan(1, 2, 1000), 50);
  EXPECT_EQ(core::AreaScaleSettings.scaleStart[1][2], 200);
}

TEST_F(GonioPanelsTest, HuePanelsChooseTheirScalesAndDrawTheSelectedRow) {
  Sides();
  core::SelectedGeometry = 2;
  for (int kind : {4, 25}) {
    core::AreaScaleSettings = core::AreaScaleSettingsRecord{};
    const gfx::Image image = Paint(kind);
    EXPECT_EQ(core::AreaScaleSettings.scaleSpan[0][1], 50) << "C* 42";
    EXPECT_EQ(core::AreaScaleSettings.scaleSpan[0][2], 80) << "L* 71.3";
    EXPECT_GT(Count(image, gfx::RGB(250, 120, 50)), 4) << "side A's mark at row 2, kind " << kind;
    EXPECT_GT(Count(image, gfx::RGB(150, 250, 250)), 4) << "side B's mark";
  }
  // A fixed L* axis keeps what it stores.
  core::AreaScaleSettings.scaleFixed[0][2] = 1;
  core::AreaScaleSettings.scaleSpan[0][2] = 100;
  core::AreaScaleSettings.scaleStart[0][2] = 500;
  Paint(4);
  EXPECT_EQ(core::AreaScaleSettings.scaleSpan[0][2], 100);
  EXPECT_EQ(core::AreaScaleSettings.scaleStart[0][2], 500);
  core::SelectedGeometry = -1;
}

// The selection mark is half-size 10 in logical units on both axes: on an area whose aspect is
// not kept, twice as many pixels a unit up as across make it twice as tall as it is wide.
TEST_F(GonioPanelsTest, HuePanelMarksStretchWithAnAreaThatIsNotKeptSquare) {
  for (int r = 0; r < 2; ++r) {
    double* c = core::SideColourValues[0][r];
    c[core::kSideL] = 50, c[core::kSideC] = 10 + 10 * r, c[core::kSideH] = 90;
  }
  core::SelectedGeometry = 0;
  constexpr gfx::Color kMark = gfx::RGB(250, 120, 50);
  for (const int aspect : {0, 1}) {
    core::GonioGraphSettings.aspectMode[0] = aspect;
    gfx::Image image = gfx::Image::Create(1150, 1100);  // 0.5 pixels a unit across, 1 up
    PaintGonioArea(image, {2, 0, 0, 4});
    int left = image.Width(), right = -1, top = image.Height(), bottom = -1;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width() / 2; ++x)  // the left panel's mark only
        if (image.GetPixel(x, y) == kMark)
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(right, left) << "aspect " << aspect;
    const int wide = right - left + 1, tall = bottom - top + 1;
    if (aspect == 0)
      EXPECT_NEAR(tall, wide, 1) << "kept square: one scale on both axes";
    else
      EXPECT_GT(tall, wide * 3 / 2) << "wide " << wide << ", tall " << tall;
  }
  core::SelectedGeometry = -1;
}

TEST_F(GonioPanelsTest, DirectionVectorsSumTheViewingDirectionsWeightedByReflectance) {
  for (int r = 0; r < 19; ++r)
    for (int b = 0; b < 31; ++b) core::SideSpectra[0][r][b] = 0.5;
  double curves[2][31][3];
  DirectionVectorCurves(0, curves);
  for (int set = 0; set < 2; ++set) {
    const double* v = curves[set][7];
    EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 50, 1e-9) << "100 R along the unit sum";
  }
  // The azimuths come in pairs of opposite sign: nothing across the plane of incidence.
  EXPECT_NEAR(curves[0][0][0], 0, 1e-9);
  // An empty sample: every axis at the default scale of 100.
  std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
  Paint(22);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(core::AreaScaleSettings.scaleSpan[0][k], 100) << k;
}

TEST_F(GonioPanelsTest, CalibrationMapOfUnitGridsIsOneColour) {
  for (auto* g : {&core::RuduMachineParams.BaSO4AngularFactorY, &core::RuduMachineParams.McCorrectionY})
    for (auto& row : *g)
      for (double& v : row) v = 1.0;
  const gfx::Image image = Paint(23);
  EXPECT_GT(Count(image, gfx::RGB(128, 255, 0)), 5000) << "C = 35 over both maps";
  std::memset(&core::RuduMachineParams.BaSO4AngularFactorY, 0, sizeof core::RuduMachineParams.BaSO4AngularFactorY);
  std::memset(&core::RuduMachineParams.McCorrectionY, 0, sizeof core::RuduMachineParams.McCorrectionY);
}

TEST_F(GonioPanelsTest, EveryPanelKindPaintsItsPicture) {
  Sides();
  core::LedMixerState.ResultFigures[0] = 6504;
  core::MeasureConditions.MeasuredGeometryCount = 5;
  for (int kind : {18, 19, 20, 21, 24}) {
    const gfx::Image image = Paint(kind);
    EXPECT_GT(image.Width() * image.Height() - Count(image, gfx::RGB(0, 0, 0)), 200) << kind;
  }
  // The colour image's strips: side A's first row in its display colour between x 600 and 800.
  const gfx::Image strips = Paint(19);
  int rgb[3];
  core::XYZToDisplayRGB({44, 40, 32}, rgb);
  EXPECT_GT(Count(strips, gfx::RGB(rgb[0], rgb[1], rgb[2])), 50);
  core::LedMixerState.ResultFigures[0] = 0;
  core::MeasureConditions.MeasuredGeometryCount = 0;
}

// Side images of the Image Graph: a pattern that tells each source pixel apart, or one colour.
gfx::Image Pattern(int w, int h) {
  gfx::Image image = gfx::Image::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, gfx::RGB(x % 256, y % 256, 77));
  return image;
}
gfx::Image Solid(int w, int h, gfx::Color c) {
  gfx::Image image = gfx::Image::Create(w, h);
  image.Fill(c);
  return image;
}

TEST_F(GonioPanelsTest, ImageGraphShowsTheSidesImagesInNumberedRows) {
  core::ClearSideImageSlots();
  constexpr gfx::Color kBlue = gfx::RGB(0, 0, 200), kYellow = gfx::RGB(200, 200, 0), kWhite = gfx::RGB(255, 255, 255);
  // Side A: a large image (its centre shown), a small one (from its corner), an empty slot and
  // a third image; side B three images.
  const gfx::Image a[4] = {Pattern(400, 200), Solid(50, 40, kBlue), {}, Solid(300, 300, kYellow)};
  for (int slot = 0; slot < 4; ++slot) {
    core::SideImages[0][slot] = a[slot];
    core::SideImagePresent[0][slot] = a[slot].IsNull() ? 0 : 1;
  }
  for (int slot = 0; slot < 3; ++slot) {
    core::SideImages[1][slot] = Solid(200, 100, gfx::RGB(10, 100 + 50 * slot, 10));
    core::SideImagePresent[1][slot] = 1;
  }
  // A 460 x 300 area: cells 184 x 80 from y 30, side A at x 46, side B at x 229.
  const gfx::Image image = Paint(17);
  image.Save(platform::testkit::ScreenshotDir() / "gonio_image_graph.png");
  EXPECT_EQ(image.GetPixel(46, 30), gfx::RGB(108, 60, 77)) << "the crop starts at ((400-184)/2, (200-80)/2)";
  EXPECT_EQ(image.GetPixel(46 + 182, 30 + 79), gfx::RGB((108 + 182) % 256, 60 + 79, 77));
  EXPECT_EQ(image.GetPixel(46, 110), kBlue);
  EXPECT_EQ(image.GetPixel(46 + 49, 110 + 39), kBlue);
  EXPECT_EQ(image.GetPixel(46 + 50, 110), gfx::RGB(0, 0, 0)) << "past the small image the cell stays black";
  EXPECT_EQ(image.GetPixel(46, 190), kYellow) << "the empty slot takes no row";
  for (int k = 0; k < 3; ++k) EXPECT_EQ(image.GetPixel(229 + 100, 30 + 80 * k + 40), gfx::RGB(10, 100 + 50 * k, 10));
  // Captions and the numbers 1 to 3 in both margins, in white.
  auto white_in = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += image.GetPixel(x, y) == kWhite;
    return n;
  };
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(white_in(23, 30 + 80 * k, 23 + 12, 30 + 80 * k + 16), 0) << k;
    EXPECT_GT(white_in(437, 30 + 80 * k, 437 + 12, 30 + 80 * k + 16), 0) << k;
  }
  EXPECT_EQ(white_in(23, 30 + 240, 23 + 12, 300), 0) << "no fourth row";
  EXPECT_GT(white_in(46, 15, 120, 30), 0) << "\" Side A\"";

  // Side B with more images than side A: every row fits in the area.
  core::SideImagePresent[0][1] = core::SideImagePresent[0][3] = 0;
  core::SideImages[1][3] = Solid(200, 100, kYellow);
  core::SideImagePresent[1][3] = 1;
  const gfx::Image more = Paint(17);
  EXPECT_EQ(more.GetPixel(229 + 100, 30 + 60 * 3 + 30), kYellow) << "four rows of 60";
  // No image on side A: nothing at all.
  core::SideImagePresent[0][0] = 0;
  const gfx::Image none = Paint(17);
  EXPECT_EQ(Count(none, gfx::RGB(0, 0, 0)), none.Width() * none.Height());
  core::ClearSideImageSlots();
}

}  // namespace
}  // namespace gui::gonio
