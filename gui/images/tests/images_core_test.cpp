/*
 * Feeds small synthetic inputs to the calculations behind the image viewers and compares the
 * results with values worked out by hand. Height maps, Lab statistics and gamut grids go into
 * tables obtained by reference from accessor functions and shared between tests, so a test fills
 * or recalculates a table before reading it, and some leave old values there on purpose to see
 * them cleared or kept. The file tests also go through the global measurement images and
 * conditions, which their fixture partly saves and restores. The gamut tests pass in their own
 * colour predictor, and the bispectral tests build the instrument's byte record field by field.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/colour/measurement_image_file.h"
#include "core/data/records/measurement_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/gamut_state.h"
#include "gui/images/bispectral_matrix.h"
#include "gui/images/confocal_maps.h"
#include "gui/images/gamut_calculation.h"
#include "gui/images/image_view_3d.h"
#include "gui/images/lab_analysis.h"
#include "gui/images/topography_dialog.h"
#include "platform/bytes/bytes.h"

namespace {

using namespace gui::images;

// --- confocal height map

TEST(ConfocalHeights, ColourScaleDecodesToHeights) {
  struct Case {
    int r, g, b, height;
  };
  // The scale climbs through the colour ramps: blue alone is its own value (77), green adds to
  // full blue (255 + 100 = 355), falling blue adds to 511 (511 + 155 = 666), and falling green
  // adds to 1023 (1023 + 127 = 1150). Greys and white are not on the scale and return the fallback
  // passed as fourth argument, here 42, while black is on it and means 0.
  const Case cases[] = {{0, 255, 255, 511},  {0, 255, 0, 755},   {128, 255, 0, 883},  {255, 255, 0, 1023},
                        {255, 128, 0, 1150}, {255, 0, 0, 1279},  {0, 0, 0, 0},        {0, 0, 77, 77},
                        {0, 100, 255, 355},  {0, 255, 100, 666}, {100, 100, 100, 42}, {255, 255, 255, 42}};
  for (const Case& c : cases)
    EXPECT_EQ(microscope::DecodeHeightPixel(c.r, c.g, c.b, 42), c.height) << c.r << "," << c.g << "," << c.b;
}

void FillHeightColour(microscope::ConfocalMaps& m, int r, int g, int b) {
  for (int x = 0; x < core::kConfocalWidth; ++x)
    for (int y = 0; y < core::kConfocalHeight; ++y) {
      m.height_colour[x][y][0] = static_cast<std::int16_t>(r);
      m.height_colour[x][y][1] = static_cast<std::int16_t>(g);
      m.height_colour[x][y][2] = static_cast<std::int16_t>(b);
    }
}

// A map of one colour keeps the decoded 511, where scaling by the maximum would have altered it.
TEST(ConfocalHeights, SingleColourIsNotScaledAndMissingHeightImageGivesZero) {
  auto& m = microscope::ConfocalMapTables();
  FillHeightColour(m, 0, 255, 255);
  microscope::AnalyseConfocalHeights(true, m);
  EXPECT_EQ(m.height[0][0], 511);
  EXPECT_EQ(m.height[500][400], 511);
  EXPECT_EQ(m.marks[500][400], 0);

  // The colours are still those of the first call, so the zeros come from the flag and not from
  // empty input; heights of the earlier analysis must not survive.
  microscope::AnalyseConfocalHeights(false, m);
  EXPECT_EQ(m.height[500][400], 0);
  EXPECT_EQ(m.height_max, 0);
}

TEST(ConfocalHeights, RareSpikeIsReplacedByItsNeighbours) {
  auto& m = microscope::ConfocalMapTables();
  FillHeightColour(m, 0, 0, 100);
  // With 250 as the maximum, heights are multiplied by 500 / 250, so 100 becomes 200. A single
  // pixel of the whole map is rare enough to be treated as a spike, yet it still sets the scale.
  m.height_colour[100][100][2] = 250;
  microscope::AnalyseConfocalHeights(true, m);
  // Scaled by the maximum 250: the flat map becomes 200, the spike 500 until it is replaced.
  EXPECT_EQ(m.height[99][99], 200);
  EXPECT_EQ(m.height[100][100], 200);
}

TEST(ConfocalHeights, SmallBitmapReadsWhiteOutsideItsSize) {
  auto img = platform::gfx::Image::Create(2, 2);
  img.SetPixel(1, 1, platform::gfx::RGB(255, 0, 0));
  static microscope::PixelMap map;
  microscope::CopyPixelMap(img, map);
  EXPECT_EQ(map[1][1][0], 255);
  EXPECT_EQ(map[1][1][1], 0);
  EXPECT_EQ(map[0][0][0], 0);
  // Column 5 lies outside the 2 x 2 bitmap and is filled with white, whereas the unset pixel at
  // (0, 0) inside it stays black.
  EXPECT_EQ(map[5][0][0], 255);
  EXPECT_EQ(map[5][0][2], 255);
}

// --- Lab analysis of the topography viewer

void FillImage(core::MeasurementImage& image, float l, float a, float b) {
  for (auto& row : image)
    for (auto& px : row) {
      px[0] = l;
      px[1] = a;
      px[2] = b;
    }
}

// The last ".bmp" in the path counts, in any case, and whatever follows it is dropped. A folder
// named "a.bmp" is therefore left alone, and a path without the extension gives no value instead
// of a guessed name.
TEST(LabAnalysis, LabFileNameFromBitmapInAnyCase) {
  EXPECT_EQ(topography::LabImagePath("C:\\M\\S1.bmp").value_or("-"), "C:\\M\\S1_LAB.lab");
  EXPECT_EQ(topography::LabImagePath("C:\\M\\S1.BMP").value_or("-"), "C:\\M\\S1_LAB.lab");
  EXPECT_EQ(topography::LabImagePath("a.bmp\\S1.Bmp").value_or("-"), "a.bmp\\S1_LAB.lab");
  EXPECT_EQ(topography::LabImagePath("C:\\M\\S1.bmp.old").value_or("-"), "C:\\M\\S1_LAB.lab");
  EXPECT_FALSE(topography::LabImagePath("C:\\M\\S1.png"));
}

TEST(LabAnalysis, OneColourImagesHaveZeroEntropyEverywhere) {
  // An image is 720 rows of 520 pixels with three values each, so these arrays are static to stay
  // off the stack.
  static core::MeasurementImage images[2];
  FillImage(images[0], 50.4f, 10.2f, -20.7f);
  FillImage(images[1], 50.4f, 10.2f, -20.7f);
  auto& t = topography::LabTables();
  topography::AnalyseLabImages(images, 2, t);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(t.ImageColourEntropy[i], 0.0f);
    EXPECT_EQ(t.ImageColourCount[i], 1);
    for (int w = 0; w < topography::kWindows; ++w) {
      ASSERT_EQ(t.WindowColourEntropy[i][w], 0.0f) << w;
      ASSERT_EQ(t.WindowColourCount[i][w], 1) << w;
    }
    EXPECT_NEAR(t.WindowMeanLab[i][630][2], -20.7f, 1e-3);
    // Minimum and maximum are compared exactly because they are a pixel's own value, while the
    // mean above needs a tolerance for rounding in its sum.
    EXPECT_EQ(t.ImageLabMin[i][1], 10.2f);
    EXPECT_EQ(t.ImageLabMax[i][1], 10.2f);
    EXPECT_EQ(t.ColorAreaCount[i], topography::kImagePixels);
  }
  // Bins: L 0.5 * 50.4 -> 25, a 0.5 * 10.2 + 75 -> 80, b trunc(-10.35) + 75 -> 65.
  EXPECT_EQ(t.LabHistogramAB[80][65], 2 * topography::kImagePixels);
  // A band is 90 of the 720 rows, so band 7 of the second image holds 90 * 520 = 46800 pixels, all
  // in one cell.
  EXPECT_EQ(t.BandLabHistogram[1][7][25][80][65], 46800);
  // The volume has cells of one unit with a* and b* shifted by 150: 10.2 goes to 160, and -20.7 is
  // truncated to -20 before the shift and goes to 130.
  EXPECT_EQ(t.LabVolumeHistogram[0][50][160][130], topography::kImagePixels);
  // A level also takes in the L* cells directly below and above it, so pixels in cell 50 count at
  // levels 49, 50 and 51 but no longer at 52.
  EXPECT_EQ(t.LevelPixelCount[0][49], topography::kImagePixels);
  EXPECT_EQ(t.LevelPixelCount[0][50], topography::kImagePixels);
  EXPECT_EQ(t.LevelColourCount[0][50], 1);
  EXPECT_EQ(t.LevelColourEntropy[0][50], 0.0f);
  EXPECT_NEAR(t.LevelMeanAB[0][51][0], 10.2f, 1e-4);
  EXPECT_EQ(t.LevelMeanAB[0][52][0], 0.0f);
  // The third image was not analysed.
  EXPECT_EQ(t.ImageColourCount[2], 0);
}

// Window w covers rows w to w + 89, and the colour changes at row 360. Window 300 has 60 rows of
// the first colour and 30 of the second, window 330 the reverse, so both have the same entropy.
// Window 315 is split 45 to 45 and its mean L* is 50; the whole image is split in half, which is 1
// bit.
TEST(LabAnalysis, WindowsSlideOverAColourBoundary) {
  static core::MeasurementImage image;
  FillImage(image, 30, 0, 0);
  for (int y = 360; y < core::kMeasureImageRows; ++y)
    for (auto& px : image[y]) px[0] = 70;
  auto& t = topography::LabTables();
  topography::AnalyseLabImages(&image, 1, t);
  // Entropy in bits of a two-colour mix with shares p and 1 - p. It must not be called with 0 or
  // 1, where the logarithm is infinite and the product is not a number.
  const auto h = [](double p) { return -p * std::log2(p) - (1 - p) * std::log2(1 - p); };
  EXPECT_EQ(t.WindowColourCount[0][0], 1);
  EXPECT_EQ(t.WindowColourEntropy[0][0], 0.0f);
  EXPECT_EQ(t.WindowColourCount[0][300], 2);
  EXPECT_NEAR(t.WindowColourEntropy[0][300], h(60.0 / 90.0), 1e-6);
  EXPECT_NEAR(t.WindowColourEntropy[0][330], h(30.0 / 90.0), 1e-6);
  EXPECT_EQ(t.WindowColourCount[0][360], 1);
  EXPECT_EQ(t.WindowColourEntropy[0][630], 0.0f);
  EXPECT_NEAR(t.ImageColourEntropy[0], 1.0f, 1e-6);
  EXPECT_NEAR(t.WindowMeanLab[0][315][0], 50.0f, 1e-4);
}

TEST(LabAnalysis, NonFinitePixelsAreLeftOut) {
  static core::MeasurementImage image;
  FillImage(image, 50, 0, 0);
  image[0][0][1] = NAN;
  image[5][5][0] = INFINITY;
  image[9][9][2] = 1e30f;  // finite but far outside every table
  auto& t = topography::LabTables();
  topography::AnalyseLabImages(&image, 1, t);
  EXPECT_EQ(t.LabHistogramAB[75][75], topography::kImagePixels - 3);
  // The infinite L* is kept out of the extremes, but the finite 1e30 below does enter them
  // although it has no histogram cell. All three odd pixels lie in window 0, whose colour count
  // must still be 1.
  EXPECT_EQ(t.ImageLabMax[0][0], 50.0f);
  EXPECT_EQ(t.ImageLabMax[0][2], 1e30f);
  EXPECT_EQ(t.WindowColourCount[0][0], 1);
}

TEST(LabAnalysis, VolumeAndBandEntropiesCountTheirOwnCells) {
  // The histograms below are set by hand, so counts left by an earlier test would add cells and
  // change the entropies.
  topography::ClearLabTables();
  auto& t = topography::LabTables();
  t.BandLabHistogram[0][0][10][5][5] = 23400;
  t.BandLabHistogram[0][1][10][5][5] = 23400;
  t.BandLabHistogram[0][1][59][79][79] = 23400;
  t.BandLabHistogram[0][1][60][0][0] = 100;  // beyond the L cells of the volume
  double e3[3] = {-1, -1, -1};
  int c3[3] = {-1, -1, -1};
  // The two bands share cell (10, 5, 5), so the volume sees 46800 of 374400 pixels there, a share
  // of 1/8 giving 3/8 bit, and 23400 in the other cell, 1/16 giving 4/16 bit. Shares are taken of
  // the full image, not of the pixels present.
  topography::LabColourEntropy(t, 1, e3, c3);
  // Cells of 1/8 and 1/16 of the image: 0.375 + 0.25 bits.
  EXPECT_DOUBLE_EQ(e3[0], 0.625);
  EXPECT_EQ(c3[0], 2);
  EXPECT_EQ(c3[1], -1) << "only the images asked for";

  double e[24], s[24];
  int c[24], n[24];
  std::fill(std::begin(e), std::end(e), -1.0);
  std::fill(std::begin(c), std::end(c), -1);
  // Results are stored at band * 3 + image, so index 3 is band 1 of image 0 and index 1 is an
  // image that was not asked for. Shares here are of one band's 46800 pixels: 23400 is a half and
  // adds 0.5 bit.
  topography::BandColourEntropy(t, 1, e, c);
  EXPECT_DOUBLE_EQ(e[0], 0.5);  // band 0, image 0: one cell of half its window
  EXPECT_EQ(c[0], 1);
  EXPECT_DOUBLE_EQ(e[3], 1.0);  // band 1: two such cells
  EXPECT_EQ(c[3], 2);
  EXPECT_EQ(c[1], -1);
  topography::BandSliceColourEntropy(t, 1, 25, s, n);  // level 25 is the L cell 10
  EXPECT_DOUBLE_EQ(s[3], 0.5);
  EXPECT_EQ(n[3], 1);
  // The slice does read L cell 60, which the volume and band entropies leave out, and finds the
  // 100 pixels of band 1. Band 0 has nothing there and must be written as 0, replacing the result
  // of the previous call.
  topography::BandSliceColourEntropy(t, 1, 150, s, n);  // the L cell 60
  EXPECT_EQ(n[3], 1);
  EXPECT_EQ(n[0], 0);
  // Other image variations carry no Lab images: nothing is computed.
  std::fill(std::begin(c), std::end(c), -1);
  topography::BandColourEntropy(t, 0, e, c);
  EXPECT_EQ(c[0], -1);
  topography::ClearLabTables();
}

// Gives each test a directory named after the process id, so test processes running side by side
// do not share files. The measurement type is global and decides how many Lab images a file holds;
// it is put back in TearDown, which also runs after a failed assertion in the test body.
class LabFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("orbanth_labfile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    saved_type_ = core::MeasureConditions.MeasureType;
    core::MeasureConditions.MeasureType = 7;  // two Lab images
  }
  void TearDown() override {
    core::MeasureConditions.MeasureType = saved_type_;
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  int saved_type_ = 0;
};

TEST_F(LabFileTest, UpperCaseBitmapNameReadsTheLabFile) {
  FillImage(core::MeasurementImageTable[0], 40, 5, 5);
  FillImage(core::MeasurementImageTable[1], 40, 5, 5);
  // Mode 1 writes the global images to the file, and 0 means success. The bitmap itself is never
  // created, since only its name is needed to find the Lab file.
  ASSERT_EQ(core::AccessMeasureImageFile((dir_ / "S1_LAB.lab").string(), 1), 0);
  // Wiping the first image proves that the load reads the file: from the wiped table its pixels
  // would land in L cell 0. From the file, L* 40 gives cell 20 and a* 5 gives 2.5 + 75, truncated
  // to 77, for both images.
  FillImage(core::MeasurementImageTable[0], 0, 0, 0);
  ASSERT_TRUE(topography::LoadLabAnalysis((dir_ / "S1.BMP").string(), 2));
  EXPECT_EQ(topography::LabTables().ImageColourCount[0], 1);
  EXPECT_EQ(topography::LabTables().LabHistogramLA[20][77], 2 * topography::kImagePixels);
}

TEST_F(LabFileTest, FailedReadClearsEveryTable) {
  auto& t = topography::LabTables();
  t.WindowMeanLab[0][0][0] = 5;
  t.LabHistogramAB[1][1] = 7;
  // The two failures differ: this name leads to a Lab file that does not exist, while the ".png"
  // name below gives no Lab path at all. Both must return false and leave no values of an earlier
  // analysis to be shown.
  EXPECT_FALSE(topography::LoadLabAnalysis((dir_ / "missing.bmp").string(), 2));
  EXPECT_EQ(t.WindowMeanLab[0][0][0], 0.0f);
  EXPECT_EQ(t.LabHistogramAB[1][1], 0);
  t.ImageColourCount[1] = 3;
  EXPECT_FALSE(topography::LoadLabAnalysis((dir_ / "S1.png").string(), 2));
  EXPECT_EQ(t.ImageColourCount[1], 0);
}

// --- gamut calculation

core::GamutSelection Selection(int a, int b, int c, int metallic, int pearl) {
  core::GamutSelection s;
  s.absorption[0] = a;
  s.absorption[1] = b;
  s.absorption[2] = c;
  s.metallic = metallic;
  s.pearl = pearl;
  return s;
}

TEST(GamutCalculation, SelectionNeedsThreeAbsorptionAndOneEffectPigment) {
  struct Case {
    core::GamutSelection s;
    bool valid;
  };
  // An index of -1 marks an empty slot. Metallic and pearl exclude each other, so having both is
  // refused just like having neither.
  const Case cases[] = {{Selection(0, 1, 2, 3, -1), true},
                        {Selection(0, 1, 2, -1, 4), true},
                        {Selection(0, 1, -1, 3, -1), false},
                        {Selection(0, 1, 2, 3, 4), false},
                        {Selection(0, 1, 2, -1, -1), false}};
  for (const Case& c : cases) EXPECT_EQ(IsGamutSelectionValid(c.s), c.valid);
}

// L* over white grows with the slot-0 amount and the geometry; over black it is 5 lower.
void LinearPredictor(const core::GroupedFormula& f, int substrate, double (&lab)[kGamutGeometries][3]) {
  for (int g = 0; g < kGamutGeometries; ++g) {
    // Being linear in the amounts, the predictor lets expected values be worked out directly: 50
    // in slot 0 over white at geometry 0 gives L* 30 + 50 = 80.
    lab[g][0] = 30 + f.Amounts[0] - (substrate ? 5 : 0) + g;
    lab[g][1] = f.Amounts[core::kMetallicSlot0] + f.Amounts[2];
    lab[g][2] = -f.Amounts[1];
  }
}

TEST(GamutCalculation, RefusedSelectionKeepsThePreviousGamut) {
  auto& r = GamutTables();
  GamutAmounts amounts{{50, 50, 50}, 10, 100};
  ASSERT_TRUE(CalculateGamut(Selection(0, 1, 2, 3, -1), amounts, 3, LinearPredictor, r));
  const double before = r.point[0][20][0][0][0];
  EXPECT_EQ(before, 80);
  // Counting the calls shows that a refused selection is turned away before any prediction, so the
  // stored gamut cannot be left half overwritten.
  int predictions = 0;
  const auto counting = [&](const core::GroupedFormula& f, int s, double(&lab)[kGamutGeometries][3]) {
    ++predictions;
    LinearPredictor(f, s, lab);
  };
  EXPECT_FALSE(CalculateGamut(Selection(0, 1, -1, 3, -1), amounts, 3, counting, r));
  EXPECT_FALSE(CalculateGamut(Selection(0, 1, 2, 3, 4), amounts, 3, counting, r));
  EXPECT_EQ(predictions, 0);
  EXPECT_EQ(r.point[0][20][0][0][0], before);
}

TEST(GamutCalculation, GridAmountsHidingAndGeometries) {
  auto& r = GamutTables();
  GamutAmounts amounts{{150, 50, 50}, 10, 100};
  std::vector<core::GroupedFormula> seen;
  const auto recording = [&](const core::GroupedFormula& f, int s, double(&lab)[kGamutGeometries][3]) {
    // Each formula is predicted over both substrates, so recording only substrate 0 lists it once.
    if (s == 0) seen.push_back(f);
    LinearPredictor(f, s, lab);
  };
  ASSERT_TRUE(CalculateGamut(Selection(7, 8, 9, -1, 4), amounts, 3, recording, r));
  // Four faces, each a triangular grid with 20 steps per side: 21 + 20 + ... + 1 = 231 points. The
  // first index runs slowest, which puts corner (20, 0) last, at 230.
  ASSERT_EQ(seen.size(), 4u * 231u);
  // Face 0 corner (20, 0): pigment 1 alone at its full 150, scaled to the total 100.
  const auto& corner = seen[230];
  EXPECT_EQ(corner.Ids[0], 7);
  EXPECT_EQ(corner.Ids[1], 8);
  EXPECT_EQ(corner.Ids[core::kPearlSlot0], 4);
  EXPECT_DOUBLE_EQ(corner.Amounts[0], 100);
  // Face 0 corner (0, 0): the effect pigment alone.
  EXPECT_DOUBLE_EQ(seen[0].Amounts[core::kPearlSlot0], 10);
  EXPECT_DOUBLE_EQ(seen[0].Amounts[0], 0);
  // Face 3 has no effect pigment anywhere.
  for (std::size_t k = 3 * 231; k < seen.size(); ++k) {
    ASSERT_EQ(seen[k].Ids[core::kPearlSlot0], -1);
    ASSERT_EQ(seen[k].Amounts[core::kPearlSlot0], 0);
    ASSERT_EQ(seen[k].Ids[2], 9);
  }
  // The scaled amount of 100 reaches the predictor, so L* is 30 + 100 = 130; the unscaled 150
  // would give 180.
  EXPECT_DOUBLE_EQ(r.point[0][20][0][0][0], 130);
  EXPECT_DOUBLE_EQ(r.point[1][5][5][2][3], 5);  // hiding difference
  EXPECT_EQ(r.point[0][20][0][3][0], 0);        // geometry 3 of three
  EXPECT_EQ(r.crossing_count[0][40][3], 0);
}

TEST(GamutCalculation, CrossingsOnlyInsideTheFaceLightnessRange) {
  auto& r = GamutTables();
  // Face 0's L* runs 30..80 at geometry 0.
  GamutAmounts amounts{{50, 50, 50}, 10, 100};
  ASSERT_TRUE(CalculateGamut(Selection(0, 1, 2, 3, -1), amounts, 1, LinearPredictor, r));
  EXPECT_EQ(r.crossing_count[0][29][0], 0);
  EXPECT_EQ(r.crossing_count[0][81][0], 0);
  // Both ends of the range count as crossed, including levels 30 and 80, which the face only
  // touches at its corners.
  for (int level = 30; level <= 80; ++level) ASSERT_GT(r.crossing_count[0][level][0], 0) << level;
  // A crossing at level 55 sits halfway up pigment 1; linked slots hold other crossings or itself.
  const int n = r.crossing_count[0][55][0];
  // Slot 0 of a crossing is its own a* and b*, and slots 1 to 3 are the points it is joined to.
  // Exact comparison works because a linked point repeats another crossing's stored values, or its
  // own where there is no neighbour.
  for (int c = 0; c < n; ++c) {
    const double* own = r.contour[0][55][c][0][0];
    for (int slot = 1; slot < 4; ++slot) {
      const double* linked = r.contour[0][55][c][slot][0];
      bool found = linked[0] == own[0] && linked[1] == own[1];
      for (int m = 0; m < n && !found; ++m)
        found = r.contour[0][55][m][0][0][0] == linked[0] && r.contour[0][55][m][0][0][1] == linked[1];
      ASSERT_TRUE(found) << c << " " << slot;
    }
  }
}

// With L* 50 at all points, the whole grid lies on one level and gives more crossings than the
// table holds. The count must stop at kGamutCrossings, and the entries that fit stay valid up to
// geometry 9, the last of the ten requested.
TEST(GamutCalculation, FlatFaceStopsAtTheCrossingTable) {
  auto& r = GamutTables();
  const auto flat = [](const core::GroupedFormula&, int, double(&lab)[kGamutGeometries][3]) {
    for (auto& v : lab) {
      v[0] = 50;
      v[1] = 1;
      v[2] = 2;
    }
  };
  ASSERT_TRUE(CalculateGamut(Selection(0, 1, 2, 3, -1), GamutAmounts{{50, 50, 50}, 10, 100}, 10, flat, r));
  EXPECT_EQ(r.crossing_count[3][50][9], kGamutCrossings);
  EXPECT_EQ(r.contour[3][50][79][0][9][1], 2);
  EXPECT_EQ(r.crossing_count[3][49][9], 0);
}

// --- view presets

TEST(ImageView, PresetsAgreeWithTheirBars) {
  const PresetView tri = PresetFor(gui::graphs::ViewButton::kTri, -1000);
  EXPECT_EQ(tri.view.viewerDistance, 5000);
  EXPECT_EQ(tri.view.offsetZ, -1000);
  EXPECT_EQ(tri.view.turnAngle, -45);
  EXPECT_EQ(tri.view.tiltAngle, 15);
  EXPECT_EQ(tri.view.scaleX, 1);
  for (auto button : {gui::graphs::ViewButton::kTri, gui::graphs::ViewButton::kAb, gui::graphs::ViewButton::kLa,
                      gui::graphs::ViewButton::kLb}) {
    const PresetView p = PresetFor(button, -750);
    // The horizontal bar stands at the turn angle plus 405, give or take full turns: a bar at 360
    // with an angle of -45 gives 720, a multiple of 360. The vertical bar is the tilt plus 360
    // exactly.
    EXPECT_EQ(std::fmod(p.h - 405 - p.view.turnAngle + 720, 360.0), 0);
    EXPECT_EQ(p.v - 360, p.view.tiltAngle);
    EXPECT_EQ(p.view.offsetZ, -750);
  }
  EXPECT_NEAR(NearWheelDistance(210), 6528.17, 0.01);
}

}  // namespace

// --- bispectral matrix of the guide instrument

namespace bispectral {

using topography::BispectralMatrix;
using topography::BuildBispectralMatrix;

// A zeroed instrument record in which a test sets just the fields it needs. Emission rows are 172
// bytes apart, room for 43 floats, and column j stands for 360 + 10 * j nm; the two reflectance
// rows start at 400 nm, also in steps of 10.
struct SideRecord {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(7392);
  void Emission(int row, int j, float v) { platform::bytes::ByteWriter(bytes).F32(0x14B0 + 172 * row + 4 * j, v); }
  void Reflectance(int band, float a, float b) {
    platform::bytes::ByteWriter(bytes).F32(0xCC + 4 * band, a);
    platform::bytes::ByteWriter(bytes).F32(0x1C4 + 4 * band, b);
  }
};

TEST(BispectralMatrix, MeasuredRowsAreCompletedAndInterpolated) {
  static BispectralMatrix m;
  SideRecord zero;
  BuildBispectralMatrix(zero.bytes, m);
  // With nothing measured, filling the gaps must yield plain zeros and no stray values from the
  // interpolation.
  for (const auto& row : m)
    for (float v : row) ASSERT_EQ(v, 0.0f);

  SideRecord side;
  side.Emission(0, 5, 10);  // 410 nm under 360 nm: alone in its row
  side.Emission(0, 20, 10);
  side.Emission(1, 20, 20);  // 560 nm under 360 and 385 nm
  BuildBispectralMatrix(side.bytes, m);
  // The matrix has steps of 5 nm from 360 nm, so 410 nm is column 10. Columns 9 and 11 lie midway
  // between the measured 10 and a measured 0, hence 5.
  EXPECT_EQ(m[0][10], 10);
  EXPECT_EQ(m[0][9], 5);
  EXPECT_EQ(m[0][11], 5);
  // Nothing further along its diagonal: the value halves step by step.
  EXPECT_EQ(m[1][11], 5);
  EXPECT_EQ(m[2][12], 2.5f);
  // Rows 1..4 between the measured rows 0 and 5, linearly.
  EXPECT_FLOAT_EQ(m[2][40], 14);
  // Rows 0 and 5 hold 10 and 20 in the 560 nm column, so row 4 is 10 + 4/5 * 10 = 18.
  EXPECT_FLOAT_EQ(m[4][40], 18);
  EXPECT_EQ(m[5][40], 20);
}

TEST(BispectralMatrix, DiagonalIsTheLowerReflectanceWithTheCrossingCorrected) {
  static BispectralMatrix m;
  SideRecord same;
  for (int j = 0; j < 31; ++j) same.Reflectance(j, 50, 50);
  BuildBispectralMatrix(same.bytes, m);
  // Equal rows: every band crosses, the last at 29, which is not corrected.
  EXPECT_EQ(m[8][8], 50);
  EXPECT_EQ(m[68][68], 50);
  EXPECT_EQ(m[0][0], 50);   // below 400 nm the slope of 400..410 nm continues, here flat
  EXPECT_EQ(m[30][31], 5);  // first off-diagonals a tenth of the diagonal
  EXPECT_EQ(m[31][30], 5);
  EXPECT_GT(m[30][33], 0);  // the smoothed band beside the diagonal
  EXPECT_EQ(m[30][40], 0);

  // B above A up to 410 + 10 * 10 nm, below it from the next band; the crossing lies near
  // band 10 (t = 1/11), so band 10 is replaced by the mean of A's band 9 and B's band 11.
  SideRecord cross;
  for (int j = 0; j < 31; ++j) cross.Reflectance(j, j < 10 ? 60 : 55, j < 10 ? 70 : 45);
  cross.Reflectance(10, 50, 51);
  BuildBispectralMatrix(cross.bytes, m);
  // Band j falls on index 8 + 2 * j, so 28 is band 10, corrected to 52.5 instead of its own lower
  // value 50. Its neighbours at 26 and 30 keep the lower of their two reflectances, 60 and 45.
  EXPECT_FLOAT_EQ(m[28][28], (60.0f + 45.0f) / 2);
  EXPECT_EQ(m[26][26], 60);
  EXPECT_EQ(m[30][30], 45);
}

}  // namespace bispectral

TEST(InstrumentViews, ZoomWindowsAndTheHeightScale) {
  struct Case {
    int zoom, pan;
    topography::ZoomWindow want;
  };
  // Of 69 matrix points the window shows a centred part, moved against the pan: at zoom 1 it
  // starts at (69 - 35) / 2 = 17, and at zoom 0 a pan of 3 starts it at -3. Zoom 5 gives the same
  // window as zoom 2, the closest step.
  const Case cases[] = {{0, 0, {8, 69, 0, 0}},
                        {1, 0, {16, 35, 17, 17}},
                        {2, 0, {32, 18, 25, 25}},
                        {5, 0, {32, 18, 25, 25}},
                        {0, 3, {8, 69, -3, -3}}};
  for (const Case& c : cases) {
    const auto w = topography::BispectralWindow(c.zoom, c.pan, c.pan);
    EXPECT_EQ(w.unit, c.want.unit) << c.zoom;
    EXPECT_EQ(w.points, c.want.points) << c.zoom;
    EXPECT_EQ(w.first_x, c.want.first_x) << c.zoom;
    EXPECT_EQ(w.first_y, c.want.first_y) << c.zoom;
  }
  const auto profiler = topography::ProfilerWindow(5, 0, 0);
  EXPECT_EQ(profiler.unit, 32);
  EXPECT_EQ(profiler.points, 16);
  EXPECT_EQ(profiler.first_x, 248);
  EXPECT_EQ(topography::ProfilerWindow(0, 10, 0).first_x, -10);

  static topography::BispectralMatrix m;
  std::memset(m, 0, sizeof m);
  EXPECT_EQ(topography::BispectralHeightScale(2, m), 100);
  // The scale is the largest value rounded up to the next ten: 37.5 gives 40, while an exact 100
  // stays as it is. An all-zero matrix falls back to 100, so the scale is not zero.
  const struct { float top, scale; } scales[] = {{37.5f, 40}, {96, 100}, {100, 100}, {4, 10}};
  for (const auto& s : scales) {
    m[3][4] = s.top;
    EXPECT_EQ(topography::BispectralHeightScale(2, m), s.scale) << s.top;
  }
  // In mode 1 the scale is fixed: the matrix still holds the 4 from the last case, which gave 10
  // in mode 2.
  EXPECT_EQ(topography::BispectralHeightScale(1, m), 100);
}
