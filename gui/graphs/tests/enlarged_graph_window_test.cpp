// The enlarged graph window and its pages, driven headless with five-angle data.

#include "gui/graphs/enlarged_graph_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "gui/graphs/trend_status_painters.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace testkit = platform::testkit;

// The pages take their data from global tables in core rather than from parameters, so the fixture
// refills those globals before each test. Work record 3 holds a blue metallic target and candidate
// 0 a sample built with factor 1.12, which gives the difference pages something to show. Tests
// change the globals in place and rely on the next SetUp to put them back.
class ExGraphTest : public testing::FiveAngleTest {
 protected:
  // The private drive root is set up first, so that it is in place before the C: paths are built
  // and image files are written beneath them.
  void SetUp() override {
    drive_.SetUpRoot();
    FiveAngleTest::SetUp();
    // The image files live under the data folder of the private drive root.
    core::DataFolder = "C:\\Data";
    core::BuildDataPaths();
    // Record numbers count from 0 here and from 1 on screen: index 3 appears in the page heading
    // as "No:04".
    core::CurrentWork = 3;
    // With no history step chosen, the sample on the pages comes from the current candidate,
    // OutputTable[0].
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    auto& work = core::WorkTable[3];
    work = core::WorkRecord{};
    std::snprintf(work.Name, sizeof work.Name, "%s", "Blue Metallic");
    work.TargetSpectra = BlueMetallic();
    for (int g = 0; g < 5; ++g) work.SubstrateSpectra[g].fill(0.08);
    core::OutputTable[0] = core::OutputRecord{};
    core::OutputTable[0].PredictedSpectra = BlueMetallic(1.12);
    // The whole flag array is cleared before the first five are set, so that a ten-angle test
    // cannot leave geometries 6 to 10 switched on for the next one.
    std::fill(std::begin(core::AngleToggles), std::end(core::AngleToggles), 0);
    std::fill(core::AngleToggles, core::AngleToggles + 5, 1);
    // The window keeps its page, scale mode, zoom offset, first row and texture page in globals
    // that outlive it. Without this reset, a test that clicks buttons would change the starting
    // state of the following tests.
    core::ExGraphKind = 0;
    core::ExGraphAutoScale = 1;
    core::ExGraphZoomStep = 0;
    core::ExGraphFirstAngle = 0;
    core::ExGraphTexturePage = 0;
  }
  // The data folder is emptied and the paths rebuilt before the drive root goes, so that no later
  // test is left with paths into the removed root.
  void TearDown() override {
    core::DataFolder.clear();
    core::BuildDataPaths();
    drive_.TearDownRoot();
  }

  static std::filesystem::path ShotDir() { return platform::testkit::ScreenshotDir(); }

  // The recorded calls of one page painted into a frame of the window's size.
  template <class Painter>
  static std::vector<std::string> Record(Painter paint) {
    // A recording canvas keeps its drawing calls as text such as "LineTo(80,375)". The tests can
    // therefore check exact logical coordinates without reading pixels or opening a window.
    auto canvas = gfx::Canvas::Recording({1087, 764});
    paint(*canvas, gfx::Size{1087, 764});
    return canvas->Calls();
  }
  // This is a substring search, so a caller may pass a fragment such as "WARN" or a label without
  // its coordinates. A negative check is therefore strict: the fragment may not occur in any
  // recorded call.
  static bool Has(const std::vector<std::string>& calls, const std::string& text) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(text) != std::string::npos; });
  }

  // The test class already has one fixture as its base, so the drive fixture is held as a member
  // instead. The empty TestBody makes the type concrete, and the two public forwarders let the
  // outer class reach SetUp and TearDown.
  struct Drive : gui::testing::DriveRootTest {
    void TestBody() override {}
    void SetUpRoot() { SetUp(); }
    void TearDownRoot() { TearDown(); }
  } drive_;
};

// ScaleStep returns an index into the table of full scales. It takes the smallest step that holds
// the largest difference, then, in manual mode, adds the zoom offset and limits the result to
// steps 1 to 16. The offset that was really applied is written back, so repeated clicks at either
// end do not pile up.
TEST_F(ExGraphTest, ScaleStepRuleAndZoomWriteBack) {
  struct Case {
    double m;
    int auto_scale, zoom;
    double full;
    int zoom_after;
  };
  // For example, a difference of 5.0 selects step 5. An offset of -20 would lead to step -15, so
  // step 1 is used and the stored offset becomes 1 - 5 = -4.
  for (const Case& c : std::vector<Case>{{0.0, 1, 0, 100, 0},  // no difference: top step
                                         {5.0, 1, 0, 5, 0},    // 5 lies in (4, 5]
                                         {5.01, 1, 0, 8, 0},
                                         {1000, 1, 0, 100, 0},    // beyond the table: top step
                                         {5.0, 0, -20, 1, -4},    // step 5: 1 - 5
                                         {5.0, 0, 30, 100, 11},   // top 16 - 5
                                         {5.0, 1, -3, 5, -3}}) {  // automatic: the offset is ignored
    core::ExGraphAutoScale = c.auto_scale;
    core::ExGraphZoomStep = c.zoom;
    EXPECT_EQ(kPlaneScaleSteps[ScaleStep(kPlaneScaleSteps, kPlaneTopStep, c.m, true)], c.full)
        << c.m << " zoom " << c.zoom;
    EXPECT_EQ(core::ExGraphZoomStep, c.zoom_after) << c.m << " zoom " << c.zoom;
  }
  core::ExGraphAutoScale = 0;
  core::ExGraphZoomStep = -20;
  // Passing false turns zooming off even though manual mode and an offset of -20 are set. The
  // offset must also come back untouched, because the other pages share it.
  EXPECT_EQ(kTextureScaleSteps[ScaleStep(kTextureScaleSteps, kTextureTopStep, 0.0, false)], 80)
      << "the texture page has no zoom";
  // The table also holds 100, so the 80 chosen for a zero difference is not its largest full
  // scale.
  EXPECT_EQ(kTextureScaleSteps[ScaleStep(kTextureScaleSteps, kTextureTopStep, 90.0, false)], 100);
  EXPECT_EQ(core::ExGraphZoomStep, -20);
}

TEST_F(ExGraphTest, SpectralPageScalesByTheLargestReflectance) {
  // The sample's highlight reaches 85 %: full scale 100; lifted to 130 %, 150.
  auto calls = Record([](gfx::Canvas& c, gfx::Size s) { PaintSpectralGraph(c, s); });
  EXPECT_TRUE(Has(calls, "TextOut(0,1050,\"SCALE:100.0\")"));
  // Reflectances are stored as fractions, so 1.3 is 130 %, which no longer fits under 150's lower
  // neighbour and moves the scale up.
  core::OutputTable[0].PredictedSpectra[0][6] = 1.3;
  calls = Record([](gfx::Canvas& c, gfx::Size s) { PaintSpectralGraph(c, s); });
  EXPECT_TRUE(Has(calls, "TextOut(0,1050,\"SCALE:150.0\")"));
  EXPECT_TRUE(Has(calls, "No:04 Blue Metallic"));

  // Target and candidate must both be cleared, because either one could otherwise set the largest
  // reflectance.
  for (auto& g : core::WorkTable[3].TargetSpectra) g.fill(0.0);
  for (auto& g : core::OutputTable[0].PredictedSpectra) g.fill(0.0);
  calls = Record([](gfx::Canvas& c, gfx::Size s) { PaintSpectralGraph(c, s); });
  EXPECT_TRUE(Has(calls, "SCALE:400.0")) << "all reflectances 0: the top full scale";

  // Measure type 0 still draws one set of image-statistic graphs (frames of the profiles).
  core::MeasureConditions.MeasureType = 0;
  calls = Record([](gfx::Canvas& c, gfx::Size s) { PaintSpectralGraph(c, s); });
  // The rectangle is the frame of one profile graph, so counting identical calls counts the sets
  // drawn: one for type 0 and three for type 6.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Rectangle(0,0,140,320)"), 1);
  core::MeasureConditions.MeasureType = 6;
  calls = Record([](gfx::Canvas& c, gfx::Size s) { PaintSpectralGraph(c, s); });
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Rectangle(0,0,140,320)"), 3);

  // NaN data is drawn on the zero line, not across the plot.
  core::OutputTable[0].PredictedSpectra[0][5] = std::numeric_limits<double>::quiet_NaN();
  calls = Record([](gfx::Canvas& c, gfx::Size s) { PaintSpectralGraph(c, s); });
  EXPECT_TRUE(Has(calls, "LineTo(90,0)"));
}

TEST_F(ExGraphTest, ColourPageRowsLabelsAndVerdicts) {
  core::ExGraphKind = 2;
  auto& tol = core::WorkTable[3].Tolerance;
  struct Case {
    int formula;
    const char* label;
  };
  // Formula 7 shares the label of formula 0, so a number without a label of its own still gives a
  // readable row. The loop leaves formula 1 selected for the checks that follow.
  for (const Case& c : {Case{0, "DE*ab "}, Case{5, "CUSTOM"}, Case{7, "DE*ab "}, Case{1, "DE*cmc"}}) {
    tol.DeltaEFormula = static_cast<std::int16_t>(c.formula);
    const auto calls = Record([](gfx::Canvas& cv, gfx::Size s) { PaintColourDifference(cv, s); });
    EXPECT_TRUE(Has(calls, std::string("DLT:  ") + c.label + ":")) << c.formula;
    EXPECT_TRUE(Has(calls, std::string("ACT:  ") + c.label + ":")) << c.formula;
  }
  // No limit at all: WARN; geometry 4's rows start at t = 310.
  auto calls = Record([](gfx::Canvas& cv, gfx::Size s) { PaintColourDifference(cv, s); });
  EXPECT_TRUE(Has(calls, "TextOut(1530,768,\"WARN\")"));
  EXPECT_TRUE(Has(calls, "TextOut(1210,310,\"5: As=110 deg.\")"));

  // A wide dE*ab limit passes every geometry and draws its red circle.
  std::fill(std::begin(tol.DeltaEab), std::end(tol.DeltaEab), 50.0f);
  // DeltaEFormula is still 1 here, so the PASS shows that a dE*ab limit is judged even while
  // another formula is selected for display.
  calls = Record([](gfx::Canvas& cv, gfx::Size s) { PaintColourDifference(cv, s); });
  EXPECT_TRUE(Has(calls, "TextOut(1530,768,\"PASS\")"));
  EXPECT_FALSE(Has(calls, "WARN"));

  // A hidden geometry leaves its place empty.
  core::AngleToggles[1] = 0;
  calls = Record([](gfx::Canvas& cv, gfx::Size s) { PaintColourDifference(cv, s); });
  // Switching a geometry off does not renumber the others: the third one keeps its "3:" label.
  EXPECT_FALSE(Has(calls, "2: As="));
  EXPECT_TRUE(Has(calls, "3: As="));
}

TEST_F(ExGraphTest, ColourPageWithoutSampleShowsZeroDifferences) {
  // With this tight limit, comparing the target against an all-zero spectrum would give a large
  // difference and a FAIL. The page must recognise the missing sample before it judges anything.
  core::WorkTable[3].Tolerance.DeltaEab[0] = 0.1f;  // would fail a real sample
  // An empty candidate, and no candidate chosen at all.
  for (int output : {0, -1}) {
    core::CurrentOutput = output;
    for (auto& g : core::OutputTable[0].PredictedSpectra) g.fill(0.0);
    const auto calls = Record([](gfx::Canvas& cv, gfx::Size s) { PaintColourDifference(cv, s); });
    // Five zero columns are expected, each six characters wide, in place of the differences from a
    // black sample.
    EXPECT_TRUE(Has(calls, "DLT:   0.00   0.00   0.00   0.00   0.00")) << output;
    EXPECT_FALSE(Has(calls, "PASS")) << output;
    EXPECT_FALSE(Has(calls, "FAIL")) << output;
  }
}

// The ACT row and the tolerance figures are measured from the offset standard: the offsets
// turned by the target's hue and moved by the a*, b* offsets.
TEST_F(ExGraphTest, ColourPageActualRowsAndFiguresFollowTheOffsetStandard) {
  auto& tol = core::WorkTable[3].Tolerance;
  // The expected figures are worked out here from the same spectra that the page reads, so the
  // test does not depend on fixed colour numbers.
  const core::ColourTriple t = core::SpectrumToLab(core::WorkTable[3].TargetSpectra[0], 99, 99);
  const core::ColourTriple s = core::SpectrumToLab(core::OutputTable[0].PredictedSpectra[0], 99, 99);
  double h = std::atan2(t[2], t[1]);
  // Adding a full turn brings the angle into 0 to 2 pi; the sine and cosine used below are the
  // same either way.
  if (h < 0) h += 2 * 3.141592653589793;
  struct Case {
    float off_c, off_h, off_a, off_b;
  };
  // The three cases isolate an a* offset, a hue offset, and a chroma offset combined with a b*
  // offset. At a hue of 270 degrees, for example, the last one would move the centre by da = 0 and
  // db = -1 - 1 = -2.
  for (const Case& c : {Case{0, 0, 2, 0}, Case{0, 1, 0, 0}, Case{1, 0, 0, -1}}) {
    // tol refers to the live work record, so this assignment clears the limits and offsets of the
    // previous case before the new ones are set.
    tol = core::ToleranceRecord{};
    tol.DeltaEab[0] = 1.0f;
    tol.OffsetC[0] = c.off_c;
    tol.OffsetH[0] = c.off_h;
    tol.OffsetA[0] = c.off_a;
    tol.OffsetB[0] = c.off_b;
    // The chroma offset points along the target's hue and the hue offset at right angles to it.
    // Turning both by h gives a* and b* components, to which the direct offsets are added.
    const double da_o = c.off_c * std::cos(h) - c.off_h * std::sin(h) + c.off_a;
    const double db_o = c.off_c * std::sin(h) + c.off_h * std::cos(h) + c.off_b;
    const auto calls = Record([](gfx::Canvas& cv, gfx::Size sz) { PaintColourDifference(cv, sz); });
    const std::string where = std::to_string(c.off_c) + " " + std::to_string(c.off_h) + " " + std::to_string(c.off_a);

    EXPECT_TRUE(
        Has(calls, platform::text::Format("OST:   0.00 %6.2f %6.2f %6.2f %6.2f", c.off_a, c.off_b, c.off_c, c.off_h)))
        << where;
    // The lightness difference is left as it is because no lightness offset is set; a* and b* are
    // reduced by the offset of the standard.
    EXPECT_TRUE(Has(
        calls, platform::text::Format("ACT: %6.2f %6.2f %6.2f", s[0] - t[0], s[1] - t[1] - da_o, s[2] - t[2] - db_o)))
        << where;

    const auto scale = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& call) { return call.find("\"SCALE:") != std::string::npos; });
    // This has to be a fatal check, since the next statement dereferences the iterator.
    ASSERT_NE(scale, calls.end());
    // The full scale is read back from the drawn label because the page chooses it automatically.
    // stod stops at the closing quote. Full scale spans 400 logical units, so at a scale of 5 one
    // colour unit is 80 units long and an a* offset of 2 puts the centre at 400 + 160 = 560.
    const double unit = 400.0 / std::stod(scale->substr(scale->find("SCALE:") + 6));
    const double cx = 400 + da_o * unit, cy = 400 + db_o * unit, r = 1.0 * unit;
    // The red circle starts at t = 0 on the right of the offset centre.
    EXPECT_TRUE(Has(calls, platform::text::Format("MoveTo(%d,%d)", static_cast<int>(cx + r), static_cast<int>(cy))))
        << where;
    // Its lightness range on the strip, about the zero ΔL* offset.
    EXPECT_TRUE(Has(calls, platform::text::Format("Rectangle(875,%d,885,%d)", static_cast<int>(400 - r),
                                                  static_cast<int>(400 + r))))
        << where;
  }
}

// The instrument model decides which rows exist, not the data: the same ten values are in place
// for model 5, which omits the 75-degree and G rows, and for model 12, which shows them.
TEST_F(ExGraphTest, TexturePageDrawsThe75DegreeClassOnlyForTheMacI) {
  auto& work = core::WorkTable[3];
  const float tw[10] = {3, 4, 5, 2, 3, 4, 1, 2, 3, 6};
  std::copy(std::begin(tw), std::end(tw), work.TextureValues);
  const float ts[10] = {4, 5, 6, 2.5f, 3, 5, 1, 3, 3, 7};
  std::copy(std::begin(ts), std::end(ts), core::OutputTable[0].TextureValues);
  // A single limit, for the first value, is enough to bring up the verdict text.
  work.ToleranceExt.Values[0] = 1.0f;

  core::CurrentInstrumentModel = 5;
  auto calls = Record([](gfx::Canvas& cv, gfx::Size s) { PaintTextureDifference(cv, s); });
  EXPECT_TRUE(Has(calls, "Sg 45:"));
  EXPECT_FALSE(Has(calls, "Sg 75:"));
  EXPECT_FALSE(Has(calls, "G    :"));
  EXPECT_TRUE(Has(calls, "DT = ")) << "the 15-degree limit gives a verdict";
  // The largest difference between the two sets of values is 1, and the texture scale chosen for
  // it is 5.
  EXPECT_TRUE(Has(calls, "SCALE: 5.0"));

  core::CurrentInstrumentModel = 12;
  calls = Record([](gfx::Canvas& cv, gfx::Size s) { PaintTextureDifference(cv, s); });
  EXPECT_TRUE(Has(calls, "Sg 75:"));
  EXPECT_TRUE(Has(calls, "G    :   6.00   7.00   1.00"));

  // A sample without texture values: zero differences, the sample column 0, the top scale.
  std::fill(std::begin(core::OutputTable[0].TextureValues), std::end(core::OutputTable[0].TextureValues), 0.0f);
  // The target column keeps its values while the difference reads 0.00 rather than -3.00, because
  // an empty sample is not compared. With no difference left, the scale is the one used for zero.
  calls = Record([](gfx::Canvas& cv, gfx::Size s) { PaintTextureDifference(cv, s); });
  EXPECT_TRUE(Has(calls, "Sg 15:   3.00   0.00   0.00"));
  EXPECT_TRUE(Has(calls, "G    :   6.00   0.00   0.00"));
  EXPECT_TRUE(Has(calls, "SCALE:80.0"));
}

// One run goes through the buttons in sequence, and the later checks depend on the state left by
// the earlier clicks.
TEST_F(ExGraphTest, ButtonsZoomScrollAndToggle) {
  core::MeasureConditions.GeometryCount = 10;
  core::ExGraphKind = 2;
  ExGraph dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ExGraphAutoScale, 1);
    // The first zoom click leaves automatic mode and moves one step towards a smaller full scale,
    // hence -1. The neutral button undoes both.
    d.Click(kExGraphZoomInId);
    EXPECT_EQ(core::ExGraphAutoScale, 0);
    EXPECT_EQ(core::ExGraphZoomStep, -1);
    d.Click(kExGraphNeutralId);
    EXPECT_EQ(core::ExGraphAutoScale, 1);
    EXPECT_EQ(core::ExGraphZoomStep, 0);

    // Seven clicks are more than the list can scroll, so the first row has to stop at 4 instead of
    // running past the last geometry.
    for (int i = 0; i < 7; ++i) d.Click(kExGraphAngleDownId);
    EXPECT_EQ(core::ExGraphFirstAngle, 4) << "ten geometries: rows start at 0 to 4";
    d.Click(kExGraphAngleUpId);
    d.Click(kExGraphAngleUpId);
    EXPECT_EQ(core::ExGraphFirstAngle, 2);
    core::AngleToggles[2] = 1;
    // A row button acts on the geometry that is scrolled into it: row 0 plus first angle 2 is flag
    // 2, and row 1 is flag 3.
    d.Click(kExGraphAngleRowIds[0]);
    EXPECT_EQ(core::AngleToggles[2], 0);
    // The swatch shows the state as well: black while the geometry is hidden, and its own colour,
    // yellow here, once it is shown again.
    EXPECT_EQ(d.Pixel(kExGraphSwatchIds[0], 2, 5), gfx::RGB(0, 0, 0));
    d.Click(kExGraphAngleRowIds[1]);  // geometry 3, shown before: hidden now
    EXPECT_EQ(core::AngleToggles[3], 0);
    d.Click(kExGraphAngleRowIds[0]);
    EXPECT_EQ(d.Pixel(kExGraphSwatchIds[0], 2, 5), gfx::RGB(255, 255, 0));

    d.DoubleClickAt({300, 300});
    EXPECT_EQ(core::ExGraphTexturePage, 1);
    d.DoubleClickAt({300, 300});
    EXPECT_EQ(core::ExGraphTexturePage, 0);
    // The return button ends the modal run, so the checks after RunModal see what the closed
    // window left behind.
    d.Click(kExGraphReturnId);
  });
  EXPECT_EQ(core::AngleToggles[2], 1) << "the show flags outlive the window";

  core::MeasureConditions.GeometryCount = 5;
  ExGraph five;
  // The first window closed with its first row at 2, so the 0 seen here comes from opening the
  // window and not from a leftover value.
  testkit::RunModal(five, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ExGraphFirstAngle, 0) << "each opening starts at the first row";
    d.Click(kExGraphAngleDownId);
    EXPECT_EQ(core::ExGraphFirstAngle, 0);
    d.Click(kExGraphReturnId);
  });
}

// Images are written for both parts, both variants and all seven views, 28 files in total. Since
// no file is missing, what gets loaded depends on the measure type alone.
TEST_F(ExGraphTest, ImagesLoadByMeasureType) {
  // Files for every view of the target and candidate 0.
  const gfx::Image bmp = gfx::Image::Create(8, 8);
  for (int part = 0; part <= 1; ++part) {
    for (int variant : {0, 2}) {
      for (int view = 0; view <= 6; ++view) {
        const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, 3, 0, variant, view);
        ASSERT_FALSE(path.empty());
        // The path is a C: path of the program; HostPath turns it into the real location under the
        // private root, where the folders must exist before the image can be saved.
        const auto host = platform::fs::HostPath(path);
        std::filesystem::create_directories(host.parent_path());
        ASSERT_TRUE(bmp.Save(host));
      }
    }
  }
  struct Case {
    int type;
    std::vector<int> loaded;
  };
  // The lists follow a pattern: slots 0 to 3 and 4 to 7 are two groups filled at the same
  // positions, with slot 8 in addition. Type 5, for example, fills 0 and 1, then 4 and 5, then 8.
  // Type 5 comes after type 4, which fills all nine, so flags left over from an earlier window
  // would show up as extra slots.
  for (const Case& c : std::vector<Case>{{0, {}},
                                         {2, {0, 4, 8}},
                                         {4, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                                         {5, {0, 1, 4, 5, 8}},
                                         {6, {0, 1, 2, 4, 5, 6, 8}}}) {
    core::MeasureConditions.MeasureType = c.type;
    ExGraph dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) { d.Click(kExGraphReturnId); });
    std::vector<int> loaded;
    for (int i = 0; i < 9; ++i) {
      if (core::ExGraphImageLoaded[i] == 1) loaded.push_back(i);
    }
    EXPECT_EQ(loaded, c.loaded) << "measure type " << c.type;
  }
}

TEST_F(ExGraphTest, ScreenshotsOfTheReflectanceAndColourDifferenceGraphs) {
  // Limits of two kinds on different geometries, with formula 1 selected, put tolerance figures
  // into the colour difference picture.
  core::WorkTable[3].Tolerance.DeltaEab[0] = 3.0f;
  core::WorkTable[3].Tolerance.DeltaECmc[2] = 2.0f;
  core::WorkTable[3].Tolerance.DeltaEFormula = 1;
  for (int kind : {0, 2}) {
    // The page is selected through this global, so it is set before the window opens.
    core::ExGraphKind = kind;
    ExGraph dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_TRUE(d.Screenshot(ShotDir() / (kind == 0 ? "exgraph_reflectance.png" : "exgraph_cielab.png")));
      // Painted: the frame is black inside and the plot is not empty.
      EXPECT_NE(d.Pixel(kExGraphFrameId, 300, 300), gfx::RGB(240, 240, 240));
      d.Click(kExGraphReturnId);
    });
  }
}

}  // namespace
}  // namespace gui::graphs

namespace gui::graphs {
namespace {

TEST_F(ExGraphTest, TrendDrawsOneSegmentPerValueBetweenExistingSteps) {
  // Empty records matter here, because a step without data must not be joined to its neighbour.
  // The spectra given to steps 0 and 1 make those two count as existing.
  for (auto& step : core::HistoryTable) step = core::HistoryRecord{};
  core::HistoryTable[0].TrialSpectra = BlueMetallic(1.1);
  core::HistoryTable[1].TrialSpectra = BlueMetallic(1.05);
  for (int g = 0; g < 5; ++g) {
    for (int v = 0; v < 4; ++v) {
      core::HistoryTable[0].ColourValues[g][v] = 2.0;
      core::HistoryTable[1].ColourValues[g][v] = 1.0;
    }
  }
  core::CurrentHistoryStep = 1;
  auto calls = Record([](gfx::Canvas& c, gfx::Size s) { PaintHistoryTrend(c, s); });
  // Full scale 2: 2.0 at the top (500), 1.0 halfway (375); five geometries x four values.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "MoveTo(0,500)"), 20);
  // Steps lie 80 units apart and zero lies at 250, so 1.0 at full scale 2 is drawn at 250 + 250 x
  // 1 / 2 = 375.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LineTo(80,375)"), 20);
  EXPECT_FALSE(Has(calls, "MoveTo(80,375)")) << "step 2 has no data: no segment from step 1";
  EXPECT_TRUE(Has(calls, "TextOut(110,955,\"C1\")"));
  // Zoomed in to scale 1, step 0's 2.0 runs past the plot's top (500) to 750, unclipped.
  core::ExGraphAutoScale = 0;
  // The offset is limited to the first step, full scale 1, so step 0's value of 2.0 lands at 250 +
  // 250 x 2 = 750.
  core::ExGraphZoomStep = -20;
  const auto zoomed = Record([](gfx::Canvas& c, gfx::Size s) { PaintHistoryTrend(c, s); });
  EXPECT_TRUE(Has(zoomed, "MoveTo(0,750)"));
  EXPECT_FALSE(Has(zoomed, "IntersectClipRect(0,0,801,501)"));
  // Automatic scaling is restored because the hiding-power check below expects the scale to follow
  // the data.
  core::ExGraphAutoScale = 1;
  core::ExGraphZoomStep = 0;
  // Every step has its two flake halves, drawn whether it holds data or not.
  for (const char* half : {"FillSolidRect(0,", "FillSolidRect(38,", "FillSolidRect(720,", "FillSolidRect(758,"}) {
    // Matching at position 0 selects fills by their left edge. The test for ",1087," leaves out
    // fills as wide as the window, which also start at 0 and would spoil the count of 500 stripes.
    EXPECT_EQ(std::count_if(
                  calls.begin(), calls.end(),
                  [&](const std::string& c) { return c.rfind(half, 0) == 0 && c.find(",1087,") == std::string::npos; }),
              500)
        << half;
  }

  // Hiding-power mode: its own labels, and steps 0 to 2 do not set the scale.
  core::WorkTable[3].CalculationMode = 2;
  // If step 0 were counted, this 40 would set the scale. It is ignored, and the largest value
  // among the empty steps is 0, which selects the top scale.
  core::HistoryTable[0].ColourValues[0][0] = 40.0;
  calls = Record([](gfx::Canvas& c, gfx::Size s) { PaintHistoryTrend(c, s); });
  EXPECT_TRUE(Has(calls, "\"白地\""));
  EXPECT_TRUE(Has(calls, "\"+150\"")) << "only the empty steps 3..9 count: the top scale";
}

TEST_F(ExGraphTest, StatusPanelColumnsAndCalculationState) {
  core::MeasureConditions.GeometryCount = 10;
  std::fill(core::AngleToggles, core::AngleToggles + 10, 1);
  core::CurrentHistoryStep = 2;
  core::HistoryTable[2] = core::HistoryRecord{};
  // A TrialKind of -1 is what the panel reports as an unfinished calculation.
  core::HistoryTable[2].TrialKind = -1;
  // The number is stored from 0 and shown from 1, so 6 reads "07". The fixture's current candidate
  // is 0, so a panel that used it instead would show "01".
  core::HistoryTable[0].StepValue = 6;  // the history started from candidate 7
  // Nine empty images stand for the nine image slots of the window; the panel must pass over them
  // without a drawing call.
  const gfx::Image none[9];
  auto calls = Record([&](gfx::Canvas& c, gfx::Size s) { PaintStatusPanel(c, s, none); });
  EXPECT_TRUE(Has(calls, "\"CANDIDATE: 07\""));
  EXPECT_TRUE(Has(calls, "\"HISTORY: C2\""));
  EXPECT_TRUE(Has(calls, "\"CALCULATE: UNFINISHED\""));
  EXPECT_TRUE(Has(calls, "TextOut(190,1830,"));
  EXPECT_TRUE(Has(calls, "TextOut(330,1830,")) << "geometries 8 to 10 start the second column";
  EXPECT_TRUE(Has(calls, "TextOut(423,1790,\"[No.08]\")"));
  EXPECT_FALSE(Has(calls, "Draw")) << "no image loaded, none drawn";
  // Flake strips of target (0..120), sample (120..240) and substrate (240..300), 600 stripes each.
  for (const char* strip : {"FillSolidRect(0,", "FillSolidRect(120,", "FillSolidRect(240,"}) {
    // Full-width fills are left out here too, since they share the left edge of the target strip.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [&](const std::string& c) {
                              return c.rfind(strip, 0) == 0 && c.find(",1087,") == std::string::npos;
                            }),
              600)
        << strip;
  }
}

}  // namespace
}  // namespace gui::graphs
