#include "gui/images/confocal_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/state/confocal_maps.h"
#include "core/data/state/confocal_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measured_lists.h"
#include "engine/recipe/captured_image_analysis.h"
#include "gui/graphs/view3d_presets.h"
#include "gui/images/confocal_colours.h"
#include "gui/images/confocal_views.h"
#include "gui/images/tests/image_test_state.h"
#include "platform/testkit/driver.h"

namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace fs = std::filesystem;
using namespace gui::images;
using namespace gui::images::microscope;

constexpr int W = core::kConfocalWidth, H = core::kConfocalHeight;

void FillOptics(ConfocalMaps& m, auto colour) {
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) {
      const gfx::Color c = colour(x, y);
      m.optics[x][y][0] = static_cast<std::int16_t>(gfx::GetRValue(c));
      m.optics[x][y][1] = static_cast<std::int16_t>(gfx::GetGValue(c));
      m.optics[x][y][2] = static_cast<std::int16_t>(gfx::GetBValue(c));
    }
}

long Occupied(const auto& table) {
  long n = 0;
  for (const auto& row : table)
    for (auto c : row) n += c != 0;
  return n;
}

class ConfocalColoursTest : public ::testing::Test {
 protected:
  void SetUp() override { gui::images::testing::UseDaylightSettings(); }
  void TearDown() override { core::SettingsBlock = core::SettingsRecord{}; }
};

TEST_F(ConfocalColoursTest, OneColourFillsOneCellOfEveryTable) {
  auto& m = ConfocalMapTables();
  FillOptics(m, [](int, int) { return gfx::RGB(180, 90, 60); });
  AnalyseConfocalColours(true, m);
  const auto& t = engine::CapturedImageTables;
  const auto& s = engine::CapturedImageStats;
  float lab[3];
  ConfocalPixelLab(180, 90, 60, lab);
  EXPECT_EQ(core::ConfocalLabMap[700][300][0], lab[0]);
  EXPECT_EQ(core::ConfocalLabMap[700][300][2], lab[2]);
  const int l = static_cast<int>(lab[0]), a = static_cast<int>((lab[1] + 100) / 2),
            b = static_cast<int>((lab[2] + 100) / 2);
  EXPECT_EQ(t.AbTable[a][b], W * H);
  EXPECT_EQ(t.LaTable[l][a], W * H);
  EXPECT_EQ(Occupied(t.AbTable), 1);
  EXPECT_EQ(s.RgbCellCount, 1);
  EXPECT_EQ(s.ChromaticityCellCount, 1);
  EXPECT_EQ(s.AbCellCount, 1);
  EXPECT_FLOAT_EQ(s.AbRatio, 1.0f / 8000);
  EXPECT_EQ(s.PeakPosition[0], l);
  EXPECT_FLOAT_EQ(t.Profiles[0][l], std::sqrt(static_cast<float>(W * H)));
  // One colour has no local change.
  EXPECT_EQ(s.EdgeBlockCount, 0);
  EXPECT_EQ(m.gradient[500][400][0], 0);
}

TEST_F(ConfocalColoursTest, OneAStarEverywhereKeepsTheLineAndASpreadFitsIt) {
  auto& s = engine::CapturedImageStats;
  auto& m = ConfocalMapTables();
  // Rounding in the sums of one repeated a* must not pass for a spread.
  for (const gfx::Color c : {gfx::RGB(180, 90, 60), gfx::RGB(40, 200, 120), gfx::RGB(250, 10, 10)}) {
    s.AbSlope = 0.25f;
    s.AbIntercept = -3.0f;
    FillOptics(m, [c](int, int) { return c; });
    AnalyseConfocalColours(true, m);
    EXPECT_FLOAT_EQ(s.AbSlope, 0.25f);
    EXPECT_FLOAT_EQ(s.AbIntercept, -3.0f);
  }
  // Two colours: the line passes through both.
  const gfx::Color one = gfx::RGB(180, 90, 60), two = gfx::RGB(40, 200, 120);
  FillOptics(m, [&](int x, int) { return x % 2 ? one : two; });
  AnalyseConfocalColours(true, m);
  float p[3], q[3];
  ConfocalPixelLab(180, 90, 60, p);
  ConfocalPixelLab(40, 200, 120, q);
  ASSERT_TRUE(std::isfinite(s.AbSlope));
  EXPECT_NEAR(s.AbSlope * p[1] + s.AbIntercept, p[2], 1e-2);
  EXPECT_NEAR(s.AbSlope * q[1] + s.AbIntercept, q[2], 1e-2);
}

TEST_F(ConfocalColoursTest, BlackIsNoChromaticityAndAnEdgeIsContrast) {
  auto& m = ConfocalMapTables();
  // Black on the left, saturated green on the right: one sharp vertical edge.
  FillOptics(m, [](int x, int) { return x < 512 ? gfx::RGB(0, 0, 0) : gfx::RGB(0, 255, 0); });
  AnalyseConfocalColours(true, m);
  const auto& s = engine::CapturedImageStats;
  EXPECT_EQ(s.RgbCellCount, 2);
  // The pure green's chromaticity 1 lies in the last cell; black has none.
  EXPECT_EQ(s.ChromaticityCellCount, 1);
  EXPECT_EQ(engine::CapturedImageTables.Chromaticity[0][99], W * H / 2);
  // The coarse pair tables: black in the first cell of each, green at 19 on its G axis.
  const auto& coarse = engine::CapturedImageTables.RgbCoarse;
  EXPECT_EQ(coarse[0][0][0], W * H / 2);
  EXPECT_EQ(coarse[0][0][19], W * H / 2);  // R x G
  EXPECT_EQ(coarse[1][0][0], W * H);       // R x B: both colours have neither
  EXPECT_EQ(coarse[2][19][0], W * H / 2);  // G x B
  // The two columns beside the edge, interior rows only, change strongly (and are capped).
  EXPECT_EQ(s.EdgeBlockCount, 2 * (H - 2));
  EXPECT_EQ(m.gradient[511][300][1], 255);
  EXPECT_EQ(m.gradient[200][300][0], 0);
}

TEST_F(ConfocalColoursTest, WithoutOpticsTheTablesAreEmptyAndTheLineStays) {
  auto& s = engine::CapturedImageStats;
  s.AbSlope = 0.25f;
  s.PeakPosition[0] = 33;
  engine::CapturedImageTables.AbTable[10][10] = 5;
  AnalyseConfocalColours(false, ConfocalMapTables());
  EXPECT_EQ(engine::CapturedImageTables.AbTable[10][10], 0);
  EXPECT_EQ(s.RgbCellCount, 0);
  EXPECT_FLOAT_EQ(s.ChromaticityRatio, 0.0f);
  EXPECT_FLOAT_EQ(s.AbSlope, 0.25f);
  EXPECT_EQ(s.PeakPosition[0], 33);
}

TEST(ConfocalProfiles, PeakHalfWidthAndBalance) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> values;  // class, value; the rest 0
    int peak;
    float width, balance;
  };
  const Case cases[] = {
      // A triangle about 40: half level 5 crossed at 39.5 and 40.5.
      {"triangle", {{39, 0}, {40, 10}, {41, 0}}, 40, 1.0f, 100.0f},
      // The last crossing on each side counts: the right one lies past the second maximum.
      {"equal maxima take the lower", {{20, 8}, {60, 8}}, 20, 41.0f, 100.0f},
      // Class 99 is never the peak, though its mass counts to the right.
      {"maximum in the last class", {{10, 2}, {98, 1}, {99, 50}}, 10, 1.0f, 100.0f},
      {"mass on both sides", {{29, 2}, {30, 4}, {31, 6}}, 31, 2.0f, 0.0f},
  };
  for (const Case& c : cases) {
    auto& t = engine::CapturedImageTables;
    std::memset(t.Profiles, 0, sizeof t.Profiles);
    for (auto [k, v] : c.values) t.Profiles[0][k] = t.Profiles[6][k] = v;
    AnalyseConfocalProfiles();
    const auto& s = engine::CapturedImageStats;
    EXPECT_EQ(s.PeakPosition[0], c.peak) << c.name;
    EXPECT_EQ(s.PeakPosition[1], c.peak) << c.name;
    EXPECT_NEAR(s.HalfWidth[0], c.width, 1e-5) << c.name;
    EXPECT_NEAR(s.Balance[0], c.balance, 1e-5) << c.name;
  }
  // An empty L* profile leaves the results of both profiles.
  auto& t = engine::CapturedImageTables;
  std::memset(t.Profiles, 0, sizeof t.Profiles);
  t.Profiles[6][50] = 9;
  AnalyseConfocalProfiles();
  EXPECT_EQ(engine::CapturedImageStats.PeakPosition[1], 31);
}

TEST(ConfocalFolder, FolderOfTheChosenFileAndABoundedListing) {
  EXPECT_EQ(ConfocalFolderOf("C:\\Scope\\Run1\\color.bmp"), "C:\\Scope\\Run1\\");
  EXPECT_EQ(ConfocalFolderOf("/tmp/run/x.csv"), "/tmp/run/");
  EXPECT_EQ(ConfocalFolderOf("color.bmp"), "");
  EXPECT_EQ(ConfocalFolderOf("\\color.bmp"), "\\");
  const fs::path dir = fs::temp_directory_path() / ("orbanth_confocal_list_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int i = 0; i < 510; ++i) std::ofstream(dir / ("f" + std::to_string(1000 + i) + ".txt"));
  const std::string folder = dir.string() + "/";
  EXPECT_EQ(ListConfocalFolder(folder), core::kFolderFileSlots);
  EXPECT_STREQ(core::ReadingFileList.names[0], "f1000.txt");
  EXPECT_STREQ(core::ReadingFileList.names[499], "f1499.txt");
  EXPECT_EQ(std::string(core::ReadingFileList.pattern), folder + "*.*");
  EXPECT_EQ(ListConfocalFolder(folder + "missing/"), 0);
  fs::remove_all(dir);
}

// --- painters

gfx::Image Solid(int w, int h, gfx::Color c) {
  gfx::Image image = gfx::Image::Create(w, h);
  image.Fill(c);
  return image;
}

TEST(ConfocalViews, ImagesCentredTitledAndTiled) {
  gfx::Image canvas_image = gfx::Image::Create(200, 100);
  const gfx::Rect r{0, 0, 200, 100};
  const gfx::Image laser = Solid(200, 100, gfx::RGB(0, 0, 200));
  const gfx::Image big = Solid(300, 300, gfx::RGB(0, 200, 0));
  {
    // Only the laser image: its top-left quarter right of the middle, the rest black.
    const gfx::Image* images[kConfocalImageCount] = {nullptr, &laser, nullptr, nullptr, nullptr};
    gfx::Canvas dc(canvas_image);
    PaintConfocalAllImages(dc, r, images);
  }
  EXPECT_EQ(canvas_image.GetPixel(150, 20), gfx::RGB(0, 0, 200));
  EXPECT_EQ(canvas_image.GetPixel(150, 60), gfx::RGB(0, 0, 0));
  EXPECT_EQ(canvas_image.GetPixel(50, 60), gfx::RGB(0, 0, 0));
  {
    // A scanner image larger than the picture covers it, without a title.
    const gfx::Image* images[kConfocalImageCount] = {nullptr, nullptr, nullptr, nullptr, &big};
    gfx::Canvas dc(canvas_image);
    PaintConfocalImage(dc, r, 4, images);
  }
  EXPECT_EQ(canvas_image.GetPixel(0, 0), gfx::RGB(0, 200, 0));
  EXPECT_EQ(canvas_image.GetPixel(199, 99), gfx::RGB(0, 200, 0));
  {
    // Not loaded: black with the mode's title only.
    const gfx::Image* images[kConfocalImageCount] = {};
    gfx::Canvas dc(canvas_image);
    PaintConfocalImage(dc, r, 0, images);
  }
  EXPECT_EQ(canvas_image.GetPixel(190, 90), gfx::RGB(0, 0, 0));
}

TEST(ConfocalViews, LabBoxPaintsOnlyCellsAboveTheThreshold) {
  core::View3DState = PresetFor(gui::graphs::ViewButton::kTri, -1000).view;
  auto& t = engine::CapturedImageTables;
  std::memset(t.AbTable, 0, sizeof t.AbTable);
  std::memset(t.LaTable, 0, sizeof t.LaTable);
  std::memset(t.LbTable, 0, sizeof t.LbTable);
  const gfx::Rect r{0, 0, 300, 300};
  const auto paint = [&] {
    gfx::Image image = gfx::Image::Create(300, 300);
    gfx::Canvas dc(image);
    PaintConfocalLabBox(dc, r);
    return image;
  };
  const auto whites = [](const gfx::Image& image) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) n += image.GetPixel(x, y) == gfx::RGB(255, 255, 255);
    return n;
  };
  const gfx::Image frame = paint();
  // A lone pixel has level 1, below the threshold: the picture is the frame alone.
  t.AbTable[50][50] = 1;
  const gfx::Image lone = paint();
  for (int y = 0; y < 300; y += 3)
    for (int x = 0; x < 300; x += 3) ASSERT_EQ(lone.GetPixel(x, y), frame.GetPixel(x, y)) << x << "," << y;
  // A count far above 4,900 (level 70) gives white sub-cells about the floor's centre.
  t.AbTable[50][50] = 40000;
  EXPECT_GT(whites(paint()), whites(frame));
  t.AbTable[50][50] = 0;
}

// --- the dialog on a microscope folder

// The colour of height h on the instrument's scale (the inverse of the decoding).
gfx::Color HeightColour(int h) {
  if (h <= 255) return gfx::RGB(0, 0, h);
  if (h <= 510) return gfx::RGB(0, h - 255, 255);
  if (h <= 755) return gfx::RGB(0, 255, std::max(0, 766 - h) < 11 ? 0 : 766 - h);
  if (h <= 1022) return gfx::RGB(h - 755, 255, 0);
  if (h <= 1278) return gfx::RGB(255, 1278 - h, 0);
  return gfx::RGB(255, 0, 0);
}

class ConfocalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::images::testing::UseDaylightSettings();
    root_ = fs::temp_directory_path() / ("orbanth_confocal_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");
  }
  void TearDown() override {
    core::SettingsBlock = core::SettingsRecord{};
    fs::remove_all(root_);
  }
  static void Save(const fs::path& path, int w, int h, auto colour) {
    gfx::Image image = gfx::Image::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.SetPixel(x, y, colour(x, y));
    ASSERT_TRUE(image.Save(path));
  }
  // A folder as the microscope leaves it: two colours, a two-level height image, a laser
  // image and a scanner image whose name differs in case.
  void WriteFolderA() {
    Save(root_ / "a" / "color.bmp", W, H,
         [](int x, int) { return x < 512 ? gfx::RGB(200, 40, 40) : gfx::RGB(40, 60, 200); });
    Save(root_ / "a" / "height.bmp", W, H,
         [](int x, int) { return x < 512 ? gfx::RGB(0, 255, 255) : gfx::RGB(255, 0, 0); });
    Save(root_ / "a" / "laser.bmp", W, H, [](int, int) { return gfx::RGB(90, 90, 90); });
    Save(root_ / "a" / "scaner.BMP", 8, 8, [](int, int) { return gfx::RGB(1, 2, 3); });
    std::ofstream(root_ / "a" / "notes.txt") << "run 1\n";
  }
  // A paint surface under the microscope: a smooth bump of the height scale and a metallic
  // blue with a grain, for the 3D displays.
  void WriteBumpFolder() {
    fs::create_directories(root_ / "c");
    Save(root_ / "c" / "height.bmp", W, H, [](int x, int y) {
      const double dx = (x - 512) / 300.0, dy = (y - 384) / 220.0;
      return HeightColour(static_cast<int>(1279 * std::exp(-(dx * dx + dy * dy))));
    });
    Save(root_ / "c" / "color.bmp", W, H, [](int x, int y) {
      const int grain = ((x * 7919 + y * 104729) % 61) - 30;
      return gfx::RGB(std::clamp(40 + grain + y / 12, 0, 255), std::clamp(70 + grain, 0, 255),
                      std::clamp(150 + grain + x / 10, 0, 255));
    });
  }
  // Reads `folder` through "Read Image", the chooser confirmed as it opens.
  static void ReadFolder(testkit::Driver& d, testkit::Prompts& prompts, const fs::path& folder, const char* file) {
    prompts.AnswerFile((folder / file).string());
    testkit::OnNextModal([](testkit::Driver& chooser) { chooser.Click(ui::IDOK); });
    d.Click(kConfocalReadImage);
  }
  fs::path root_;
};

TEST_F(ConfocalDialogTest, ReadingLoadsTheRecognisedFilesAndAnalysesThem) {
  WriteFolderA();
  Save(root_ / "b" / "color.bmp", W, H, [](int, int) { return gfx::RGB(30, 160, 30); });
  testkit::Prompts prompts;
  CZQImage2 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ConfocalViewMode, 0);
    ReadFolder(d, prompts, root_ / "a", "notes.txt");
    // The chooser only names the folder: a typed name need not be one of its files.
    const auto records = prompts.Scripted().Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].file.must_exist);
    EXPECT_EQ(core::ConfocalImageLoaded[kOptics], 1);
    EXPECT_EQ(core::ConfocalImageLoaded[kLaser], 1);
    EXPECT_EQ(core::ConfocalImageLoaded[kHeight], 1);
    EXPECT_EQ(core::ConfocalImageLoaded[kOpticsLaser], 0);
    EXPECT_EQ(core::ConfocalImageLoaded[kScanner], 0);  // "scaner.BMP" is not the scanner's name
    // Cyan and red are 511 and 1279, scaled by the maximum.
    const auto& m = ConfocalMapTables();
    EXPECT_EQ(m.height[100][300], 199);
    EXPECT_EQ(m.height[900][300], 500);
    // Two colours in the shared tables, as the sample-image viewer will show them.
    EXPECT_EQ(Occupied(engine::CapturedImageTables.AbTable), 2);
    d.Paint();
    EXPECT_EQ(d.Pixel(kConfocalLamp0, 2, 2), gfx::RGB(255, 255, 0));
    EXPECT_TRUE(d.Screenshot("confocal_optics.png"));
    d.Click(kConfocalModeButton0 + 8);
    d.Paint();
    EXPECT_EQ(d.Pixel(kConfocalLamp0, 2, 2), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(kConfocalLamp0 + 8, 2, 2), gfx::RGB(255, 255, 0));
    EXPECT_TRUE(d.Screenshot("confocal_all_images.png"));

    // The second folder has the optics image only: the height image stays the first one's.
    ReadFolder(d, prompts, root_ / "b", "color.bmp");
    EXPECT_EQ(core::ConfocalImageLoaded[kHeight], 1);
    EXPECT_EQ(m.height[900][300], 500);
    EXPECT_EQ(Occupied(engine::CapturedImageTables.AbTable), 1);
    EXPECT_EQ(viewer.Picture(kOptics).GetPixel(900, 300), gfx::RGB(30, 160, 30));
    EXPECT_EQ(prompts.Count(), 0u);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ConfocalDialogTest, CancelledChooserAsksAgainAndAFailedLoadIsReported) {
  WriteFolderA();
  std::ofstream(root_ / "b" / "laser.bmp") << "not a bitmap";
  testkit::Prompts prompts;
  CZQImage2 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    // Cancelling the chooser shows the file dialog again; cancelling that ends the reading.
    prompts.AnswerFile((root_ / "a" / "color.bmp").string());
    prompts.AnswerFile(std::nullopt);
    testkit::OnNextModal([](testkit::Driver& chooser) { chooser.Click(ui::IDCANCEL); });
    d.Click(kConfocalReadImage);
    EXPECT_EQ(core::ConfocalImageLoaded[kOptics], 0);

    ReadFolder(d, prompts, root_ / "a", "color.bmp");
    EXPECT_EQ(core::ConfocalImageLoaded[kLaser], 1);
    ReadFolder(d, prompts, root_ / "b", "laser.bmp");
    EXPECT_EQ(core::ConfocalImageLoaded[kLaser], 0);
    // A file gone between the listing and the reading is told apart from one that is no image.
    fs::create_directories(root_ / "gone");
    std::ofstream(root_ / "gone" / "laser.bmp") << "listed";
    prompts.AnswerFile((root_ / "gone" / "laser.bmp").string());
    testkit::OnNextModal([&](testkit::Driver& chooser) {
      fs::remove(root_ / "gone" / "laser.bmp");
      chooser.Click(ui::IDOK);
    });
    d.Click(kConfocalReadImage);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Load image failed:\n80004005 - Unspecified error",
                                                         "Load image failed:\n80070002 - The system cannot find "
                                                         "the file specified."}));
    d.Click(ui::IDCANCEL);
  });
}

// The turn bar asks whether its position changed before it takes it: a step back to the
// position it last took leaves the bar and the view where another control had moved them.
TEST_F(ConfocalDialogTest, TurnBarAtItsLastPositionChangesNothing) {
  CZQImage2 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    d.Scroll(kBarTurn, ui::SB_THUMBPOSITION, 499);
    d.Scroll(kBarTurn, ui::SB_THUMBPOSITION, 500);
    EXPECT_EQ(core::View3DState.turnAngle, 95);
    d.Get<ui::ScrollBar>(kBarTurn).SetScrollPos(300, true);  // as the settings pop-up moves it
    core::View3DState.turnAngle = -105;
    d.Scroll(kBarTurn, ui::SB_THUMBPOSITION, 500);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTurn).GetScrollPos(), 300);
    EXPECT_EQ(core::View3DState.turnAngle, -105);
    d.Scroll(kBarTurn, ui::SB_THUMBPOSITION, 450);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTurn).GetScrollPos(), 450);
    EXPECT_EQ(core::View3DState.turnAngle, 45);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ConfocalDialogTest, ThreeDimensionalModesStartFromTheirPresetsAndTopsWritesTheFolder) {
  WriteBumpFolder();
  testkit::Prompts prompts;
  CZQImage2 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    ReadFolder(d, prompts, root_ / "c", "color.bmp");
    // The bump's top is the highest height; its foot the lowest.
    EXPECT_EQ(ConfocalMapTables().height[512][384], 500);
    EXPECT_LT(ConfocalMapTables().height[5][5], 20);
    // The view buttons do nothing on an image.
    core::View3DState.viewerDistance = 1234;
    d.Click(kButtonAb);
    EXPECT_EQ(core::View3DState.viewerDistance, 1234);
    d.Click(kConfocalModeButton0 + 5);
    EXPECT_EQ(core::View3DState.viewerDistance, 5000);
    EXPECT_EQ(core::View3DState.turnAngle, -45);
    EXPECT_EQ(core::View3DState.offsetZ, -1000);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("confocal_lab_distribution.png"));
    d.Click(kConfocalModeButton0 + 7);
    EXPECT_EQ(core::View3DState.viewerDistance, 3000);
    EXPECT_EQ(core::View3DState.offsetX, -512);
    EXPECT_EQ(core::View3DState.scaleX, 0.9);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarZoom).GetScrollPos(), 60);
    d.Click(kButtonAb);
    EXPECT_EQ(core::View3DState.turnAngle, 0);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTurn).GetScrollPos(), 405);
    d.Click(kButtonTri);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("confocal_height_3d.png"));

    d.Click(kTopsOutput);
    for (const char* name : {"color.csv", "laser.csv", "height.csv"})
      EXPECT_TRUE(fs::exists(root_ / "c" / name)) << name;
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], "TOPS Data Output Comp,eted.");
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
