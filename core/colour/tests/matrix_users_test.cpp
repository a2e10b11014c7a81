// The colour science's users of the matrix inversion: the missing-angle interpolation of the
// three-angle Audi 2000 difference and the gamut solids.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/colour/audi2000.h"
#include "core/colour/cielab.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/rgb_working_spaces.h"
#include "core/data/settings_block.h"
#include "core/numeric/matrix_inversion.h"

namespace core {
namespace {

class MatrixUsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 0;
    core::SettingsBlock.TestIlluminant1Setting = -1;
    core::SettingsBlock.TestIlluminant2Setting = -1;
    core::MeasureConditions = core::MeasureConditionsRecord{};
  }
};

TEST_F(MatrixUsersTest, InterpolateMissingAngles) {
  const double x[3] = {15, 45, 105}, t[2] = {25, 75};
  double out[2];
  const double flat[3] = {7, 7, 7};
  ASSERT_EQ(core::InterpolateMissingAngles(x, flat, t, out), 0);
  EXPECT_EQ(out[0], 7.0);
  EXPECT_EQ(out[1], 7.0);
  const double line[3] = {2 * 15 + 1, 2 * 45 + 1, 2 * 105 + 1};
  ASSERT_EQ(core::InterpolateMissingAngles(x, line, t, out), 0);
  EXPECT_NEAR(out[0], 51.0, 1e-9);
  EXPECT_NEAR(out[1], 151.0, 1e-9);
  // A falling lightness flop stays between its neighbours.
  const double flop[3] = {110, 60, 30};
  ASSERT_EQ(core::InterpolateMissingAngles(x, flop, t, out), 0);
  EXPECT_LT(out[0], 110);
  EXPECT_GT(out[0], 60);
  EXPECT_LT(out[1], 60);
  EXPECT_GT(out[1], 30);
  // Coinciding angles make the cubic singular: the outputs stay as they were.
  const double same[3] = {45, 45, 45};
  out[0] = out[1] = -1;
  EXPECT_EQ(core::InterpolateMissingAngles(same, flop, t, out), -1);
  EXPECT_EQ(out[0], -1);
}

TEST_F(MatrixUsersTest, ThreeAngleAudi2000UsesTheInterpolatedChroma) {
  // Lightness and chroma linear in the angle, so interpolation reproduces them.
  const double theta[6] = {-15, 15, 25, 45, 75, 105};
  core::ColourTriple standard[6], sample[6];
  for (int g = 0; g < 6; ++g) {
    standard[g] = {100.0 - 0.5 * theta[g], 40.0 - 0.2 * theta[g], 0.0};
    sample[g] = {standard[g][0] + 0.4, standard[g][1] + 0.5, 0.3};
  }
  double d[6], r[2];
  ASSERT_EQ(core::DeltaEAudi2000ThreeAngle(d, r, sample, standard), 0);
  // Chroma at the two missing positions replaced in the blocks: the chroma gradients, and so
  // the differences at the measured positions, are the same.
  core::ColourTriple std_holes[6], smp_holes[6];
  std::memcpy(std_holes, standard, sizeof standard);
  std::memcpy(smp_holes, sample, sizeof sample);
  for (int g : {2, 4}) {
    std_holes[g][1] = 3.0;
    smp_holes[g][1] = 3.0;
  }
  double dh[6], rh[2];
  core::DeltaEAudi2000ThreeAngle(dh, rh, smp_holes, std_holes);
  for (int g : {1, 3, 5}) EXPECT_NEAR(dh[g], d[g], 1e-9) << g;
  double mean = 0, max = 0;
  for (double v : d) {
    mean += v / 6.0;
    max = std::fmax(max, v);
  }
  EXPECT_NEAR(r[0], mean, 1e-12);
  EXPECT_EQ(r[1], max);
}

TEST_F(MatrixUsersTest, TrianglePointOnAPlane) {
  // A tilted triangle around hue 30°: the point found lies on the plane at that hue.
  core::GamutTriangle t{};
  const double v[3][3] = {{40, 50, 10}, {60, 45, 40}, {50, 20, 45}};
  std::memcpy(t.v, v, sizeof v);
  double chroma = 0;
  EXPECT_EQ(core::GamutTrianglePoint(t, 50.0, 45.0, chroma), 1);
  EXPECT_NEAR(std::atan2(t.v[3][2], t.v[3][1]) * 180.0 / 3.1415926, 45.0, 1e-6);
  EXPECT_NEAR(chroma, std::hypot(t.v[3][1], t.v[3][2]), 1e-12);
  // The plane through the three vertices: its normal is orthogonal to both edges.
  const double e1[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
  const double e2[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
  const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  double off = 0;
  for (int i = 0; i < 3; ++i) off += n[i] * (t.v[3][i] - v[0][i]);
  EXPECT_NEAR(off, 0.0, 1e-6);
  EXPECT_EQ(core::GamutTrianglePoint(t, 50.0, 200.0, chroma), -1);  // the far side of the L* axis
  EXPECT_EQ(core::GamutTrianglePoint(t, 80.0, 45.0, chroma), -1);   // above the triangle
}

TEST_F(MatrixUsersTest, OptimalColourSolidBoundaryHoldsItsSurfaceColours) {
  ASSERT_EQ(core::BuildOptimalColourSolid(), 0);
  // Block of width 0: the band-pass colour is black, the band-stop colour the full white.
  EXPECT_EQ(core::BlockColourTable[0][1][0][0], 0.0);
  EXPECT_DOUBLE_EQ(core::BlockColourTable[0][0][0][0], 100.0);
  // The widest block has 80 bands and exists for starts 0 and 1 only.
  EXPECT_GT(core::BlockColourTable[80][1][1][0], 0.0);
  EXPECT_EQ(core::BlockColourTable[80][1][2][0], 0.0);
  EXPECT_GT(core::OptimalSolidTriangleCount, 5000);
  EXPECT_LE(core::OptimalSolidTriangleCount, core::kMaxOptimalTriangles);
  // Every block colour lies on the optimal surface: from L* 10 to 90 the boundary table
  // gives its chroma at its lightness and hue within the table's interpolation. (Below, row
  // 0 is not filled; above, the lookup blends towards white from L* 96.)
  int checked = 0;
  for (int w = 1; w < 80; ++w) {
    for (int kind = 0; kind < 2; ++kind) {
      for (int s = 0; s + w <= 80; s += 3) {
        const double* lab = core::BlockColourTable[w][kind][s];
        core::ColourTriple lch;
        core::LabToLCh({lab[0], lab[1], lab[2]}, lch);
        if (lch[0] < 10.0 || lch[0] > 90.0 || lch[1] < 20.0) continue;
        double out[2];
        core::GamutChromaLimit(lch, out, 2);
        EXPECT_NEAR(out[0], lch[1], 0.05 * lch[1]) << "w " << w << " kind " << kind << " s " << s;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 300);
}

TEST_F(MatrixUsersTest, DisplayGamutBoundaryHoldsTheCubeFaces) {
  ASSERT_EQ(core::BuildDisplayGamutSolid(), 0);
  int checked = 0;
  for (double v : {0.0, 0.3, 0.6, 1.0}) {
    // Points on the faces R = 1, G = 0 and B = 1, G = 0 (at chroma maxima).
    for (const auto& rgb : {std::array<double, 3>{1.0, 0.0, v}, std::array<double, 3>{v, 0.0, 1.0}}) {
      core::ColourTriple xyz, lab, lch;
      core::DisplayUnitRGBToXYZ(rgb[0], rgb[1], rgb[2], xyz);
      core::XYZToLab(xyz, lab, 99, 99);
      core::LabToLCh(lab, lch);
      const int row = static_cast<int>(std::lround(lch[0]));
      const int col = static_cast<int>(std::lround(lch[2])) % 360;
      EXPECT_NEAR(core::DisplayGamutBoundaryTable[row][col], lch[1], 0.05 * lch[1]) << rgb[0] << rgb[1] << rgb[2];
      ++checked;
    }
  }
  EXPECT_EQ(checked, 8);
}

}  // namespace
}  // namespace core
