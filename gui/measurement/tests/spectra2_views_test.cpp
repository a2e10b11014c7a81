// The Spectra2 views: the false-colour scale, the completion of the excitation-emission
// matrix, and what the profiler's map and histogram draw.

#include "gui/measurement/spectra2_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/data/records/image_stores.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::measurement {
namespace {

namespace gfx = platform::gfx;
using gfx::RGB;

TEST(RainbowScale, BandsRampsAndEnds) {
  struct Case {
    double v;
    gfx::Color colour;
  };
  const Case cases[] = {
      {-0.001, RGB(0, 0, 0)},   {std::numeric_limits<double>::quiet_NaN(), RGB(0, 0, 0)},
      {0, RGB(0, 0, 0)},        {5, RGB(0, 0, 128)},
      {9.999, RGB(0, 0, 240)},  {10, RGB(0, 0, 255)},
      {15, RGB(0, 128, 255)},   {20, RGB(0, 255, 255)},  // a falling ramp starts at 255
      {25, RGB(0, 255, 128)},   {29.9, RGB(0, 255, 0)},
      {35, RGB(128, 255, 0)},   {40, RGB(255, 255, 0)},
      {45, RGB(255, 128, 0)},   {55, RGB(255, 0, 128)},
      {65, RGB(255, 128, 255)}, {69.99, RGB(255, 240, 255)},
      {70, RGB(255, 255, 255)}, {1e9, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(RainbowScale(c.v), c.colour) << c.v;
}

// A Spectra2Guide data block; spectra and excitation rows set by the tests.
struct GuideBlock {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(core::kDatSideSize, 0);
  void Set(std::size_t offset, float v) { std::memcpy(&bytes[offset], &v, 4); }
  void Emission(int k, int j, float v) { Set(5288 + 4 * (43 * k + j), v); }
  void P(int n, float v) { Set(80 + 4 * (31 + n), v); }
  void Q(int n, float v) { Set(328 + 4 * (31 + n), v); }
};

TEST(GuideMatrix, LinearMatrixInterpolatesEveryColumnBetweenMeasuredRows) {
  GuideBlock block;
  for (int j = 0; j <= 36; ++j) {
    block.Emission(0, j, 2.0f * j);  // row 0
    block.Emission(1, j, 0.0f);      // row 5: zero
    block.Emission(6, j, 3.0f);      // row 31
    block.Emission(7, j, 9.0f);      // row 37
  }
  const GuideMatrix m = LinearGuideMatrix(block.bytes);
  // Measured row 0: even columns are values 2..36, odd ones the mean of their neighbours.
  EXPECT_FLOAT_EQ(m[0][2], 2.0f * 3);
  EXPECT_FLOAT_EQ(m[0][3], (2.0f * 3 + 2.0f * 4) / 2);
  EXPECT_FLOAT_EQ(m[0][68], 2.0f * 36);
  // Between rows 0 and 5 every column is interpolated, also towards the zero row.
  EXPECT_FLOAT_EQ(m[2][4], 2.0f * 4 * (1 - 2.0f / 5));
  EXPECT_FLOAT_EQ(m[34][60], 3.0f + 3.0f / 6 * 6.0f);
  for (int i = 0; i < kGuideMatrixSize; ++i) EXPECT_FLOAT_EQ(m[i][i], 20.0f);
}

TEST(GuideMatrix, LogMatrixLeavesColumnsWithAZeroEndEmptyBetweenRows) {
  GuideBlock block;
  for (int j = 0; j <= 36; ++j) {
    block.Emission(6, j, j == 12 ? 0.0f : 3.0f);  // row 31
    block.Emission(7, j, 9.0f);                   // row 37
  }
  const GuideMatrix m = CompleteGuideMatrix(block.bytes);
  EXPECT_FLOAT_EQ(m[34][0], 6.0f);   // both ends set (column 0 lies away from the diagonal band)
  EXPECT_FLOAT_EQ(m[34][20], 0.0f);  // value 12 of row 31 is column 20, zero at one end
}

// The diagonal cells from 400 nm: the reflectance value D[n] sits at M[8 + 2n][8 + 2n].
float Diagonal(const GuideMatrix& m, int n) { return m[8 + 2 * n][8 + 2 * n]; }

TEST(GuideMatrix, ReflectanceDiagonalTakesTheSmallerSpectrumAndEasesOneCrossing) {
  struct Case {
    const char* name;
    float (*p)(int);
    float (*q)(int);
    int changed;     // the band whose value is eased, -1 none
    float expected;  // its value
  };
  const Case cases[] = {
      // Q always above P: the diagonal is P throughout, no crossing.
      {"never crossing", [](int n) { return 10.0f + n; }, [](int n) { return 50.0f + n; }, -1, 0},
      // Q falls below P between 10 and 11, close to 10 (t < 0.3): D[10] = (P[9] + Q[11]) / 2.
      {"crossing near the first band", [](int) { return 20.0f; }, [](int n) { return n <= 10 ? 20.5f : 10.0f; }, 10,
       (20.0f + 10.0f) / 2},
      // ... close to 11 (t >= 0.7): D[11] = (P[10] + Q[12]) / 2.
      {"crossing near the second band", [](int) { return 20.0f; }, [](int n) { return n <= 10 ? 30.0f : 19.5f; }, 11,
       (20.0f + 19.5f) / 2},
      // A crossing at index 0 is not eased.
      {"crossing at 0", [](int) { return 20.0f; }, [](int n) { return n == 0 ? 30.0f : 19.9f; }, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuideBlock block;
    for (int n = 0; n <= 30; ++n) {
      block.P(n, c.p(n));
      block.Q(n, c.q(n));
    }
    const GuideMatrix m = CompleteGuideMatrix(block.bytes);
    for (int n = 0; n <= 30; ++n) {
      const float smaller = std::min(c.p(n), c.q(n));
      EXPECT_FLOAT_EQ(Diagonal(m, n), n == c.changed ? c.expected : smaller) << n;
    }
    // Below 400 nm the diagonal continues the slope of 400 and 410 nm; beside it 0.1 of it.
    const float a = m[8][8], b = m[10][10];
    EXPECT_FLOAT_EQ(m[0][0], a + 7 * (a - b) / 2);
    EXPECT_FLOAT_EQ(m[20][21], 0.1f * m[20][20]);
  }
}

TEST(ProfilerHistogram, CountsPixelsPerBinWithBothEndsBounded) {
  std::vector<float> image(512 * 512, 15.0f);  // bin 1
  image[0] = 99999.0f;                         // bin 255
  image[1] = -40.0f;                           // bin 0
  image[2] = std::numeric_limits<float>::quiet_NaN();
  float histogram[256];
  ProfilerHistogramOf(image, histogram);
  EXPECT_EQ(histogram[1], 512 * 512 - 3);
  EXPECT_EQ(histogram[255], 1);
  EXPECT_EQ(histogram[0], 2);
}

TEST(ProfilerHistogram, EmptyMiddleBinsScaleByOneAndEndBinsReachTheTop) {
  float histogram[256] = {};
  histogram[0] = 1000;
  histogram[255] = 20;
  auto dc = gfx::Canvas::Recording({400, 300});
  DrawProfilerHistogram(*dc, {400, 300}, histogram);
  const auto calls = dc->Calls();
  const auto has = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); };
  const auto bar = [&](const std::vector<std::string>& c, int h, int top) {
    const std::string from = "MoveTo(" + std::to_string(h) + ",0)",
                      to = "LineTo(" + std::to_string(h) + "," + std::to_string(top) + ")";
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
      if (c[i] == from && c[i + 1] == to) return true;
    return false;
  };
  EXPECT_TRUE(bar(calls, 0, 150));   // bin 0 capped at the top
  EXPECT_TRUE(bar(calls, 255, 20));  // bin 255 at s = 1
  EXPECT_TRUE(has("TextOut(-35,5,\"   0\")"));
  EXPECT_TRUE(has("TextOut(-35,155,\" 150\")"));
  EXPECT_TRUE(has("TextOut(251,-10,\"256\")"));
  EXPECT_TRUE(has("TextOut(100,170,\"Histogram\")"));

  // With counts in the middle the highest of bins 1..254 reaches 0.8 of the height.
  histogram[100] = 300;
  dc->ClearCalls();
  DrawProfilerHistogram(*dc, {400, 300}, histogram);
  const auto scaled = dc->Calls();
  EXPECT_TRUE(bar(scaled, 100, 120));
  EXPECT_TRUE(bar(scaled, 0, 150));
  EXPECT_NE(std::find(scaled.begin(), scaled.end(), "TextOut(-35,155,\" 375\")"), scaled.end());
}

TEST(ProfilerMap, ValuesBeyondTheScaleAreWhiteOrBlackInTheirCells) {
  std::vector<float> reflection(512 * 512, 1000.0f), topography(512 * 512, 0.0f);
  reflection[5 * 512 + 7] = 2800.0f;  // element [5][7]
  reflection[3 * 512 + 1] = -1.0f;    // element [3][1]: column 3, row 1
  topography[5 * 512 + 7] = 100.0f;
  topography[6 * 512 + 9] = -100.5f;
  const gfx::Size size{700, 600};
  const int x0 = (700 - 512) / 2, y0 = (600 - 512) / 2;
  gfx::Image image = gfx::Image::Create(size.cx, size.cy);
  {
    gfx::Canvas dc(image);
    DrawProfilerMap(dc, size, 0, reflection, topography);
  }
  EXPECT_EQ(image.GetPixel(x0 + 5, y0 + 7), RGB(255, 255, 255));
  EXPECT_EQ(image.GetPixel(x0 + 3, y0 + 1), RGB(0, 0, 0));
  EXPECT_EQ(image.GetPixel(x0 + 100, y0 + 100), RainbowScale(25.0));
  {
    gfx::Canvas dc(image);
    DrawProfilerMap(dc, size, 1, reflection, topography);
  }
  EXPECT_EQ(image.GetPixel(x0 + 5, y0 + 7), RGB(255, 255, 255));
  EXPECT_EQ(image.GetPixel(x0 + 6, y0 + 9), RGB(0, 0, 0));
  EXPECT_EQ(image.GetPixel(x0 + 100, y0 + 100), RainbowScale(35.0));
}

TEST(GuideView, LogMatrixCellsBelowTheScaleAreDarkGreyAndNegativeOnesBlack) {
  GuideBlock block;
  for (int j = 0; j <= 36; ++j) block.Emission(0, j, 0.0f);
  block.Emission(0, 2 + 30, 0.005f);  // row 0, column 60
  block.Emission(0, 2 + 25, -1.0f);   // row 0, column 50
  block.Emission(0, 2 + 20, 1.0f);    // row 0, column 40: z = 35
  // In window units the 590 x 540 mapping of a 590 x 540 client is one to one.
  gfx::Image image = gfx::Image::Create(590, 540);
  {
    gfx::Canvas dc(image);
    DrawGuideView(dc, {590, 540}, 1, block.bytes);
  }
  const auto centre = [&](int r, int c) {
    return image.GetPixel(static_cast<int>(80 + 7.5 * c + 2), static_cast<int>(5 + 7.5 * (68 - r) + 2));
  };
  EXPECT_EQ(centre(0, 60), RGB(50, 50, 50));
  EXPECT_EQ(centre(0, 50), RGB(0, 0, 0));
  EXPECT_EQ(centre(0, 40), RainbowScale(35.0));
}

TEST(GuideView, ScreenshotOfTheReflectionGraphAndTheLinearMatrix) {
  GuideBlock block;
  for (int row = 0; row < 19; ++row)
    for (int n = 0; n <= 30; ++n) block.Set(576 + 4 * (62 * row + n), 20.0f + 3 * row + 40 * std::sin(n / 6.0));
  for (int k = 0; k < 12; ++k)
    for (int j = 2; j <= 36; ++j)
      block.Emission(k, j, static_cast<float>(std::max(0.0, 1.4 - 0.05 * std::abs(j - 2 - 3 * k))));
  gfx::Image graph = gfx::Image::Create(800, 560), matrix = gfx::Image::Create(800, 560);
  {
    gfx::Canvas dc(graph);
    DrawGuideView(dc, {800, 560}, 0, block.bytes);
  }
  {
    gfx::Canvas dc(matrix);
    DrawGuideMatrix(dc, {800, 560}, block.bytes);
  }
  // The frame of the reflection graph and the first spectrum's start.
  const int x0 = (800 - 600) / 2, y0 = (560 - 480) / 2;
  EXPECT_EQ(graph.GetPixel(x0 + 300, y0), RGB(200, 220, 220));
  const float v1 = static_cast<float>(20.0f + 40 * std::sin(1 / 6.0));
  EXPECT_EQ(graph.GetPixel(x0 + 20, y0 + 480 - static_cast<int>(3 * v1)), RGB(50, 250, 10));
  EXPECT_TRUE(graph.Save(platform::testkit::ScreenshotDir() / "spectra2_guide_reflection.png"));
  EXPECT_TRUE(matrix.Save(platform::testkit::ScreenshotDir() / "spectra2_guide_linear_matrix.png"));
}

}  // namespace
}  // namespace gui::measurement
