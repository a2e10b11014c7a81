// Texture analysis of sample images, the image filters and the captured-image analysis, on
// small synthetic images made here: one uniform colour, two-colour stripes, saturated red.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/colour/gamut_solids.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/texture/image_filters.h"
#include "engine/texture/image_texture_analysis.h"
#include "platform/gfx/image.h"

namespace engine {
namespace {

ImagePixels g_pixels;
ImagePlanes g_planes;

using Painter = std::function<void(int x, int y, std::int16_t* rgb)>;

void Paint(ImagePixels& pixels, int width, int height, const Painter& paint) {
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) paint(x, y, pixels.at(x, y));
}

Painter Uniform(int r, int g, int b) {
  return [=](int, int, std::int16_t* p) { p[0] = r, p[1] = g, p[2] = b, p[3] = 0; };
}

// Vertical stripes of `width` columns, alternating two colours.
Painter Stripes(int width, const int (&a)[3], const int (&b)[3]) {
  return [=](int x, int, std::int16_t* p) {
    const int* c = (x / width) % 2 == 0 ? a : b;
    for (int k = 0; k < 3; ++k) p[k] = static_cast<std::int16_t>(c[k]);
    p[3] = 0;
  };
}

class ImageAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 for the current illuminant
    core::SettingsBlock.ObserverSetting = 0;
  }
  core::ImageStatFields stats{};
};

TEST_F(ImageAnalysisTest, UniformWindow) {
  Paint(g_pixels, kWindowWidth, kWindowHeight, Uniform(120, 90, 60));
  ImageToLabPlanes(0, g_pixels, g_planes, stats.Histogram[0], stats.HistogramRanges[0]);
  AnalyseImageScales(g_planes, stats.BandStats[0]);
  AnalyseImageSparkle(g_planes, stats.Rows[0]);
  EXPECT_EQ(stats.Histogram[0][0][0][0], 32767);  // all 196,608 pixels, scaled to fit
  int occupied = 0;
  for (const auto& plane : stats.Histogram[0])
    for (const auto& row : plane)
      for (std::int16_t c : row) occupied += c != 0;
  EXPECT_EQ(occupied, 1);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(stats.HistogramRanges[0][c][0], stats.HistogramRanges[0][c][1]);
  EXPECT_GT(stats.HistogramRanges[0][0][0], 30.0f);
  for (const auto& f : stats.Rows[0])
    for (float v : f) EXPECT_EQ(v, 0.0f);
  for (int f = 0; f < 4; ++f)
    for (int p = 0; p < 7; ++p) {
      EXPECT_FLOAT_EQ(stats.BandStats[0][f][p][9], 1.0f) << f << " " << p;
      EXPECT_EQ(stats.BandStats[0][f][p][12], 0.0f);
    }
  // A featureless image has no scaling exponent: 0, not NaN.
  EXPECT_EQ(stats.BandStats[0][3][0][13], 0.0f);

  // The filters see nothing either.
  float contrast[4][8], blur[4][8], spectrum[4][8];
  std::vector<float> image(kFilterImageFloats, 42.0f);
  AnalyseWindowContrast(nullptr, contrast);
  AnalyseBlurResidual(image.data(), blur);
  AnalyseRowSpectrum(image.data(), spectrum);
  for (int f = 0; f < 4; ++f)
    for (int s = 0; s < 8; ++s) {
      EXPECT_EQ(contrast[f][s], 0.0f);
      EXPECT_NEAR(blur[f][s], 0.0f, 1e-6f);
      EXPECT_NEAR(spectrum[f][s], 0.0f, 1e-9f);
    }
}

TEST_F(ImageAnalysisTest, HistogramScaledToFit) {
  // Six grey levels: the largest cell holds 32,895 pixels, so the scale is 32895 / 32767.
  const int counts[6] = {32895, 32743, 32743, 32743, 32743, 32741};
  const int grey[6] = {10, 60, 110, 160, 210, 250};
  int k = 0, left = counts[0];
  Paint(g_pixels, kWindowWidth, kWindowHeight, [&](int, int, std::int16_t* p) {
    while (left == 0) left = counts[++k];
    --left;
    p[0] = p[1] = p[2] = static_cast<std::int16_t>(grey[k]);
  });
  ImageToLabPlanes(0, g_pixels, g_planes, stats.Histogram[0], stats.HistogramRanges[0]);
  const double scale = 32895 / 32767.0;
  std::vector<int> cells;
  for (const auto& plane : stats.Histogram[0])
    for (const auto& row : plane)
      for (std::int16_t c : row)
        if (c != 0) cells.push_back(c);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0], 32766);  // just below 32767, truncated
  for (int i = 1; i < 6; ++i) EXPECT_EQ(cells[i], static_cast<int>(counts[i] / scale));
}

TEST_F(ImageAnalysisTest, BlockDistanceComparesOneDiagonalOnly) {
  // In the 2 x 2 block at the origin the pixels (1, 0) and (0, 1) lie on the diagonal that
  // is not compared; every other pixel has the colour of (0, 0).
  Paint(g_pixels, kWindowWidth, kWindowHeight, Uniform(128, 128, 128));
  const std::int16_t red[3] = {250, 20, 20}, blue[3] = {20, 20, 250};
  for (int c = 0; c < 3; ++c) g_pixels.at(1, 0)[c] = red[c], g_pixels.at(0, 1)[c] = blue[c];
  ImageToLabPlanes(0, g_pixels, g_planes, stats.Histogram[0], stats.HistogramRanges[0]);
  AnalyseImageScales(g_planes, stats.BandStats[0]);
  auto distance = [](const float* a, const float* b) {
    const float dl = a[0] - b[0], da = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dl * dl + da * da + db * db);
  };
  const float* m = g_planes.at(0, 0);
  const float expected = std::max(distance(g_planes.at(1, 0), m), distance(g_planes.at(0, 1), m));
  EXPECT_FLOAT_EQ(stats.BandStats[0][3][0][11], expected);
  EXPECT_LT(expected, distance(g_planes.at(1, 0), g_planes.at(0, 1)));
}

// The colour-distance search passes over pixels that cannot beat the best pair so far; on
// noise it must still find exactly what comparing every pair finds.
TEST_F(ImageAnalysisTest, BlockDistancesMatchEveryPairCompared) {
  std::uint32_t seed = 12345;
  Paint(g_pixels, kWindowWidth, kWindowHeight, [&](int, int, std::int16_t* p) {
    for (int c = 0; c < 3; ++c) {
      seed = seed * 1103515245u + 12345u;
      p[c] = static_cast<std::int16_t>((seed >> 16) % 256);
    }
  });
  ImageToLabPlanes(0, g_pixels, g_planes, stats.Histogram[0], stats.HistogramRanges[0]);
  AnalyseImageScales(g_planes, stats.BandStats[0]);
  for (int p = 0; p <= 4; ++p) {
    const int q = 1 << p, bx = kWindowWidth / q - 1, by = kWindowHeight / q - 1;
    float smallest = 0, largest = 0;
    double sum = 0;
    for (int j = 0; j < bx; ++j)
      for (int k = 0; k < by; ++k) {
        float mn[3], mx[3];
        for (int c = 0; c < 3; ++c) mn[c] = mx[c] = g_planes.at(j * q, k * q)[c];
        for (int x = j * q; x <= j * q + q; ++x)
          for (int y = k * q; y <= k * q + q; ++y)
            for (int c = 0; c < 3; ++c) {
              mn[c] = std::min(mn[c], g_planes.at(x, y)[c]);
              mx[c] = std::max(mx[c], g_planes.at(x, y)[c]);
            }
        auto marked = [&](const float* v) {
          if (q < 16) return true;
          for (int c = 0; c < 3; ++c) {
            if (mx[c] == mn[c]) return true;
            const int e =
                static_cast<int>(static_cast<double>(v[c] - mn[c]) * 7.0 / static_cast<double>(mx[c] - mn[c]));
            if (e < 1 || e > 5) return true;
          }
          return false;
        };
        float best = 0;
        for (int ax = j * q; ax <= j * q + q; ++ax)
          for (int ay = k * q; ay <= k * q + q; ++ay) {
            const float* a = g_planes.at(ax, ay);
            if (!marked(a)) continue;
            for (int x = ax; x <= j * q + q; ++x)
              for (int y = ay; y <= k * q + q; ++y) {
                if (x == ax && y == ay) continue;
                const float* b = g_planes.at(x, y);
                if (!marked(b)) continue;
                const float dl = b[0] - a[0], da = b[1] - a[1], db = b[2] - a[2];
                best = std::max(best, dl * dl + da * da + db * db);
              }
          }
        const float v = std::sqrt(best) / static_cast<float>(q);
        sum += v;
        if (j == 0 && k == 0) smallest = largest = v;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
      }
    EXPECT_EQ(stats.BandStats[0][3][p][10], static_cast<float>(q) * smallest) << p;
    EXPECT_EQ(stats.BandStats[0][3][p][11], static_cast<float>(q) * largest) << p;
    EXPECT_EQ(stats.BandStats[0][3][p][12], static_cast<float>(q * (sum / (bx * by)))) << p;
  }
}

TEST_F(ImageAnalysisTest, StripesAndTheirPyramid) {
  const int white[3] = {230, 230, 230}, black[3] = {30, 30, 30};
  Paint(g_pixels, kWindowWidth, kWindowHeight, Stripes(1, white, black));
  ImageToLabPlanes(0, g_pixels, g_planes, stats.Histogram[0], stats.HistogramRanges[0]);
  AnalyseImageSparkle(g_planes, stats.Rows[0]);
  const float d = g_planes.at(0, 0)[0] - g_planes.at(1, 0)[0];
  // Level 0: each pixel differs from its left and right neighbours only; the 2 x 2 means
  // of the higher levels are all one grey. The level sums are single precision, as the
  // stored statistics were made, which costs a few tenths of a percent here.
  EXPECT_NEAR(stats.Rows[0][0][0], 2.0f * std::fabs(d), 5e-3f * 2.0f * std::fabs(d));
  EXPECT_EQ(stats.Rows[0][3][0], stats.Rows[0][0][0]);
  for (int l = 1; l < 8; ++l) EXPECT_EQ(stats.Rows[0][3][l], 0.0f) << l;
  float contrast[4][8];
  AnalyseWindowContrast(nullptr, contrast);
  EXPECT_NEAR(contrast[0][0], std::fabs(d), 1e-3f);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(contrast[f][7], 0.0f);

  // Rows that alternate pixel by pixel put all power in the highest band.
  std::vector<float> image(kFilterImageFloats);
  for (int x = 0; x < kFilterImageColumns; ++x)
    for (int y = 0; y < kFilterImageRows; ++y)
      for (int c = 0; c < 3; ++c) image[(x * kFilterImageRows + y) * 3 + c] = x % 2 == 0 ? 60.0f : 40.0f;
  float spectrum[4][8];
  AnalyseRowSpectrum(image.data(), spectrum);
  // Bin 256 holds amplitude 10, counted twice: 2 * (10 / 2)^2 per row, 384 rows, * 0.05.
  EXPECT_NEAR(spectrum[0][0], 2 * 25.0 * 384 * 0.05, 1e-2);
  EXPECT_NEAR(spectrum[3][0], std::sqrt(3.0) * 2 * 25.0 * 384 * 0.05, 2e-2);
  for (int b = 1; b < 8; ++b) EXPECT_NEAR(spectrum[0][b], 0.0f, 1e-6f) << b;

  float blur[4][8];
  AnalyseBlurResidual(image.data(), blur);
  for (int s = 0; s < 8; ++s) EXPECT_GT(blur[0][s], 0.0f) << s;
}

TEST_F(ImageAnalysisTest, GridParameterLookup) {
  for (int i = 0; i < 1000; ++i) {
    core::ModelColourGrid[i][0] = static_cast<float>(i % 100);
    core::ModelColourGrid[i][1] = core::ModelColourGrid[i][2] = 0.0f;
    for (int k = 0; k < 3; ++k) core::ModelColourGrid[1000 + i][k] = static_cast<float>(i + k);
  }
  double p[3];
  const double lab0[3] = {0, 0, 0};
  LookupGridParameters(p, lab0);
  EXPECT_EQ(p[0], 0.0);  // entry 0, the first of the equal entries 0, 100, 200 ...
  const double lab[3] = {41.2, 0.5, -0.3};
  LookupGridParameters(p, lab);
  EXPECT_EQ(p[0], 41.0);
  EXPECT_EQ(p[2], 43.0);
  for (auto& e : core::ModelColourGrid) e[0] = e[1] = e[2] = 0.0f;
}

class CapturedImageTest : public ImageAnalysisTest {
 protected:
  void SetUp() override {
    ImageAnalysisTest::SetUp();
    CapturedImageStats = CapturedImageStatsRecord{};
  }
  void TearDown() override { CapturedImageStats = CapturedImageStatsRecord{}; }
};

TEST_F(CapturedImageTest, UniformImageThroughTheImageClass) {
  platform::gfx::Image image = platform::gfx::Image::Create(kWindowWidth, kWindowHeight);
  image.Fill(platform::gfx::RGB(120, 90, 60));
  int w = 0, h = 0;
  CopyImageToPixels(image, CapturedImagePixels, w, h);
  ASSERT_EQ(w, kWindowWidth);
  ASSERT_EQ(h, kWindowHeight);
  ASSERT_EQ(AnalyseCapturedImage(0, w, h), 0);
  const CapturedImageStatsRecord& s = CapturedImageStats;
  EXPECT_EQ(s.LabCellCount, 1);
  EXPECT_EQ(s.AbCellCount, 1);
  EXPECT_FLOAT_EQ(s.AbRatio, 1.0f);
  EXPECT_EQ(s.RgbCellCount, 1);
  EXPECT_EQ(s.ChromaticityCellCount, 1);
  EXPECT_EQ(s.EdgeBlockCount, 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_FLOAT_EQ(s.HalfWidth[k], 1.0f);  // a single spike
    EXPECT_FLOAT_EQ(s.Balance[k], 100.0f);  // no mass below the peak
  }
  // The image statistics of image angle 0 went to the measurement result.
  EXPECT_EQ(core::MeasurementResult.Histograms[0][0][0][0], 32767);
  // A pixel of 255 in every channel falls into the last cells.
  EXPECT_EQ(CapturedImageTables.Histograms[3][static_cast<int>(120 / 255.0 * 99)], kWindowPixels);
}

TEST_F(CapturedImageTest, SaturatedRedStaysInsideTheChromaticityTable) {
  Paint(CapturedImagePixels, 600, 400, Uniform(255, 0, 0));
  ASSERT_EQ(AnalyseCapturedImage(0, 600, 400), 0);
  // r / (r + g + b) = 1 gives index 100, which belongs in the last cell.
  EXPECT_EQ(CapturedImageTables.Chromaticity[99][0], 600 * 400);
  EXPECT_EQ(CapturedImageStats.ChromaticityCellCount, 1);
  EXPECT_EQ(CapturedImageTables.RgTable[99][0], 600 * 400);
}

TEST_F(CapturedImageTest, WideStripesHaveEdges) {
  // Dark colours of opposite hue: the threshold (lightness times mean chroma / 4) stays low
  // while the blocks' colours at L* = 50 differ strongly.
  const int warm[3] = {70, 40, 40}, cool[3] = {30, 50, 60};
  Paint(CapturedImagePixels, kWindowWidth, kWindowHeight, Stripes(64, warm, cool));
  ASSERT_EQ(AnalyseCapturedImage(0, kWindowWidth, kWindowHeight), 0);
  EXPECT_EQ(CapturedImageStats.LabCellCount, 2);
  EXPECT_EQ(CapturedImageStats.RgbCellCount, 2);
  // The blocks on either side of each of the seven stripe borders, over the 46 interior rows.
  EXPECT_EQ(CapturedImageStats.EdgeBlockCount, 7 * 2 * 46);
  // One a*b* line through two colours: b* = slope a* + intercept holds for both.
  const float* a_block = CapturedImageTables.BlockAb[0][0];
  const float* b_block = CapturedImageTables.BlockAb[8][0];
  EXPECT_NEAR(a_block[1], CapturedImageStats.AbSlope * a_block[0] + CapturedImageStats.AbIntercept, 1e-2);
  EXPECT_NEAR(b_block[1], CapturedImageStats.AbSlope * b_block[0] + CapturedImageStats.AbIntercept, 1e-2);
}

TEST_F(CapturedImageTest, ImagesOutsideTheWindowAreRefused) {
  CapturedImageStats.LabCellCount = 77;
  EXPECT_EQ(AnalyseCapturedImage(0, 256, 192), -1);
  EXPECT_EQ(AnalyseCapturedImage(0, 13, 768), -1);
  EXPECT_EQ(AnalyseCapturedImage(0, 1025, 400), -1);
  EXPECT_EQ(CapturedImageStats.LabCellCount, 77);  // nothing written
}

}  // namespace
}  // namespace engine
