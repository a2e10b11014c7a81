// The measurement result exchange and histogram profiles, and the target flop and effect
// grading.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/settings_block.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/recipe/measurement_result.h"
#include "engine/recipe/target_effect_grading.h"

namespace engine {
namespace {

// The hooks installed in SetUp capture nothing, so what they observe goes into namespace-scope
// variables: how often each ran, and the last spectra put.
int g_cleared = 0, g_put = 0;
core::AngleSpectra g_slot0;

class MeasurementResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.InstrumentBandCount = 31;
    g_cleared = g_put = 0;
    // Stands in for the measurement buffer: the first hook is its clear, the second receives the
    // spectra put into slot 0.
    InstallMeasurementBufferAccess({[] { ++g_cleared; },
                                    [](const core::AngleSpectra& s) {
                                      ++g_put;
                                      g_slot0 = s;
                                    }});
    ClearMeasurementResult();
    // Drops whatever the clear above counted, so the counts in a test belong to its own calls.
    g_cleared = 0;
  }
  void TearDown() override {
    // The hooks go first, so that the clear that follows no longer reaches this test's counters.
    InstallMeasurementBufferAccess({});
    ClearMeasurementResult();
    core::MeasureConditions = core::MeasureConditionsRecord{};
  }
  core::AngleSpectra spectra{};
  std::int16_t histogram[20][20][20] = {};
  // Arrays for one image angle; the Ex call below takes the same shapes with a leading dimension
  // of 3.
  float ranges[3][2] = {}, grid[4][7][14] = {}, rows[4][8] = {};
  char name[64] = "Panel 7";
};

TEST_F(MeasurementResultTest, PutAndTake) {
  for (auto& curve : spectra) curve.fill(0.5);
  histogram[1][2][3] = 44;
  rows[3][6] = 2.5f;
  // The last two arguments are the direction, 0 to put and 1 to take, and the copy, which is the
  // image angle for the histogram and rows. Copy 0 also clears the buffer and puts the spectra.
  ExchangeMeasurementData(1, spectra, histogram, ranges, grid, rows, name, 0, 0);
  EXPECT_EQ(g_cleared, 1);
  EXPECT_EQ(g_put, 1);
  EXPECT_EQ(g_slot0[4][30], 0.5);
  // The caller filled every curve with 0.5, but GeometryCount is 5, so curve 5 arrives as zeros.
  EXPECT_EQ(g_slot0[5][0], 0.0);  // beyond the matching geometries
  EXPECT_EQ(MeasurementResult.ViewerArgs[0], 1);
  EXPECT_STREQ(MeasurementResult.Texts[0], "Panel 7");
  EXPECT_EQ(MeasurementResult.Histograms[0][1][2][3], 44);

  // Copy 2 alone touches that image angle, the kind and the name, and clears nothing.
  rows[3][6] = 9.0f;
  char other[64] = "Other";
  ExchangeMeasurementData(5, spectra, histogram, ranges, grid, rows, other, 0, 2);
  EXPECT_EQ(g_cleared, 1);
  EXPECT_EQ(MeasurementResult.Rows[2][3][6], 9.0f);
  EXPECT_EQ(MeasurementResult.Rows[0][3][6], 2.5f);
  EXPECT_EQ(MeasurementResult.Spectra[0][0], 0.5);

  // Taking back returns what was put; values beyond the counts stay the caller's.
  core::AngleSpectra back{};
  // The -1 marks what the take leaves alone: with 5 geometries, curve 0 is overwritten and curve 6
  // keeps -1.
  for (auto& curve : back) curve.fill(-1.0);
  std::int16_t h[20][20][20] = {};
  float r[3][2], g[4][7][14], w[4][8];
  char n[64] = {};
  ExchangeMeasurementData(0, back, h, r, g, w, n, 1, 0);
  EXPECT_EQ(back[0][0], 0.5);
  EXPECT_EQ(back[6][0], -1.0);
  EXPECT_EQ(h[1][2][3], 44);
  // The name is shared by the copies, so the later put of copy 2 replaced "Panel 7".
  EXPECT_STREQ(n, "Other");

  float surface[6] = {33.0f}, s_back[6] = {};
  core::TextureValues texture{}, t_back{};
  texture[core::kTextureG] = 4.0f;
  std::int16_t hs[3][20][20][20] = {};
  float rs[3][3][2] = {}, gs[3][4][7][14] = {}, ws[3][4][8] = {};
  // The Ex form moves the three image angles together with the surface values and textures, and
  // its last argument is the direction.
  ExchangeMeasurementDataEx(0, spectra, hs, rs, gs, ws, surface, texture, name, 0);
  ExchangeMeasurementDataEx(0, back, hs, rs, gs, ws, s_back, t_back, n, 1);
  EXPECT_EQ(s_back[0], 33.0f);
  EXPECT_EQ(t_back[core::kTextureG], 4.0f);
}

TEST_F(MeasurementResultTest, HistogramProfiles) {
  std::int32_t profiles[3][100];
  // Empty counts and ranges of zero width must give zeros, with no division by the width or the
  // total.
  HistogramToLabProfiles(histogram, ranges, profiles);
  for (const auto& p : profiles)
    for (std::int32_t v : p) EXPECT_EQ(v, 0);

  // Every count in one cell of L* bin 5, L* from 0 to 100.
  histogram[5][0][0] = 1000;
  ranges[0][0] = 0, ranges[0][1] = 100;
  ranges[1][0] = -60, ranges[1][1] = 60;
  ranges[2][0] = -60, ranges[2][1] = 60;
  HistogramToLabProfiles(histogram, ranges, profiles);
  // Each bin is 100 / 20 = 5 units wide and its value stands at its lower edge, so bin 5 peaks at
  // 25. The profile is linear between neighbouring bins: 2000 at 21, 10000 at 25, 8000 at 26 and 0
  // at 30.
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(profiles[0][x], 0) << x;
  for (int x = 21; x <= 25; ++x) EXPECT_EQ(profiles[0][x], 2000 * (x - 20)) << x;
  for (int x = 26; x <= 30; ++x) EXPECT_EQ(profiles[0][x], 10000 - 2000 * (x - 25)) << x;
  for (int x = 31; x < 100; ++x) EXPECT_EQ(profiles[0][x], 0) << x;
  EXPECT_EQ(profiles[1][0], 10000);  // a* bin 0 at its lower edge, -60

  // A range narrower than the axis leaves the positions outside it at 0.
  ranges[0][0] = 40, ranges[0][1] = 60;
  HistogramToLabProfiles(histogram, ranges, profiles);
  EXPECT_EQ(profiles[0][39], 0);
  EXPECT_EQ(profiles[0][61], 0);
}

class TargetGradingTest : public ::testing::Test {
 protected:
  // The grading functions take their inputs from the global CapturedImageStats and the flop index
  // is written there, so each test starts from an empty record.
  void SetUp() override {
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.InstrumentBandCount = 31;
    CapturedImageStats = CapturedImageStatsRecord{};
  }
  void TearDown() override {
    CapturedImageStats = CapturedImageStatsRecord{};
    core::MeasureConditions = core::MeasureConditionsRecord{};
  }
};

TEST_F(TargetGradingTest, FlopIndex) {
  core::AngleSpectra s{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) s[g][b] = (0.1 + 0.02 * b) * (1 + g);  // multiples of one curve
  // The curves differ only in scale, which must not count as flop, so the index is zero within
  // rounding.
  AnalyseTargetFlop(s);
  EXPECT_NEAR(CapturedImageStats.FlopIndex, 0.0f, 1e-6f);
  // Peaks at bands 10, 10, 10, 11, 13 (spread 3): the residual sum is multiplied by 4.
  const int peaks[5] = {10, 10, 10, 11, 13};
  // The parabola stays positive over the whole band range; its lowest value is 1 - 0.002 * 20 * 20
  // = 0.2, at band 30 for a peak at 10.
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) s[g][b] = 1.0 - 0.002 * (b - peaks[g]) * (b - peaks[g]);
  AnalyseTargetFlop(s);
  const float with_spread = CapturedImageStats.FlopIndex;
  EXPECT_GT(with_spread, 0.0f);
  // An all-zero geometry gives no residual, not NaN.
  s[4].fill(0.0);
  AnalyseTargetFlop(s);
  EXPECT_TRUE(std::isfinite(CapturedImageStats.FlopIndex));
  // With no geometries the index is set to 0 and does not keep the result of the previous call.
  core::MeasureConditions.GeometryCount = 0;
  AnalyseTargetFlop(s);
  EXPECT_EQ(CapturedImageStats.FlopIndex, 0.0f);
}

TEST_F(TargetGradingTest, EffectGrades) {
  CapturedImageStatsRecord& s = CapturedImageStats;
  // The worked example: p = (10 * 800 / 400000)^0.4 = 0.209, pearl.
  s.HalfWidth[0] = 10, s.Balance[0] = 1, s.LabCellCount = 400, s.AbCellCount = 200, s.EdgeBlockCount = 50;
  // The argument selects one of three rules, 0, 1 or 2. Here the grade depends on the edge count
  // as well as on p: the same p gives 3 with 50 edge blocks and 1 with none.
  EXPECT_EQ(GradeTargetEffect(2), 3);
  s.EdgeBlockCount = 0;
  EXPECT_EQ(GradeTargetEffect(2), 1);
  s.EdgeBlockCount = 131;
  // p grows with the half width to the power 0.4, so scaling the width by (0.5 / 0.209)^2.5, about
  // 8.85, lifts p from 0.209 to 0.5.
  s.HalfWidth[0] = 10 * std::pow(0.5 / 0.209, 2.5);  // p near 0.5: metallic and pearl
  EXPECT_EQ(GradeTargetEffect(2), 1);
  s.EdgeBlockCount = 50;
  EXPECT_EQ(GradeTargetEffect(2), 2);
  s.AbCellCount = 0;
  EXPECT_GE(GradeTargetEffect(2), 1);

  s.HalfWidth[0] = 8, s.ChromaticityRatio = 1.0f;  // exactly 8 takes the middle rule
  EXPECT_EQ(GradeTargetEffect(1), 1);
  // Just above the limit of 8 the grade changes from 1 to 2 with the chromaticity ratio unchanged.
  s.HalfWidth[0] = 8.5f;
  EXPECT_EQ(GradeTargetEffect(1), 2);
  s.AbRatio = 0.5f, s.PeakPosition[0] = 0;
  EXPECT_EQ(GradeTargetEffect(0), 3);
  s.PeakPosition[0] = 20;
  EXPECT_EQ(GradeTargetEffect(0), 1);  // q = 2.5
  // A selector without a rule gives 0, which is distinct from the grades 1 to 3.
  EXPECT_EQ(GradeTargetEffect(5), 0);
}

}  // namespace
}  // namespace engine
