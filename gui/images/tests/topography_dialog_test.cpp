#include "gui/images/topography_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "core/colour/measurement_image_file.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/measurement_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/state/topography_state.h"
#include "engine/recipe/captured_image_analysis.h"
#include "gui/images/density_ramp.h"
#include "gui/images/lab_analysis.h"
#include "gui/images/tests/image_test_state.h"
#include "gui/images/view_plot.h"
#include "platform/bytes/bytes.h"
#include "platform/testkit/driver.h"
#include "platform/ui/dialog_template.h"

namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace gui::images::topography;

class TopographyViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("orbanth_topography_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    saved_type_ = core::MeasureConditions.MeasureType;
    core::MeasureConditions.MeasureType = 7;  // slots 0 and 2 and two Lab images
    WriteBitmap("S1.BMP", 200, 150, 0);
    WriteBitmap("S3.bmp", 300, 100, 1);
    SetPath(0, "S1.BMP");
    SetPath(2, "S3.bmp");
    // Two Lab images whose lightness climbs down the rows and whose a* waves across them.
    for (int i = 0; i < 2; ++i)
      for (int y = 0; y < core::kMeasureImageRows; ++y)
        for (int x = 0; x < core::kMeasureImageColumns; ++x) {
          float* px = core::MeasurementImageTable[i][y][x];
          px[0] = 30.0f + 40.0f * y / 720 + 5.0f * i;
          px[1] = 20.0f * std::sin(x / 40.0f) * (i ? 0.5f : 1.0f);
          px[2] = 10.0f + y / 36.0f - 10.0f * i;
        }
    ASSERT_EQ(core::AccessMeasureImageFile((dir_ / "S1_LAB.lab").string(), 1), 0);
    for (auto& image : core::MeasurementImageTable)
      for (auto& row : image)
        for (auto& px : row) px[0] = px[1] = px[2] = 0;
  }
  void TearDown() override {
    core::MeasureConditions.MeasureType = saved_type_;
    for (int e = 1; e <= 5; ++e) core::MeasurementImagePath(e)[0] = '\0';
    std::filesystem::remove_all(dir_);
  }
  void WriteBitmap(const char* name, int w, int h, int tint) {
    gfx::Image image = gfx::Image::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.SetPixel(x, y, gfx::RGB(tint ? 40 : x % 256, 120, tint ? 200 : y % 256));
    ASSERT_TRUE(image.Save(dir_ / name));
  }
  void SetPath(int entry, const char* name) {
    std::snprintf(core::MeasurementImagePath(entry + 1), 128, "%s", (dir_ / name).string().c_str());
  }
  std::filesystem::path dir_;
  int saved_type_ = 0;
};

TEST(TopographyTables, ItemsCaptionsAndLabImageCounts) {
  struct Case {
    int variation, first, last, lab_images;
  };
  const Case cases[] = {{1, 1, 1, 0}, {2, 0, 0, 0}, {3, 1, 4, 0}, {4, 0, 4, 0},  {5, 0, 5, 2},
                        {6, 0, 6, 3}, {7, 0, 7, 2}, {8, 0, 7, 3}, {0, -1, -1, 0}};
  for (const Case& c : cases) {
    const LoadItems items = Image3ItemsFor(c.variation);
    int last = -1;
    for (int item : items.items)
      if (item >= 0) last = item;
    EXPECT_EQ(items.items[0], c.first) << c.variation;
    EXPECT_EQ(last, c.last) << c.variation;
    EXPECT_EQ(Image3LabImageCount(c.variation), c.lab_images) << c.variation;
  }
  // Items past the Lab images load the first slot from the first path.
  const struct {
    int item;
    std::optional<int> slot;
  } slots[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 2}, {6, 3}, {7, std::nullopt}, {8, 0}, {99, 0}, {-1, std::nullopt}};
  for (const auto& s : slots) EXPECT_EQ(Image3SlotFor(s.item), s.slot) << s.item;
  EXPECT_STREQ(Image3PageCaption(1, 5), "COLOR 2 IMAGE");
  EXPECT_STREQ(Image3PageCaption(0, 5), "");
  EXPECT_STREQ(Image3PageCaption(3, 2), "75 Deg. IMAGE");
  EXPECT_STREQ(Image3PageCaption(2, 4), "45 Deg. IMAGE");
}

TEST(TopographyTables, CentrePlanesAreDrawnBackToFrontForTheView) {
  struct Case {
    double turn, tilt;
    int view_class;
  };
  const Case cases[] = {{-45, 15, 0}, {-45, -20, 4}, {-45, -10, 0}, {45, 30, 3},  {135, -30, 6}, {-135, 0, 1},
                        {-90, 15, 0}, {0, -40, 0},   {90, 15, 0},   {180, 15, 0}, {312, 15, 0},  {-400, -30, 4}};
  for (const Case& c : cases) EXPECT_EQ(LabPlanesViewClass(c.turn, c.tilt), c.view_class) << c.turn << " " << c.tilt;
  // From above the floor comes first, then a* < 0, b* < 0, a* > 0, b* > 0; from below last.
  const int kTri[5] = {0, 1, 3, 2, 4}, kBelow[5] = {4, 0, 2, 1, 3};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(LabPlanesLayerOrder(0)[n], kTri[n]);
    EXPECT_EQ(LabPlanesLayerOrder(4)[n], kBelow[n]);
  }
}

TEST(TopographyTables, ImagePageLevels) {
  struct Case {
    double m;
    int kind;
    gfx::Color colour;
  } const cases[] = {
      {0.01, 0, gfx::RGB(0, 0, 0)},      // level 0: black, the blue starts at 0
      {0.005, 0, gfx::RGB(50, 50, 50)},  // a negative level is grey
      {100.0, 0, gfx::RGB(255, 255, 255)}, {1000.0, 0, gfx::RGB(255, 255, 255)}, {-1.0, 1, gfx::RGB(50, 50, 50)},
      {100.0, 1, gfx::RGB(255, 255, 255)}, {20.0, 2, gfx::RGB(0, 255, 255)},     {40.0, 2, gfx::RGB(255, 255, 0)},
      {-1.0, 0, gfx::RGB(0, 0, 0)},  // no logarithm: black
  };
  for (const Case& c : cases) EXPECT_EQ(BispectralPageColour(c.m, c.kind), c.colour) << c.m << " kind " << c.kind;
  EXPECT_DOUBLE_EQ(ProfilerPageLevel(-100, 1), 0.0);
  EXPECT_DOUBLE_EQ(ProfilerPageLevel(100, 1), 70.0);
  EXPECT_DOUBLE_EQ(ProfilerPageLevel(2800, 0), 70.0);
  EXPECT_DOUBLE_EQ(ProfilerPageLevel(5, 2), 0.0);
}

TEST_F(TopographyViewerTest, OpeningLoadsTheVariationsSlotsAndAnalysesTheLabFile) {
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    EXPECT_EQ(core::Image3SlotLoaded[0], 1);
    EXPECT_EQ(core::Image3SlotLoaded[1], 0);
    EXPECT_EQ(core::Image3SlotLoaded[2], 1);
    EXPECT_EQ(viewer.SlotImage(2).Width(), 300);
    // "S1.BMP" named the Lab file S1_LAB.lab.
    const auto& t = gui::images::topography::LabTables();
    EXPECT_GT(t.ImageColourCount[0], 1);
    EXPECT_GT(t.ImageColourCount[1], 1);
    EXPECT_EQ(t.ImageColourCount[2], 0);
    EXPECT_GT(t.WindowColourEntropy[0][300], 0.0f);
    EXPECT_EQ(core::Image3LSLevel, 100);
    EXPECT_EQ(d.Get<ui::ComboBox>(kGraphKindCombo).GetCount(), 3);
    // X1: the pan bars cover the whole 512 pixels.
    EXPECT_EQ(d.Get<ui::ScrollBar>(kPanXBar).GetScrollPos(), 0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(TopographyViewerTest, ColourAnalysisOfTheFirstSlotCoversTheAnalysisWindowOnly) {
  // A 600 x 400 colour image, red left of column 300 and blue right of it.
  gfx::Image image = gfx::Image::Create(600, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) image.SetPixel(x, y, x < 300 ? gfx::RGB(200, 30, 30) : gfx::RGB(30, 30, 200));
  ASSERT_TRUE(image.Save(dir_ / "S1.BMP"));
  gui::images::testing::UseDaylightSettings();
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    ASSERT_EQ(core::Image3SlotLoaded[0], 1);
    EXPECT_EQ(core::SampleImageWidth, 600) << "analysed when the viewer opened";
    viewer.AnalyseConfocalImages();
    EXPECT_EQ(core::SampleImageWidth, 600);
    EXPECT_EQ(core::SampleImageHeight, 400);
    long pixels = 0;
    for (const auto& plane : engine::CapturedImageTables.RgbCube)
      for (const auto& row : plane)
        for (std::int32_t c : row) pixels += c;
    EXPECT_EQ(pixels, 512L * 384);
    EXPECT_EQ(engine::CapturedImageTables.RgbCube[200 / 8][30 / 8][30 / 8], 300L * 384);
    // The colour edge at column 300, interior rows of the window; a second run finds the same
    // edge instead of adding to the first one's image.
    EXPECT_EQ(engine::CapturedImageStats.EdgeBlockCount, 2 * (384 - 2));
    viewer.AnalyseConfocalImages();
    EXPECT_EQ(engine::CapturedImageStats.EdgeBlockCount, 2 * (384 - 2));
    d.Click(ui::IDCANCEL);
  });
  core::SettingsBlock = core::SettingsRecord{};
}

// A pure red pixel's chromaticity lies one past the table and is not counted, so it adds an
// RGB cell but no chromaticity cell.
TEST_F(TopographyViewerTest, PurePrimariesHaveNoChromaticityCell) {
  struct Case {
    gfx::Color left;
    int rgb_cells, chromaticity_cells;
    float ratio;
  };
  const gfx::Color grey = gfx::RGB(128, 128, 128);
  gui::images::testing::UseDaylightSettings();
  for (const Case c : {Case{grey, 1, 1, 1.0f}, Case{gfx::RGB(255, 0, 0), 2, 1, 0.5f}}) {
    gfx::Image image = gfx::Image::Create(512, 384);
    for (int y = 0; y < 384; ++y)
      for (int x = 0; x < 512; ++x) image.SetPixel(x, y, x < 256 ? c.left : grey);
    ASSERT_TRUE(image.Save(dir_ / "S1.BMP"));
    CZQImage3 viewer;
    testkit::RunModal(viewer, [&](testkit::Driver& d) {
      const auto& s = engine::CapturedImageStats;
      EXPECT_EQ(s.RgbCellCount, c.rgb_cells);
      EXPECT_EQ(s.ChromaticityCellCount, c.chromaticity_cells);
      EXPECT_FLOAT_EQ(s.ChromaticityRatio, c.ratio);
      d.Click(ui::IDCANCEL);
    });
  }
  core::SettingsBlock = core::SettingsRecord{};
}

// The controls stand at their places in dialog units of the viewer's font.
TEST_F(TopographyViewerTest, ControlsStandAtTheirPlacesInTheViewersFont) {
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    const ui::BaseUnits units = ui::DialogBaseUnits("Meiryo UI", 10);
    const struct {
      int id;
      ui::Rect units;
    } places[] = {{kGraphArea, {2, 2, 596, 371}},          {kPageButton0 + 4, {618, 55, 678, 67}},
                  {kModeLamp0 + 11, {608, 146, 613, 158}}, {kLevelBar, {612, 209, 624, 318}},
                  {kPanXBar, {2, 372, 596, 379}},          {ui::IDCANCEL, {608, 361, 678, 379}}};
    for (const auto& p : places) {
      ui::Rect r = d.Control(p.id).GetWindowRect();
      ui::Window(d.dialog()).ScreenToClient(&r);
      EXPECT_EQ(r, ui::MapDialogRect(p.units, units)) << p.id;
    }
    d.Click(ui::IDOK);
  });
}

TEST_F(TopographyViewerTest, PagesLampsPresetsLevelAndZoom) {
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    d.Click(kPageButton0 + 10);  // Graph-7
    EXPECT_EQ(core::Image3ViewMode, 10);
    d.Paint();
    EXPECT_EQ(d.Pixel(kModeLamp0 + 10, 3, 3), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(kModeLamp0 + 0, 3, 3), gfx::RGB(0, 0, 0));
    d.Scroll(gui::images::kBarTurn, ui::SB_PAGERIGHT);
    EXPECT_EQ(core::View3DState.turnAngle, -40);
    d.Click(kPageButton0 + 10);  // the same page again returns to the TRI view
    EXPECT_EQ(core::View3DState.turnAngle, -45);
    EXPECT_EQ(core::View3DState.offsetZ, -1000);
    EXPECT_EQ(d.Get<ui::ScrollBar>(gui::images::kBarZoom).GetScrollPos(), 100);

    // Each view bar remembers its own last position: a magnification to the turn bar's last
    // position still redraws.
    d.Click(kPageButton0 + 5);
    const ui::Rect area = d.Control(kGraphArea).GetClientRect();
    auto picture = [&] {
      std::vector<gfx::Color> row;
      for (int x = 0; x < area.right; x += 3) row.push_back(d.Pixel(kGraphArea, x, area.bottom / 2));
      return row;
    };
    d.Scroll(gui::images::kBarTurn, ui::SB_THUMBPOSITION, 150);
    const auto turned = picture();
    d.Scroll(gui::images::kBarZoom, ui::SB_THUMBPOSITION, 150);
    EXPECT_EQ(core::View3DState.scaleX, 1.5);
    EXPECT_NE(picture(), turned);

    d.Scroll(kLevelBar, ui::SB_THUMBPOSITION, 149);  // away from a last position another test left
    d.Scroll(kLevelBar, ui::SB_THUMBPOSITION, 150);
    EXPECT_EQ(core::Image3LSLevel, 50);
    d.Scroll(kLevelBar, ui::SB_PAGEDOWN);  // a page is ten levels
    EXPECT_EQ(core::Image3LSLevel, 40);
    // The level bar keeps its last position too: the same position again changes nothing.
    core::Image3LSLevel = 7;
    d.Get<ui::ScrollBar>(kLevelBar).SetScrollPos(20, false);
    d.Scroll(kLevelBar, ui::SB_THUMBPOSITION, 160);
    EXPECT_EQ(core::Image3LSLevel, 7);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kLevelBar).GetScrollPos(), 20);
    d.Scroll(kLevelBar, ui::SB_THUMBPOSITION, 161);
    EXPECT_EQ(core::Image3LSLevel, 39);

    // The instrument view's presets: nearer and smaller, and AB without a turn.
    d.Click(kPageButton0 + 9);
    const struct {
      int button;
      double turn, tilt;
      int turn_bar;
    } presets[] = {{gui::images::kButtonAb, 0, 90, 405}, {gui::images::kButtonLa, 270, 0, 315}};
    for (const auto& c : presets) {
      d.Click(c.button);
      EXPECT_EQ(core::View3DState.turnAngle, c.turn) << c.button;
      EXPECT_EQ(core::View3DState.tiltAngle, c.tilt) << c.button;
      EXPECT_EQ(core::View3DState.viewerDistance, 3000) << c.button;
      EXPECT_EQ(core::View3DState.scaleX, 0.9) << c.button;
      EXPECT_EQ(d.Get<ui::ScrollBar>(gui::images::kBarTurn).GetScrollPos(), c.turn_bar) << c.button;
      EXPECT_EQ(d.Get<ui::ScrollBar>(gui::images::kBarZoom).GetScrollPos(), 60) << c.button;
    }
    d.Click(kPageButton0 + 4);
    d.Click(gui::images::kButtonAb);
    EXPECT_EQ(core::View3DState.turnAngle, 90) << "AB elsewhere keeps its turn";
    EXPECT_EQ(core::View3DState.viewerDistance, 5000);

    d.Choose(kZoomCombo, 2);  // X4
    EXPECT_EQ(core::Image3Zoom, 2);
    d.Scroll(kPanXBar, ui::SB_BOTTOM);
    // Over the analysed 200 x 150 colour image: page 200 / 4 + 1 = 51, limit 149, so the pan
    // is 149 / 2 - 149; down, page 38 and limit 112.
    EXPECT_EQ(core::Image3PanX, 149 / 2 - 149);
    d.Scroll(kPanYBar, ui::SB_TOP);
    EXPECT_EQ(core::Image3PanY, 112 / 2);
    d.Click(ui::IDCANCEL);
  });
}

// The level means stand where the viewer's arrows point: b* along x, a* along y, L* up.
TEST_F(TopographyViewerTest, LevelMeansStandOnTheBoxAxesOfTheirColour) {
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    ClearLabTables();
    LabTables().LevelMeanAB[0][50][0] = 40.0f;  // a*
    LabTables().LevelMeanAB[0][50][1] = 20.0f;  // b*
    d.Click(kPageButton0 + 8);
    ASSERT_EQ(core::Image3ViewMode, 8);
    d.Paint();
    const ui::Rect area = d.Control(kGraphArea).GetClientRect();
    const gfx::Rect picture{0, 0, area.Width(), area.Height()};
    const gui::images::ViewPlot plot{picture};
    gfx::Point at, swapped;
    ASSERT_TRUE(plot.Map(200, 400, 500, at));
    ASSERT_TRUE(plot.Map(400, 200, 500, swapped));
    ASSERT_NE(at, swapped);
    EXPECT_EQ(d.Pixel(kGraphArea, at.x, at.y), gfx::RGB(150, 50, 50));
    EXPECT_NE(d.Pixel(kGraphArea, swapped.x, swapped.y), gfx::RGB(150, 50, 50));
    d.Click(ui::IDCANCEL);
  });
}

// The box page puts a*-b* on the floor (a* along y, b* along x) and L*-a*, L*-b* on the
// walls x = -1000 and y = -1000; a busy patch of each table shows white where its bins lie.
TEST_F(TopographyViewerTest, BoxHeatMapsStandOnTheirPlanes) {
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    ClearLabTables();
    auto& t = LabTables();
    for (int u = -2; u <= 2; ++u)
      for (int w = -2; w <= 2; ++w) {
        t.LabHistogramAB[100 + u][75 + w] = 10000;  // a* +50, b* 0
        t.LabHistogramLA[50 + u][100 + w] = 10000;  // L* 100, a* +50
        t.LabHistogramLB[50 + u][50 + w] = 10000;   // L* 100, b* -50
      }
    d.Click(kPageButton0 + 5);
    ASSERT_EQ(core::Image3ViewMode, 5);
    d.Paint();
    const ui::Rect area = d.Control(kGraphArea).GetClientRect();
    const gui::images::ViewPlot plot{gfx::Rect{0, 0, area.Width(), area.Height()}};
    const auto colour_at = [&](double x, double y, double z) {
      gfx::Point p;
      EXPECT_TRUE(plot.Map(x, y, z, p));
      return d.Pixel(kGraphArea, p.x, p.y);
    };
    const gfx::Color white = gfx::RGB(255, 255, 255);
    EXPECT_EQ(colour_at(0, 500, 0), white);
    EXPECT_NE(colour_at(500, 0, 0), white);
    EXPECT_EQ(colour_at(-1000, 500, 1000), white);
    EXPECT_NE(colour_at(500, -1000, 1000), white);
    EXPECT_EQ(colour_at(-500, -1000, 1000), white);
    EXPECT_NE(colour_at(-1000, -500, 1000), white);
    d.Click(ui::IDCANCEL);
  });
}

// The slice statistics stand on black under every panel, whatever colour the maps above
// them were filled with last.
TEST_F(TopographyViewerTest, LevelSliceStatisticsStandOnBlack) {
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    d.Click(kPageButton0 + 6);
    d.Scroll(kLevelBar, ui::SB_THUMBPOSITION, 149);  // away from a last position another test left
    d.Scroll(kLevelBar, ui::SB_THUMBPOSITION, 150);  // the slice at L* 50, inside both images
    d.Paint();
    const ui::Rect area = d.Control(kGraphArea).GetClientRect();
    const gfx::Rect picture{0, 0, area.Width(), area.Height()};
    for (int k = 0; k < 2; ++k) {
      const gui::images::ViewPlot lower{picture, 4000, 2700, (1300.0f * k + 700) / 4000, 0.85f, false};
      gfx::Point at;
      ASSERT_TRUE(lower.Map(-600, -80, 0, at));  // "Color CT:" and its count
      int text = 0, other = 0;
      for (int y = at.y; y < at.y + 12; ++y)
        for (int x = at.x; x < at.x + 60; ++x) {
          const gfx::Color c = d.Pixel(kGraphArea, x, y);
          if (c == gfx::RGB(220, 220, 0))
            ++text;
          else if (c != gfx::RGB(0, 0, 0))
            ++other;
        }
      EXPECT_GT(text, 0) << "panel " << k;
      EXPECT_EQ(other, 0) << "panel " << k;
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(TopographyViewerTest, MouseActsOnlyOnTheThreeDimensionalPages) {
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    ui::Rect r = d.Control(kGraphArea).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    const ui::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    auto* popup = viewer.View().Popup();
    ASSERT_NE(popup, nullptr);
    // A double click within the picture's size from (575, 297), bounds included, asks the
    // enlarged graph for its spectral page; one short of it leaves the kind alone.
    const ui::Rect size = d.Control(kGraphArea).GetClientRect();
    core::ExGraphKind = 3;
    d.Mouse(ui::WM_LBUTTONDBLCLK, {574, 297}, ui::MK_LBUTTON);
    EXPECT_EQ(core::ExGraphKind, 3);
    d.Mouse(ui::WM_LBUTTONDBLCLK, {575 + size.Width(), 297 + size.Height()}, ui::MK_LBUTTON);
    EXPECT_EQ(core::ExGraphKind, 0);
    // The image page, the level slice and the entropy curves are flat: the mouse leaves the
    // view, the perspective and the hidden settings pop-up alone.
    for (int page : {0, 6, 7, 10}) {
      d.Click(kPageButton0 + page);
      const int p = popup->Positions().p;
      d.Drag({centre.x, centre.y}, {centre.x + 60, centre.y + 40}, 3);
      d.Wheel(centre, 120);
      d.DoubleClickAt(centre);
      EXPECT_EQ(core::View3DState.turnAngle, -45) << page;
      EXPECT_EQ(core::View3DState.tiltAngle, 15) << page;
      EXPECT_EQ(popup->Positions().p, p) << page;
      EXPECT_FALSE(popup->IsWindowVisible()) << page;
    }
    d.Click(kPageButton0 + 4);  // Graph-1
    const int p = popup->Positions().p;
    d.Drag({centre.x, centre.y}, {centre.x + 60, centre.y}, 3);
    EXPECT_EQ(core::View3DState.turnAngle, -45 + 6);
    d.Wheel(centre, 120);
    EXPECT_EQ(popup->Positions().p, p + 10);
    d.DoubleClickAt(centre);
    EXPECT_TRUE(popup->IsWindowVisible());
    // The pop-up stands 210 pixels inside the picture's right edge, at its top.
    const ui::Rect picture = d.Control(kGraphArea).GetWindowRect();
    const ui::Rect shown = popup->GetWindowRect();
    EXPECT_EQ(shown.left, picture.right - 210);
    EXPECT_EQ(shown.top, picture.top);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(TopographyViewerTest, Screenshots) {
  CZQImage3 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_image1.png"));
    d.Click(kPageButton0 + 5);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_lab_box.png"));
    d.Click(kPageButton0 + 4);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_centre_planes.png"));
    d.Click(kPageButton0 + 6);
    d.Scroll(kLevelBar, ui::SB_THUMBPOSITION, 149);  // away from a last position another test left
    d.Scroll(kLevelBar, ui::SB_THUMBPOSITION, 150);  // the slice at L* 50
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_level_slice.png"));
    // Image 0's pixels of L* 50 lie at a* -20..20, b* 20: the first panel's slice map shows
    // them as a line 24 pixels (b* 20 at 0.2 pixels a unit) above its centre, and nothing
    // where b* is 0.
    const auto lit = [&](int y) {
      int n = 0;
      for (int x = 100; x < 180; ++x) n += d.Pixel(kGraphArea, x, y) != gfx::RGB(0, 0, 0);
      return n;
    };
    int line = 0;
    for (int y = 126; y <= 136; ++y) line += lit(y);
    EXPECT_GT(line, 20);
    EXPECT_LT(lit(150), 10);  // the grid's and axes' pixels only
    d.Click(kPageButton0 + 7);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_band_slices.png"));
    d.Click(kPageButton0 + 8);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_mean_paths.png"));
    // The instrument view: the Lab cloud, the guide's bispectral surface, the profiler's map.
    d.Click(kPageButton0 + 9);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_lab_cloud.png"));
    const int model = core::CurrentInstrumentModel;
    platform::bytes::ByteWriter side(core::DatSideBuffer);
    for (int j = 0; j < 31; ++j) {
      side.F32(0xCC + 4 * j, 20.0f + j);
      side.F32(0x1C4 + 4 * j, 25.0f + 0.5f * j);
    }
    for (int k = 0; k < 12; ++k)
      for (int j = 0; j < 35; ++j) side.F32(0x14B0 + 172 * k + 4 * j, 2.0f * k <= j ? 0.5f + 0.2f * (j - 2 * k) : 0);
    core::CurrentInstrumentModel = 43;
    d.Click(kPageButton0 + 9);
    d.Paint();
    EXPECT_EQ(core::SampleImageWidth, 68);
    EXPECT_TRUE(d.Screenshot("topography_bispectral_surface.png"));
    platform::bytes::ByteWriter heights(core::DaCBuffer);
    for (int x = 0; x < 512; ++x)
      for (int y = 0; y < 512; ++y)
        heights.F32((static_cast<std::size_t>(x) * 512 + y) * 4, 60.0f * std::sin(x / 40.0f) * std::cos(y / 50.0f));
    core::CurrentInstrumentModel = 44;
    d.Choose(kGraphKindCombo, 1);  // "3D TopoGraph" in the profiler's list
    d.Choose(kZoomCombo, 2);       // X4
    d.Paint();
    EXPECT_EQ(core::SampleImageWidth, 512);
    EXPECT_TRUE(d.Screenshot("topography_profiler_map.png"));
    // The image pages of the two instruments: the height map in pixels, then the matrix map.
    d.Click(kPageButton0);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_profiler_page.png"));
    const gfx::Rect area = d.Control(kGraphArea).GetClientRect();
    const int x0 = (area.Width() - 512) / 2, y0 = (area.Height() - 512) / 2;
    const float h = 60.0f * std::sin(100 / 40.0f) * std::cos(200 / 50.0f);
    EXPECT_EQ(d.Pixel(kGraphArea, x0 + 100, y0 + 200),
              gui::images::DensityColourRamp(ProfilerPageLevel(h, 1), gui::images::RampSteps::kSixteen));
    // The colour bar has its frame over its white top row.
    EXPECT_EQ(d.Pixel(kGraphArea, x0 + 580, y0 + 6), gfx::RGB(200, 200, 200));
    core::CurrentInstrumentModel = 43;
    d.Choose(kGraphKindCombo, 0);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_bispectral_page.png"));
    core::CurrentInstrumentModel = model;
    std::memset(core::DatSideBuffer, 0, sizeof core::DatSideBuffer);
    std::memset(core::DaCBuffer, 0, sizeof core::DaCBuffer);
    d.Click(kPageButton0 + 10);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_entropy_levels.png"));
    d.Click(kPageButton0 + 11);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("topography_entropy_bands.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
