// The graph painters of the appearance measurement window: their axis choices, the spectrum
// locus tables and where each puts its grid, labels and locus.

#include "gui/gonio/gonio_painters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/gonio/area_views.h"
#include "gui/gonio/spectrum_locus.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace gfx = platform::gfx;

// Pixels are compared for exact equality, so these colours have to match the ones the painters
// use.
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0), kWhite = gfx::RGB(255, 255, 255);
constexpr gfx::Color kLabel = gfx::RGB(150, 150, 150), kSideADot = gfx::RGB(150, 50, 50);

class GonioPaintersTest : public ::testing::Test {
 protected:
  // 700 x 600 gives one plot unit half a pixel in the planes.
  static constexpr int kW = 700, kH = 600;
  // The painters read their input from global records and write automatic scales back into them,
  // so a span left by one test would change the axes of the next. A selected geometry of -1 means
  // that no row is selected.
  void SetUp() override {
    core::AreaScaleSettings = core::AreaScaleSettingsRecord{};
    core::GonioGraphSettings = core::GonioGraphSettingsRecord{};
    core::GonioGraphSettings.backgroundLightness = 50;
    std::memset(core::SideColourValues, 0, sizeof core::SideColourValues);
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    core::SelectedGeometry = -1;
    ResetAllAreaViews();
    core::SettingsBlock.IlluminantIndexSetting = -1;
  }
  // SetUp is run again to blank what the test wrote. The settings block is replaced afterwards
  // because SetUp itself writes the illuminant index into it.
  void TearDown() override {
    SetUp();
    core::SettingsBlock = core::SettingsRecord{};
  }
  // The arguments go in as rows, sides, area and graph kind, with the area fixed at 0. The picture
  // is also saved under the screenshot folder for viewing; the checks use the returned image.
  static gfx::Image Paint(int kind, int rows, int sides, const std::string& shot) {
    gfx::Image image = gfx::Image::Create(kW, kH);
    PaintGonioArea(image, {rows, sides, 0, kind});
    image.Save(platform::testkit::ScreenshotDir() / ("gonio_" + shot + ".png"));
    return image;
  }
  // The pixel of a plot point: origin at 10 % (6 % for the chromaticity diagram) of the
  // width and 95 % of the height, one plot unit half a pixel.
  static gfx::Point At(double x, double y, double origin_x = 0.1) {
    // Plot heights grow upward and pixel rows downward, hence the subtraction. Plot point (500,
    // 500) lands on column 70 + 250 = 320 and row 570 - 250 = 320.
    return {static_cast<int>(origin_x * kW + x * 0.5), static_cast<int>(0.95 * kH - y * 0.5)};
  }
  // Counts matching pixels in a half-open box cut to the image, so a box reaching over the border
  // is allowed. Text is tested this way, since the exact pixels of a glyph depend on the font.
  static int CountIn(const gfx::Image& image, gfx::Color c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.Height()); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, image.Width()); ++x) n += image.GetPixel(x, y) == c;
    return n;
  }
  static void SetRow(int side, int row, int value, double v) { core::SideColourValues[side][row][value] = v; }
};

// A symmetric axis for 37 takes 40 to either side, giving span 80 from -40. A range axis is
// centred on its data: 0.18 to 0.21 has its middle at 0.195, so span 0.1 starts at 0.145.
// RangeAxis takes the high end first. Values past the last step keep that step.
TEST(PlaneAxisTest, StepsCoverTheDataFromZeroAroundZeroOrAroundTheRange) {
  struct Case {
    const char* rule;
    AxisChoice got;
    bool found;
    double span, start;
  } const cases[] = {
      {"symmetric 37", SymmetricAxis(37), true, 80, -40},
      {"symmetric 0", SymmetricAxis(0), false, 0, 0},
      {"symmetric 0.02", SymmetricAxis(0.02), true, 0.1, -0.05},
      {"symmetric past the table", SymmetricAxis(5e6), true, 8e6, -4e6},
      {"range 0.18..0.21", RangeAxis(0.21, 0.18), true, 0.1, 0.145},
      {"range of one value", RangeAxis(0.2, 0.2), false, 0, 0},
      {"range of exactly the smallest step", RangeAxis(0.1, 0), false, 0, 0},
      {"range below the smallest step", RangeAxis(0.25, 0.2), true, 0.1, 0.175},
      {"from zero 8.5e6", FromZeroAxis(8.5e6), true, 8e6, 0},
      {"from zero 0.05", FromZeroAxis(0.05), true, 0.1, 0},
      {"from zero 0", FromZeroAxis(0), false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.found, c.found) << c.rule;
    // Without a found step the span and start carry no meaning, so only the flag is compared.
    if (!c.found) continue;
    EXPECT_NEAR(c.got.span, c.span, 1e-9) << c.rule;
    EXPECT_NEAR(c.got.start, c.start, 1e-9) << c.rule;
  }
}

// The locus has one point per nanometre from 380, so index 140 is 520 nm and index 320 is 700 nm.
TEST(SpectrumLocusTest, ScanTablesHoldTheInsideOfTheLocus) {
  // Published chromaticities of 520 and 700 nm.
  EXPECT_NEAR(SpectrumLocus(0)[140].x, 0.0743, 0.002);
  EXPECT_NEAR(SpectrumLocus(0)[140].y, 0.8338, 0.002);
  EXPECT_NEAR(SpectrumLocus(0)[320].x, 0.7347, 0.002);
  EXPECT_NEAR(SpectrumLocus(0)[320].y, 0.2653, 0.002);

  LocusLine xy = SpectrumLocus(1);
  // The chromaticity diagram spreads 0 to 0.85 over 1000 plot units. The highest point, near y =
  // 0.834, comes to about 981 and so stays within the 1000 rows scanned below.
  for (LocusPoint& p : xy) p = {p.x * 1000 / 0.85, p.y * 1000 / 0.85};
  // The outline is split near its top, between points 135 and 136, because the scan writes rising
  // segments only: the left edge climbs toward the top from the blue end, the right edge from the
  // red end.
  const LocusScan chromaticity = ScanLocus(xy, 1000, 135, 136);
  LocusLine uv = SpectrumLocus(0);
  for (LocusPoint& p : uv) {
    // Converts x, y to u', v' with z written as 1 - x - y. The white of the cases, u' 0.1978 and
    // v' 0.4683, is what x 0.3127 and y 0.3290 give.
    const double d = p.x + 15 * p.y + 3 * (1 - p.x - p.y);
    p = {4 * p.x / d * 1000, 9 * p.y / d * 1000};
  }
  const LocusScan ucs = ScanLocus(uv, 5001, 140, 141);
  struct Case {
    const char* where;
    const LocusScan& scan;
    double x, y;
    bool inside;
  } const cases[] = {
      {"xy white", chromaticity, 0.31, 0.33, true},
      {"xy green", chromaticity, 0.07, 0.5, true},
      {"xy left of the blue edge", chromaticity, 0.02, 0.2, false},
      {"xy under the line of purples", chromaticity, 0.5, 0.1, false},
      {"xy inside the red edge", chromaticity, 0.6, 0.38, true},
      {"xy outside the red edge", chromaticity, 0.65, 0.38, false},
      {"xy below the plane", chromaticity, 0.3, -0.1, false},
      {"u'v' white", ucs, 0.1978, 0.4683, true},
      {"u'v' left of the blue edge", ucs, 0.1, 0.1, false},
      {"u'v' under the line of purples", ucs, 0.5, 0.1, false},
      {"u'v' above the line of purples", ucs, 0.5, 0.45, true},
  };
  for (const Case& c : cases) {
    // The cases hold references to the two scans, so the address tells which plane a case belongs
    // to and with it the scale from chromaticity to plot units.
    const double f = &c.scan == &chromaticity ? 1000 / 0.85 : 1000;
    EXPECT_EQ(c.scan.Inside(c.x * f, c.y * f), c.inside) << c.where;
  }

  // A narrow axis puts the locus far past the table's rows: the rows held are still right.
  for (LocusPoint& p : uv) p = {(p.x / 1000 - 0.5) * 1000 / 0.01, (p.y / 1000 - 0.5) * 1000 / 0.01};
  // The axis now starts at 0.5 and spans 0.01, so one plot unit is 0.00001. Point (500, 500) is u'
  // = v' = 0.505, inside the locus; column 20000 is u' = 0.7, beyond the red end.
  const LocusScan zoomed = ScanLocus(uv, 5001, 140, 141);
  EXPECT_TRUE(zoomed.Inside(500, 500));
  EXPECT_FALSE(zoomed.Inside(20000, 500));
}

TEST_F(GonioPaintersTest, LabPlaneLabelsEveryTwentiethAndWritesItsAutomaticScale) {
  // The largest magnitude on a* is the negative -37, which checks that the sign does not matter
  // when the step is chosen.
  for (int r = 0; r < 3; ++r) {
    SetRow(0, r, core::kSideL, 60 - 10 * r);
    SetRow(0, r, core::kSideA, r == 1 ? -37 : 10);
    SetRow(0, r, core::kSideB, 5 + r);
  }
  const gfx::Image image = Paint(0, 3, 0, "lab_plane");
  const auto& s = core::AreaScaleSettings;
  // From 37 the a* axis becomes 80 wide starting at -40. The painter writes the automatic choice
  // into the shared settings, where the test reads it back.
  EXPECT_FLOAT_EQ(s.scaleSpan[0][0], 80);
  EXPECT_FLOAT_EQ(s.scaleStart[0][0], -40);
  EXPECT_FLOAT_EQ(s.scaleSpan[0][2], 80);  // L* up to 60 from 0
  // a* labels at every 50 plot units ("-36" at 50), b* and L* labels beside their axes.
  for (const gfx::Point p : {At(50 - 15, -5), At(-85, 55), At(1050, 55)})
    EXPECT_GT(CountIn(image, kLabel, p.x, p.y, p.x + 20, p.y + 10), 0) << p.x << "," << p.y;
  // The centre line a* = 0 is white, the others grey.
  const gfx::Point centre = At(500, 730), other = At(450, 730);
  // Plot unit 500 is -40 + 80 * 500 / 1000 = 0 on a*, the centre line; unit 450 is -4 and belongs
  // to an ordinary line.
  EXPECT_EQ(image.GetPixel(centre.x, centre.y), kWhite);
  EXPECT_EQ(image.GetPixel(other.x, other.y), gfx::RGB(100, 100, 100));
}

TEST_F(GonioPaintersTest, LuvPlaneIsPaintedOnlyInsideTheLocus) {
  for (int axis = 0; axis < 2; ++axis) {
    // Fixed spans of 0.7 from a start of 0 keep the painter from choosing its own axes, so the
    // positions below can be worked out from the chromaticities alone. No rows are painted, so no
    // dot can cover a probed pixel.
    core::AreaScaleSettings.scaleFixed[0][axis] = 1;
    core::AreaScaleSettings.scaleSpan[0][axis] = 0.7f;
  }
  const gfx::Image image = Paint(2, 0, 2, "luv_plane");
  auto plot = [](double u, double v) { return At(u / 0.7 * 1000, v / 0.7 * 1000); };
  // One point lies inside, one below the line of purples and one left of the blue edge; the last
  // two have to keep the black background.
  const gfx::Point white = plot(0.1978, 0.4683), purples = plot(0.5, 0.1), blue = plot(0.08, 0.1);
  EXPECT_NE(image.GetPixel(white.x, white.y), kBlack);
  EXPECT_EQ(image.GetPixel(purples.x, purples.y), kBlack);
  EXPECT_EQ(image.GetPixel(blue.x, blue.y), kBlack);
  // u' labels "%4.2f" every 100 plot units.
  const gfx::Point label = At(100 - 30, -8);
  EXPECT_GT(CountIn(image, kLabel, label.x, label.y, label.x + 25, label.y + 10), 0);
}

TEST_F(GonioPaintersTest, ChromaticityDiagramOutlinesTheLocusAndScalesItsYBar) {
  core::GonioGraphSettings.aspectMode[0] = 0;
  const gfx::Image empty = Paint(5, 1, 0, "yxy_empty");
  EXPECT_FLOAT_EQ(core::AreaScaleSettings.scaleSpan[0][2], 100) << "no Y above 0 gives the span 100";
  const LocusPoint green = SpectrumLocus(1)[140];
  // The outline is taken at whole plot units, so the coordinates are truncated before they become
  // pixels. The count then allows one pixel to each side.
  const gfx::Point p = At(static_cast<int>(green.x * 1000 / 0.85), static_cast<int>(green.y * 1000 / 0.85), 0.06);
  EXPECT_GT(CountIn(empty, kWhite, p.x - 1, p.y - 1, p.x + 2, p.y + 2), 0) << "the outline at 520 nm";

  // A fixed bar of span 50 and stored start 200 starts at 10: Y 35 stands at mid-height.
  core::AreaScaleSettings.scaleFixed[0][2] = 1;
  core::AreaScaleSettings.scaleSpan[0][2] = 50;
  core::AreaScaleSettings.scaleStart[0][2] = 200;
  for (int r = 0; r < 2; ++r) {
    SetRow(0, r, core::kSideL, 50);
    SetRow(0, r, core::kSideSmallX, 0.3);
    SetRow(0, r, core::kSideSmallY, 0.35);
    SetRow(0, r, core::kSideY, r == 0 ? 10 : 35);
  }
  const gfx::Image rows = Paint(5, 2, 0, "yxy_rows");
  // The stored start counts in thousandths of the span: 200 / 1000 * 50 = 10. Y 35 then stands at
  // (35 - 10) / 50 * 1000 = 500, and 1250 is the bar's right edge.
  const gfx::Point mid = At(1250, 500, 0.06);
  EXPECT_EQ(rows.GetPixel(mid.x, mid.y), kSideADot);
  // A side whose first row has no L* is empty.
  SetRow(0, 0, core::kSideL, 0);
  // Only the first row loses its L*. The second row still has its Y of 35 and would mark the same
  // pixel if rows were judged one by one.
  const gfx::Image blank = Paint(5, 2, 0, "yxy_blank_side");
  EXPECT_NE(blank.GetPixel(mid.x, mid.y), kSideADot);
}

TEST_F(GonioPaintersTest, ChromaticityOriginStandsOnAWholePixel) {
  // 6 % of 710 pixels is 42.6: the diagram's origin is pixel 42, so the bar's right edge
  // (1250 units at 710 / 1400 pixels each, 633.9) falls on column 42 + 633, not 676.
  gfx::Image image = gfx::Image::Create(710, 600);
  PaintGonioArea(image, {0, 0, 0, 5});
  // Half the bar's height, well away from its corners, so the pixel row crosses the right edge as
  // a plain vertical line.
  const int y = static_cast<int>(0.95 * 600 - 500 * 710 / 1400.0);
  EXPECT_EQ(image.GetPixel(675, y), kWhite);
  EXPECT_EQ(image.GetPixel(676, y), kBlack);
}

// Inherits the blanking of the shared records and adds the geometry of the sequence graphs, which
// are painted on a square image.
class GonioSequenceTest : public GonioPaintersTest {
 protected:
  // 550 x 550: the logical window of 1100 units at half a pixel each.
  static gfx::Image PaintSequence(int kind, int rows, int sides, const std::string& shot) {
    gfx::Image image = gfx::Image::Create(550, 550);
    PaintGonioArea(image, {rows, sides, 0, kind});
    image.Save(platform::testkit::ScreenshotDir() / ("gonio_" + shot + ".png"));
    return image;
  }
  // The plot of 1000 units has a margin of 50 units on each side. At half a pixel per unit that is
  // 25 pixels, which puts the origin at column 25 and row 550 - 25 = 525.
  static gfx::Point SeqAt(double x, double y) {
    return {static_cast<int>(25 + x * 0.5), static_cast<int>(525 - y * 0.5)};
  }
};

TEST_F(GonioSequenceTest, ScalesPositionsAndCaptionsFollowTheRows) {
  // Without rows there is nothing to scale by, so the defaults appear: 100 for the linear kind and
  // two decades around 1 for the logarithmic one.
  EXPECT_EQ(SequenceCaption(11, ChooseSequenceScales(11, 0, 2)), "SCALE:100.0");
  EXPECT_EQ(SequenceCaption(14, ChooseSequenceScales(14, 0, 2)), "SCALE:from-1.0 to 1.0");

  for (int r = 0; r < 3; ++r) {
    SetRow(0, r, core::kSideL, 95 - 20 * r);
    SetRow(0, r, core::kSideA, r == 0 ? -12 : 30);
    SetRow(0, r, core::kSideB, 5);
    SetRow(0, r, core::kSideC, 40);
    SetRow(0, r, core::kSideH, 250 + 50 * r);
    SetRow(0, r, core::kSideX, r == 0 ? 0.5 : 90);
    SetRow(0, r, core::kSideY, 20);
    SetRow(0, r, core::kSideZ, 10);
    SetRow(1, r, core::kSideL, 150);  // counts only when side B is asked for
  }
  const SequenceScales lab = ChooseSequenceScales(11, 3, 0);
  EXPECT_EQ(lab.first, 100);
  EXPECT_EQ(lab.second, 30);
  // With both sides asked for, side B's L* of 150 counts and lifts the first scale from 100 to
  // 150.
  EXPECT_EQ(ChooseSequenceScales(11, 3, 2).first, 150);
  EXPECT_EQ(ChooseSequenceScales(11, 3, -1).first, 100) << "no side: the default step";
  const SequenceScales lch = ChooseSequenceScales(12, 3, 0);
  // The largest hue, 250 + 2 * 50 = 350, moves up to the next step, 500.
  EXPECT_EQ(lch.second, 500);
  const SequenceScales log = ChooseSequenceScales(14, 3, 0);
  // The smallest X, 0.5, has a logarithm of about -0.3 and the largest, 90, about 1.95, so the
  // axis runs over the whole decades from -1 to 2.
  EXPECT_EQ(log.bottom, -1);
  EXPECT_EQ(log.top, 2);
  EXPECT_EQ(SequenceCaption(14, log), "SCALE:from-1.0 to 2.0");
  EXPECT_EQ(SequenceCaption(13, ChooseSequenceScales(13, 3, 0)), "SCALE:100.0");
  struct Case {
    int kind;
    const SequenceScales& scales;
    int curve;
    double value;
    int y;
  } const cases[] = {
      {11, lab, 0, 95, 950}, {11, lab, 1, -12, 300}, {11, lab, 1, 30, 1000},
      {11, lab, 2, 0, 500},  {12, lch, 1, 40, 40},   {12, lch, 2, 250, 750},
      {14, log, 0, 10, 666}, {14, log, 0, 0, 333},   {14, log, 0, -5, 333},
  };
  // L* 95 on 100 stands at 950. The centred a* of -12 on 30 stands at 500 - 12 / 30 * 500 = 300.
  // On the three decades 10 stands at (1 + 1) / 3 * 1000 = 666; zero and negative values have no
  // logarithm and are placed like 1, at 333.
  for (const Case& c : cases)
    EXPECT_EQ(SequencePlotY(c.kind, c.scales, c.curve, c.value), c.y) << c.kind << " " << c.value;
}

TEST_F(GonioSequenceTest, GridFollowsTheBandsAndTheCentredPairStandsOnTheMiddleLine) {
  for (int r = 0; r < 4; ++r) {
    SetRow(0, r, core::kSideL, 60);
    SetRow(0, r, core::kSideB, 10);
  }
  const gfx::Color grid = gfx::RGB(110, 110, 110);
  // The grid is checked without rows as well as with four, since it depends on the bands and not
  // on how many rows are measured.
  for (int rows : {0, 4}) {
    const gfx::Image image = PaintSequence(11, rows, 0, "lab_sequence_" + std::to_string(rows));
    for (int k = 1; k < 31; ++k) {
      const gfx::Point p = SeqAt(k * 1000 / 31, 50);
      EXPECT_EQ(image.GetPixel(p.x, p.y), grid) << "band line " << k << " rows " << rows;
    }
    EXPECT_GT(CountIn(image, gfx::RGB(255, 0, 0), 25, 0, 200, 20), 0) << "caption";
    // a* of 0 lies along the middle line.
    const gfx::Point middle = SeqAt(333, 500);
    // With rows the a* curve covers the middle grid line; without them the same pixel shows the
    // line itself.
    EXPECT_EQ(image.GetPixel(middle.x, middle.y), rows ? gfx::RGB(255, 100, 100) : grid);
  }
  // The logarithmic graph over two decades: lines at log10(k) and 1 + log10(k).
  const gfx::Image log = PaintSequence(14, 0, 0, "log_sequence");
  // Two decades share 1000 units, 500 each, so the line for 2 stands at 0.301 * 500 = 150. Column
  // 16 lies left of the first band line at 1000 / 31 = 32, so only a horizontal line can colour
  // it.
  for (double v : {std::log10(2.0), std::log10(5.0), 1.0, 1 + std::log10(3.0)}) {
    const gfx::Point p = SeqAt(16, static_cast<int>(v * 1000 / 2));
    EXPECT_EQ(log.GetPixel(p.x, p.y), grid) << v;
  }
}

// Reflectance is scaled in percent and K/S is (1 - R)^2 / 2R. R 0.0005 gives about 999 and so span
// 1000; R 0.3 gives 0.817 and so span 1.
TEST_F(GonioSequenceTest, SpectralScalesStepFromTheLargestValueOrTheFixedEntry) {
  auto fill = [](int side, double r) {
    for (int b = 0; b < core::kSideRowValues; ++b) core::SideSpectra[side][0][b] = r;
  };
  struct Case {
    double a, b;  // reflectance of side A and side B
    int sides;
    double ref_span, ks_span;
  } const cases[] = {
      {0, 0, 2, 100, 0.1},     {0.0005, 0, 0, 0.1, 1000}, {0.85, 0, 0, 100, 0.1}, {1.0, 0, 0, 100, 0.1},
      {1.005, 0, 0, 150, 0.1}, {0.3, 0.6, 1, 80, 1},      {0.3, 0.6, 0, 30, 1},   {0.3, 0.6, -1, 30, 1},
  };
  for (const Case& c : cases) {
    fill(0, c.a);
    fill(1, c.b);
    // In these cases sides 1 still counts side A: side B's 0.6 has a K/S of only 0.133, yet the
    // span is 1, which comes from side A's 0.3. Sides -1 is scaled like side A alone.
    const SpectralScales sc = ChooseSpectralScales(0, 2, 1, c.sides);
    EXPECT_DOUBLE_EQ(sc.ref.span, c.ref_span) << c.a << " " << c.sides;
    EXPECT_NEAR(sc.ks.span, c.ks_span, 1e-9) << c.a << " " << c.sides;
    EXPECT_FLOAT_EQ(core::AreaScaleSettings.scaleSpan[0][1], c.ref_span);
  }
  // The captions use the spectra left by the last case, 0.3 on side A, which is why they show 30
  // and 1.
  EXPECT_EQ(SpectralCaption(7, 2, ChooseSpectralScales(0, 2, 1, 0), {}), "SCALE Ref:30.0 K/S: 1.00");
  EXPECT_EQ(SpectralCaption(7, 1, ChooseSpectralScales(0, 1, 1, 0), {}), "SCALE: 1.0");
  // A fixed axis keeps its span and counts its start in thousandths of it; only the shown
  // quantity's automatic axis is written.
  auto& s = core::AreaScaleSettings;
  s = core::AreaScaleSettingsRecord{};
  s.scaleFixed[0][1] = 1;
  s.scaleSpan[0][1] = 50;
  s.scaleStart[0][1] = 100;
  const SpectralScales fixed = ChooseSpectralScales(0, 0, 1, 0);
  EXPECT_DOUBLE_EQ(fixed.ref.span, 50);
  // A start of 100 thousandths of the span 50 is 5 percent.
  EXPECT_DOUBLE_EQ(fixed.ref.start, 5);
  EXPECT_FLOAT_EQ(s.scaleSpan[0][2], 0) << "K/S not shown";

  struct Decades {
    double low, high;
    int variant, bottom, top;
  } const decades[] = {{0.02, 0.9, 0, -2, 1}, {0.01, 0.9, 0, -3, 1}, {0.5, 0.5, 1, -1, 1}};
  for (const Decades& d : decades) {
    fill(0, d.high);
    // One band takes the low value and the rest the high one, so the smallest and largest of the
    // row are both known.
    core::SideSpectra[0][0][5] = d.low;
    const DecadeRange r = ChooseLogSpectralDecades(d.variant, 1, 0);
    // 0.02 has a logarithm of about -1.7 and ends at -2. 0.01 stands on the line of -2 itself and
    // takes one decade more, -3. For variant 1 the K/S of 0.5 is 0.25, which ends at -1.
    EXPECT_EQ(r.bottom, d.bottom) << d.low;
    EXPECT_EQ(r.top, d.top) << d.low;
  }
  EXPECT_EQ(SpectralCaption(15, 0, {}, {-2, 1}), "SCALE:-2.0 -  1.0");
}

TEST_F(GonioSequenceTest, SpectralBandsFollowTheMeasurementRangeOnTheRowsLayout) {
  auto& range = core::SettingsBlock.WavelengthRange;
  // The calculation range stays at 400..700 nm every 10 nm; the graphs do not follow it.
  auto& calculation = core::SettingsBlock.DataWavelengthRange;
  calculation[0] = 400, calculation[1] = 700, calculation[2] = 10;
  core::MeasureConditions.BandCount = 31;
  struct Case {
    int start, step, count;
    int first_nm, first_slot, bands;
  } const cases[] = {
      {400, 10, 31, 400, core::kSideBand400, 31}, {390, 10, 31, 390, 0, 31},
      {400, 20, 16, 400, core::kSideBand400, 16}, {390, 10, 35, 390, 0, 35},  // the whole row: 390..730 nm
      {405, 10, 31, 400, core::kSideBand400, 31},                             // off the layout: 400..700 nm
      {400, 0, 31, 400, core::kSideBand400, 31},
  };
  for (const Case& c : cases) {
    // The end entry range[1] is left alone, because the bands follow from start, step and count:
    // 390 with 35 bands of 10 nm ends at 390 + 34 * 10 = 730.
    range[0] = c.start, range[2] = c.step;
    core::MeasureConditions.InstrumentBandCount2 = c.count;
    const std::vector<SpectralBand> bands = SpectralBands();
    // Asserted rather than expected, since the next lines read the first element and an empty list
    // has none.
    ASSERT_EQ(static_cast<int>(bands.size()), c.bands) << c.start << "/" << c.step;
    EXPECT_EQ(bands[0].nm, c.first_nm);
    EXPECT_EQ(bands[0].slot, c.first_slot);
  }
  // The fixture does not reset the measurement conditions, so the band counts are put back here.
  core::MeasureConditions = core::MeasureConditionsRecord{};
}

TEST_F(GonioSequenceTest, SpectralGraphShowsTheSpectrumLabelledLinesAndTheCurves) {
  auto& range = core::SettingsBlock.WavelengthRange;
  range[0] = 400, range[1] = 700, range[2] = 10;
  auto& s = core::AreaScaleSettings;
  s.scaleFixed[0][1] = 1;
  s.scaleSpan[0][1] = 100;
  s.scaleStart[0][1] = 50;  // 5 %: the curves stand 50 units lower
  // A reflectance of 0.5 is 50 percent, and less the start of 5 percent it stands at 45 / 100 *
  // 1000 = 450, the height probed for the curve.
  for (int b = 0; b < core::kSideRowValues; ++b) core::SideSpectra[0][0][b] = 0.5;
  const gfx::Image image = PaintSequence(7, 1, 0, "spectral");
  for (int x : {0, 333, 666, 1000}) {
    const gfx::Point label = SeqAt(x - 25, -10);
    EXPECT_GT(CountIn(image, gfx::RGB(200, 200, 200), label.x, label.y, label.x + 30, label.y + 16), 0) << x;
  }
  // The 31 bands leave 30 intervals, so 500 nm stands at 10 * 1000 / 30 = 333 and 410 nm at 33.
  // Only the labelled line has the stronger colour.
  const gfx::Point line500 = SeqAt(333, 550), line410 = SeqAt(33, 550), curve = SeqAt(50, 450);
  EXPECT_EQ(image.GetPixel(line500.x, line500.y), gfx::RGB(180, 180, 0));
  EXPECT_EQ(image.GetPixel(line410.x, line410.y), gfx::RGB(110, 110, 110));
  EXPECT_EQ(image.GetPixel(curve.x, curve.y), gfx::RGB(200, 200, 200));
  // Spectrum colours behind the plot: bluish on the left, reddish on the right.
  const gfx::Point blue = SeqAt(150, 950), red = SeqAt(880, 950);
  // Both probes stand at height 950, far above the curve at 450. Columns 150 and 880 correspond to
  // about 445 and 664 nm.
  const gfx::Color cb = image.GetPixel(blue.x, blue.y), cr = image.GetPixel(red.x, red.y);
  EXPECT_GT(gfx::GetBValue(cb), gfx::GetRValue(cb));
  EXPECT_GT(gfx::GetRValue(cr), gfx::GetBValue(cr));
  // Darker toward the bottom.
  EXPECT_LT(gfx::GetRValue(SpectrumColumnColour(450, 0)), gfx::GetRValue(SpectrumColumnColour(450, 499)));
}

TEST_F(GonioSequenceTest, CombinedSpectralGraphDrawsReflectanceTwiceAsWideAsKs) {
  auto& range = core::SettingsBlock.WavelengthRange;
  range[0] = 400, range[1] = 700, range[2] = 10;
  // Variant 2 shows reflectance and K/S together, each on its own scale.
  core::GonioGraphSettings.valueVariant[0] = 2;
  // Two logical units to the pixel, so the widths 2 and 1 stay apart.
  auto plot_y = [](double y) { return static_cast<int>(2100 - 2 * y); };
  struct Case {
    int side;
    gfx::Color ref, ks;
  } const cases[] = {{0, gfx::RGB(200, 200, 200), gfx::RGB(180, 180, 0)},
                     {1, gfx::RGB(200, 100, 200), gfx::RGB(0, 170, 170)}};
  for (const Case& c : cases) {
    // The other side has to be empty again, or its spectra from the previous case would enter the
    // scales.
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    // 35 % stands at 700 on the scale 50; K/S 0.6036 at 754 on the scale 0.8.
    for (int r = 0; r < 2; ++r)
      for (int b = 0; b < core::kSideRowValues; ++b) core::SideSpectra[c.side][r][b] = 0.35;
    gfx::Image image = gfx::Image::Create(2200, 2200);
    PaintGonioArea(image, {2, c.side, 0, 7});
    image.Save(platform::testkit::ScreenshotDir() / ("gonio_spectral_combined_" + std::to_string(c.side) + ".png"));
    const int column = 100 + 2 * 50;  // between the lines of 410 and 420 nm
    // Counts pixels of one colour down a single column, within 10 pixels of the expected height.
    // The two curves lie 108 pixels apart, so neither window reaches the other curve.
    auto thickness = [&](gfx::Color colour, double y) {
      int n = 0;
      for (int py = plot_y(y) - 10; py <= plot_y(y) + 10; ++py) n += image.GetPixel(column, py) == colour;
      return n;
    };
    // At two pixels per logical unit the widths of 2 and 1 units come out as 4 and 2 pixels.
    EXPECT_EQ(thickness(c.ref, 700), 4) << c.side;
    EXPECT_EQ(thickness(c.ks, 754), 2) << c.side;
  }
}

TEST_F(GonioPaintersTest, ColourSpacePicturesStepTheirVerticalAxis) {
  struct Case {
    double a, b;  // largest vertical value of side A and side B
    int sides;
    double scale;
  } const cases[] = {
      {0, 0, 2, 100},    {-5, 0, 0, 100},  {95.3, 0, 0, 100}, {100, 0, 0, 100}, {100.01, 0, 0, 150},
      {0.05, 0, 0, 0.1}, {9e6, 0, 0, 8e6}, {40, 95, 1, 100},  {40, 95, 0, 50},  {40, 95, -1, 50},
  };
  // Both pictures share the rule and differ only in the value on their vertical axis: L* for kind
  // 1 and Y for kind 6.
  for (int kind : {1, 6}) {
    const int value = kind == 1 ? core::kSideL : core::kSideY;
    for (const Case& c : cases) {
      // The values go into the second row, so a search that looked at the first row alone would
      // miss them.
      SetRow(0, 1, value, c.a);
      SetRow(1, 1, value, c.b);
      const VerticalScale vs = ChooseVerticalScale(kind, 2, 2, c.sides);
      // A value on a step keeps it, so 100 stays at 100 while 100.01 moves to 150. Zero and
      // negative maxima take the default 100, and 9e6 is held at the last step, 8e6.
      EXPECT_DOUBLE_EQ(vs.scale, c.scale) << kind << " " << c.a << " " << c.sides;
      EXPECT_EQ(vs.offset, 0);
      EXPECT_FLOAT_EQ(core::AreaScaleSettings.scaleSpan[2][2], c.scale);
    }
  }
  // Fixed: span 50, start 200 puts the L* floor at 10 and the Y floor at 200; nothing is written.
  auto& s = core::AreaScaleSettings;
  s.scaleFixed[2][2] = 1;
  s.scaleSpan[2][2] = 50;
  s.scaleStart[2][2] = 200;
  EXPECT_DOUBLE_EQ(ChooseVerticalScale(1, 2, 2, 0).offset, 10);
  EXPECT_DOUBLE_EQ(ChooseVerticalScale(3, 2, 2, 0).offset, 10);
  const VerticalScale yxy = ChooseVerticalScale(6, 2, 2, 0);
  EXPECT_DOUBLE_EQ(yxy.offset, 200);
  EXPECT_DOUBLE_EQ(yxy.scale, 50);
  // The span is still the 50 set above: a fixed axis is read but not overwritten.
  EXPECT_FLOAT_EQ(s.scaleSpan[2][2], 50);
}

TEST_F(GonioPaintersTest, LabPictureDrawsWholeGroupsOfRows) {
  EXPECT_EQ(Lab3DRowGroups(10), 0) << "no L* in the first row of either set";
  for (int r = 0; r < 25; ++r) SetRow(0, r, core::kSideL, 50);
  // 25 rows hold two whole sets of 10, and the remaining five do not count. A set size of 0 gives
  // 0 groups.
  EXPECT_EQ(Lab3DRowGroups(10), 2);
  EXPECT_EQ(Lab3DRowGroups(25), 1);
  EXPECT_EQ(Lab3DRowGroups(0), 0);
  for (int r = 25; r < 40; ++r) SetRow(1, r, core::kSideL, 50);
  EXPECT_EQ(Lab3DRowGroups(10), 4) << "side B's rows keep the sets going";

  // Rows spread over the floor; the selected row of each group is marked.
  for (int r = 25; r < 40; ++r) SetRow(1, r, core::kSideL, 0);
  // The a* values differ from row to row, so each row has a place of its own and a probed pixel
  // can be matched to one row.
  for (int r = 0; r < 25; ++r) {
    SetRow(0, r, core::kSideA, -120 + 10 * r);
    SetRow(0, r, core::kSideB, (r % 10) * 12 - 60);
  }
  core::SelectedGeometry = 2;
  const gfx::Image image = Paint(1, 10, 0, "lab_3d");
  auto pixel_of = [&](int r) {
    double sx = 0, sy = 0;
    // On the floor b* and a* are spread so that 100 is 1000 box units, with b* as the first
    // coordinate. The result is then centred in the image and scaled by its shorter side.
    ProjectAreaPoint(0, 0, 1000 * core::SideColourValues[0][r][core::kSideB] / 100,
                     1000 * core::SideColourValues[0][r][core::kSideA] / 100, 1000.0 /* L* 50 on the step 50 */, sx,
                     sy);
    const double unit = std::min(kW, kH) / 3600.0;
    return gfx::Point{static_cast<int>(kW / 2.0 + sx * unit), static_cast<int>(kH / 2.0 - sy * unit)};
  };
  const gfx::Color mark = gfx::RGB(250, 120, 50);
  // The selection counts within a set, so index 2 marks row 2 and also row 2 + 10 = 12.
  for (int r : {2, 12}) EXPECT_EQ(image.GetPixel(pixel_of(r).x, pixel_of(r).y), mark) << r;
  EXPECT_EQ(image.GetPixel(pixel_of(5).x, pixel_of(5).y), kSideADot);
  // Row 22 belongs to rows 20 to 24, which do not fill a set of ten.
  const gfx::Point partial = pixel_of(22);
  EXPECT_EQ(CountIn(image, kSideADot, partial.x - 1, partial.y - 1, partial.x + 2, partial.y + 2), 0)
      << "the partial third group is not drawn";
  EXPECT_GT(CountIn(image, gfx::RGB(255, 0, 0), 0, 0, kW / 3, kH / 8), 0) << "the scale readout";
}

TEST_F(GonioPaintersTest, ChromaticityPicturesPutTheLocusOnTheFloor) {
  const gfx::Image image = Paint(6, 0, 0, "yxy_3d");
  const LocusPoint green = SpectrumLocus(1)[140];
  double sx = 0, sy = 0;
  // The floor runs from -1000 to 1000 for chromaticities 0 to 0.85, with y as the first coordinate
  // and x as the second. Height 0 is the floor itself.
  ProjectAreaPoint(2, 0, 2000 * green.y / 0.85 - 1000, 2000 * green.x / 0.85 - 1000, 0, sx, sy);
  const double unit = std::min(kW, kH) / 3600.0;
  const gfx::Point p{static_cast<int>(kW / 2.0 + sx * unit), static_cast<int>(kH / 2.0 - sy * unit)};
  EXPECT_GT(CountIn(image, kWhite, p.x - 1, p.y - 1, p.x + 2, p.y + 2), 0);
  EXPECT_FLOAT_EQ(core::AreaScaleSettings.scaleSpan[0][2], 100);
}

TEST_F(GonioPaintersTest, SpectralSurfaceLabelsRowsBandsAndHeights) {
  struct Step {
    int rows, step;
  } const steps[] = {{1, 1},    {25, 1},    {26, 2},     {50, 2},     {51, 5},    {300, 10},
                     {301, 20}, {2000, 50}, {2001, 100}, {5000, 200}, {5001, 500}};
  // The pairs straddle the limits: 25 rows are all labelled, while 26 already take every second
  // row.
  for (const Step& st : steps) EXPECT_EQ(SurfaceRowLabelStep(st.rows), st.step) << st.rows;

  EXPECT_DOUBLE_EQ(SurfaceScale(0, 0, 0, 2).span, 100);
  EXPECT_FLOAT_EQ(core::AreaScaleSettings.scaleSpan[0][2], 100);
  EXPECT_DOUBLE_EQ(SurfaceScale(0, 1, 0, 2).span, 0.1);
  EXPECT_FLOAT_EQ(core::AreaScaleSettings.scaleSpan[0][2], 0.1f) << "K/S shares the axis";
  for (int r = 0; r < 26; ++r)
    for (int b = 0; b < core::kSideRowValues; ++b) core::SideSpectra[0][r][b] = 0.3 + 0.01 * r;
  auto& s = core::AreaScaleSettings;
  s.scaleFixed[0][2] = 1;
  s.scaleSpan[0][2] = 100;
  s.scaleStart[0][2] = 200;
  // The start is 200 thousandths of the span 100, which is 20.
  EXPECT_DOUBLE_EQ(SurfaceScale(0, 0, 26, 0).start, 20) << "start 200 lowers the surface by 600 box units";

  // 26 rows: row lines and labels on every second row; the side off draws no surface.
  const gfx::Image shown = Paint(8, 26, 0, "surface"), off = Paint(8, 26, -1, "surface_off");
  // Side B is asked for but has no spectra, which has to look exactly like a picture with the side
  // switched off.
  const AreaPaintArgs none{26, 1, 0, 8};  // side B holds nothing
  gfx::Image empty_b = gfx::Image::Create(kW, kH);
  PaintGonioArea(empty_b, none);
  int differ_shown = 0, differ_off = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The pictures differ only in the surface, so a pixel-by-pixel comparison shows whether one
      // was drawn without knowing where it lies.
      differ_shown += shown.GetPixel(x, y) != off.GetPixel(x, y);
      differ_off += empty_b.GetPixel(x, y) != off.GetPixel(x, y);
    }
  EXPECT_GT(differ_shown, 0);
  EXPECT_EQ(differ_off, 0);
  const gfx::Color band_label = gfx::RGB(150, 200, 200), surface = gfx::RGB(180, 180, 0);
  EXPECT_GT(CountIn(shown, surface, 0, 0, kW, kH), 0);
  // Projects the anchor of a label in box units to its pixel and counts label colour in a small
  // box to the right of and below it.
  auto label_ink = [&](const gfx::Image& image, int slot, double a, double b, double c) {
    double sx = 0, sy = 0;
    ProjectAreaPoint(slot, 0, a, b, c, sx, sy);
    const double unit = std::min(kW, kH) / 5200.0;
    const int x = static_cast<int>(kW / 2.0 + sx * unit), y = static_cast<int>(kH / 2.0 - sy * unit);
    return CountIn(image, band_label, x, y, x + 30, y + 12);
  };
  // "2" at row index 1 and "700nm" next to the row axis.
  EXPECT_GT(label_ink(shown, 3, 1 * 3000.0 / 25 - 30, 3150, -35), 0);
  // The 26 rows leave 25 intervals over 3000 box units, which puts row index 1 at 120 in the check
  // above. This one looks beyond the far end of the row axis for the band label.
  EXPECT_GT(label_ink(shown, 3, 3100, 0 + 50, -35), 0);
  EXPECT_GT(CountIn(shown, gfx::RGB(255, 0, 0), 0, 0, kW / 3, kH / 8), 0) << "caption";
}

TEST_F(GonioPaintersTest, NormViewReadsTheSelectedRowsAngles) {
  auto& wg = core::SettingsBlock.WorkingGeometry;
  struct Case {
    float ti, pi, to, po;
    double aspecular, in_out;
  } const cases[] = {{45, 0, 0, 0, 45, 45}, {45, 0, 30, 180, 15, 75}, {45, 200, 45, 20, 0, 90}, {0, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    wg.IncidenceTheta[3] = c.ti, wg.IncidencePhi[3] = c.pi, wg.DetectionTheta[3] = c.to, wg.DetectionPhi[3] = c.po;
    core::SelectedGeometry = 3;
    const NormReadings g = ReadNormGeometry();
    // The aspecular angle is measured from the mirror direction. Light from 45 degrees at azimuth
    // 0 is mirrored to 45 at azimuth 180, so detection at 30 on that side is 15 off it and 45 + 30
    // = 75 from the light.
    EXPECT_NEAR(g.aspecular, c.aspecular, 1e-4) << c.ti << " " << c.pi << " " << c.to << " " << c.po;
    EXPECT_NEAR(g.in_out, c.in_out, 1e-4);
    EXPECT_EQ(g.theta_out, c.to);
  }
  // With no row selected the readings are zero, although row 3 still holds the angles of the last
  // case.
  core::SelectedGeometry = -1;
  const NormReadings none = ReadNormGeometry();
  EXPECT_EQ(none.theta_in, 0);
  EXPECT_EQ(none.aspecular, 0);

  // The readouts stand at the left whatever the view; without a row the directions point up.
  const gfx::Image image = Paint(9, 6, 2, "measure_norm");
  const double s = std::min(kW, kH) / 2800.0;
  // The readout is placed in plain window units without the projection, so turning the view does
  // not move it.
  const int x = static_cast<int>(kW / 2.0 - 1600 * s), y = static_cast<int>(kH / 2.0 - 1370 * s);
  EXPECT_GT(CountIn(image, gfx::RGB(240, 240, 240), x, y, x + 100, y + 12), 0) << "Variation:No.1";
  double sx = 0, sy = 0;
  // Height 1250 lies just below the tip of the upright arrow, so the probe meets its shaft or
  // head.
  ProjectAreaPoint(4, 0, 0, 0, 1250, sx, sy);
  const gfx::Point up{static_cast<int>(kW / 2.0 + sx * s), static_cast<int>(kH / 2.0 - sy * s)};
  EXPECT_GT(CountIn(image, gfx::RGB(255, 255, 0), up.x - 2, up.y - 2, up.x + 3, up.y + 3), 0) << "detection, 1300 up";
  core::SettingsBlock = core::SettingsRecord{};
}

TEST_F(GonioPaintersTest, RuduViewFollowsTheGoniometerSetting) {
  auto& target = core::GonioMachineState.TargetAngles;
  const double s = std::min(kW, kH) / 2800.0;
  auto pixel = [&](double x, double y, double z) {
    double sx = 0, sy = 0;
    ProjectAreaPoint(5, 0, x, y, z, sx, sy);
    return gfx::Point{static_cast<int>(kW / 2.0 + sx * s), static_cast<int>(kH / 2.0 - sy * s)};
  };
  const gfx::Color green = gfx::RGB(0, 255, 0);
  struct Case {
    double ti, tr;
    double x, y;  // a point on the illumination line
  } const cases[] = {{45, 45, 0, -800}, {20, 10, 800 * std::cos(0.5236), -800 * std::sin(0.5236)}};
  for (const Case& c : cases) {
    target[0] = c.ti, target[1] = c.tr, target[2] = target[3] = 0;
    const gfx::Image image = Paint(10, 6, 2, "measure_rudu");
    const gfx::Point p = pixel(c.x, c.y, 0);
    EXPECT_GT(CountIn(image, green, p.x - 1, p.y - 1, p.x + 2, p.y + 2), 0) << c.ti << " " << c.tr;
  }
  // The receiver arrow always looks along +x; the setting's readouts stand at the lower left.
  const gfx::Image image = Paint(10, 6, 2, "measure_rudu");
  // The setting of the last case, 20 and 10, is still in force here, and the receiver nevertheless
  // lies on the +x axis.
  const gfx::Point rx = pixel(1470, 0, 0);
  EXPECT_GT(CountIn(image, gfx::RGB(255, 255, 0), rx.x - 1, rx.y - 1, rx.x + 2, rx.y + 2), 0);
  const int x = static_cast<int>(kW / 2.0 - 1600 * s), y = static_cast<int>(kH / 2.0 + 1090 * s);
  EXPECT_GT(CountIn(image, gfx::RGB(240, 70, 70), x, y, x + 100, y + 12), 0) << "the tilt line";
  // The machine state is not part of the fixture's clean-up, so it is reset here to keep these
  // target angles from reaching other tests.
  core::GonioMachineState = core::GonioMachineStateRecord{};
}

}  // namespace
}  // namespace gui::gonio
