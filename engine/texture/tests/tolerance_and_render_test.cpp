// Tolerance judgement, the chart scaling of L*a*b* triples, and the flake render parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/texture/texture_render.h"
#include "engine/texture/tolerance_judgement.h"

namespace engine {
namespace {

// The verdict is 0 when no limit applies, 1 when the sample passes and -1 when it fails; one
// failing limit is enough, as the dE94 row shows against a generous dE2000.
TEST(ToleranceJudgementTest, Cases) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table must stay captureless.
    void (*limits)(core::ToleranceRecord&);
    core::ColourTriple standard, sample;
    int verdict;
  };
  // Limits go into element 2 because the loop passes 2 as the last argument. The L* offset moves
  // the point differences are taken from: with offset 0.5 and limit 0.3, a sample at 50.5 is off
  // by 0 and passes, while one at 50 is off by 0.5 and fails. In the cylinder row the a*b*
  // distance is sqrt(9 + 16) = 5, just over 4.9.
  const Case cases[] = {
      {"nothing set", [](core::ToleranceRecord&) {}, {50, 10, 10}, {60, 0, 0}, 0},
      {"dE*ab at the limit", [](core::ToleranceRecord& t) { t.DeltaEab[2] = 1.0f; }, {50, 0, 0}, {51, 0, 0}, 1},
      {"dE*ab just over", [](core::ToleranceRecord& t) { t.DeltaEab[2] = 1.0f; }, {50, 0, 0}, {51.0001, 0, 0}, -1},
      {"dE94 fails, dE2000 passes",
       [](core::ToleranceRecord& t) { t.DeltaE94[2] = 0.5f, t.DeltaE00[2] = 5.0f; },
       {50, 0, 0},
       {51, 0, 0},
       -1},
      {"box without db*: skipped",
       [](core::ToleranceRecord& t) { t.DeltaL[2] = 0.1f, t.DeltaA[2] = 0.1f; },
       {50, 0, 0},
       {55, 5, 5},
       0},
      {"offset L* 0.5, sample lighter",
       [](core::ToleranceRecord& t) { t.OffsetL[2] = 0.5f, t.DeltaL[2] = 0.3f, t.DeltaA[2] = 1, t.DeltaB[2] = 1; },
       {50, 10, 10},
       {50.5, 10, 10},
       1},
      {"offset L* 0.5, sample equal",
       [](core::ToleranceRecord& t) { t.OffsetL[2] = 0.5f, t.DeltaL[2] = 0.3f, t.DeltaA[2] = 1, t.DeltaB[2] = 1; },
       {50, 10, 10},
       {50, 10, 10},
       -1},
      // On the +a* axis a b* difference is all hue: dC = 0, |dH| = 2.
      {"hue across +a*",
       [](core::ToleranceRecord& t) { t.DeltaL[2] = 1, t.DeltaC[2] = 0.1f, t.DeltaH[2] = 2; },
       {50, 20, 0},
       {50, 20, 2},
       1},
      {"hue across +a*, tight",
       [](core::ToleranceRecord& t) { t.DeltaL[2] = 1, t.DeltaC[2] = 5, t.DeltaH[2] = 1.9f; },
       {50, 20, 0},
       {50, 20, 2},
       -1},
      // On the +b* axis an a* difference is hue, a b* difference chroma.
      {"hue across +b*",
       [](core::ToleranceRecord& t) { t.DeltaL[2] = 1, t.DeltaC[2] = 0.1f, t.DeltaH[2] = 2.0001f; },
       {50, 0, 20},
       {50, 2, 20},
       1},
      {"chroma along +b*",
       [](core::ToleranceRecord& t) { t.DeltaL[2] = 1, t.DeltaC[2] = 2.0001f, t.DeltaH[2] = 0.1f; },
       {50, 0, 20},
       {50, 0, 22},
       1},
      {"cylinder",
       [](core::ToleranceRecord& t) { t.DeltaL[2] = 1, t.DeltaAbRadius[2] = 4.9f; },
       {50, 0, 0},
       {50, 3, 4},
       -1},
      {"a NaN limit counts as set and fails",
       [](core::ToleranceRecord& t) { t.DeltaEab[2] = std::numeric_limits<float>::quiet_NaN(); },
       {50, 0, 0},
       {50, 0, 0},
       -1},
  };
  for (const Case& c : cases) {
    // Zeroed afresh for each row, since a limit of 0 counts as not set; a shared record would
    // carry limits over from the row before.
    core::ToleranceRecord t{};
    c.limits(t);
    EXPECT_EQ(JudgeTolerance(t, c.standard, c.sample, 2), c.verdict) << c.what;
  }
}

// Mode 0 fills the second array from the first, mode 1 goes the other way. L* keeps its value, a*
// from -70 to 70 and b* from -60 to 100 each span 0 to 100.
TEST(ToleranceJudgementTest, ScaleLabTriple) {
  float lab[3] = {50, -70, -60}, scaled[3] = {};
  ScaleLabTriple(lab, scaled, 0);
  EXPECT_FLOAT_EQ(scaled[0], 50);
  EXPECT_FLOAT_EQ(scaled[1], 0);
  EXPECT_FLOAT_EQ(scaled[2], 0);
  float top[3] = {50, 70, 100};
  ScaleLabTriple(top, scaled, 0);
  EXPECT_FLOAT_EQ(scaled[1], 100);
  EXPECT_FLOAT_EQ(scaled[2], 100);
  float back[3] = {};
  // Reads what the preceding call left in scaled, (50, 100, 100), so the order of these calls
  // matters.
  ScaleLabTriple(back, scaled, 1);
  EXPECT_FLOAT_EQ(back[1], 70);
  EXPECT_FLOAT_EQ(back[2], 100);
  float keep_lab[3] = {1, 2, 3}, keep_scaled[3] = {4, 5, 6};
  // Any mode but 0 and 1 should leave both arrays as they were; one element of each is checked.
  ScaleLabTriple(keep_lab, keep_scaled, 2);
  EXPECT_EQ(keep_lab[2], 3);
  EXPECT_EQ(keep_scaled[0], 4);
}

TEST(TextureRenderTest, Parameters) {
  struct Case {
    float g, sa15, sa45, surface;
    double particle_a, sparkle_b, sparkle_c, reflection;
  };
  // The second row has a zero Sa45, where the Sa15/Sa45 ratio cannot be formed, and expects 1. The
  // third gives 9600, just above 2.5^10, about 9537.
  const Case cases[] = {
      {10, 30, 30, 0, 0.5, 0.4, 0.52, 0.1171875},
      {0, 30, 0, 50, 0.0, 1.0, 0.52, 0.065},
      {10, 30, 30 / 9600.0f, -3, 0.5, 1.0, 0.52, 0.0},  // ratio above 2.5^10: capped at 1
  };
  for (const Case& c : cases) {
    core::TextureValues t{};
    t[core::kTextureG] = c.g;
    t[core::kTextureSa15] = c.sa15;
    t[core::kTextureSa45] = c.sa45;
    FlakeRenderParameters p;
    // The sentinel makes entries the function does not write recognisable at the end of the loop.
    p.fill(-1.0);
    const float surface[6] = {c.surface};
    TextureToRenderParameters(t, surface, p);
    // The comparison is exact, so the expected double is rounded to float first: 0.52 as a double
    // differs from 0.52f.
    EXPECT_EQ(p[0], static_cast<float>(c.particle_a));
    // This is 0.4f widened to double.
    EXPECT_EQ(p[1], 0.4000000059604645);
    EXPECT_EQ(p[2], 2.0);
    EXPECT_EQ(p[3], static_cast<float>(c.sparkle_b));
    EXPECT_EQ(p[4], static_cast<float>(c.sparkle_c));
    EXPECT_EQ(p[9], static_cast<float>(c.reflection));
    for (int i = 5; i <= 8; ++i) EXPECT_EQ(p[i], -1.0);  // left to the callers
  }
}

TEST(TextureRenderTest, CubicThroughThreeLevels) {
  const double x[3] = {0, 1, 2}, peak[3] = {0, 1, 0};
  EXPECT_NEAR(CubicThroughThreeLevels(x, peak, 0), 0, 1e-12);
  EXPECT_NEAR(CubicThroughThreeLevels(x, peak, 1), 1, 1e-12);
  EXPECT_NEAR(CubicThroughThreeLevels(x, peak, 2), 0, 1e-12);
  // The slope at the middle is 0 there: values just beside it lie below 1 on both sides.
  EXPECT_LT(CubicThroughThreeLevels(x, peak, 0.99), 1.0);
  EXPECT_LT(CubicThroughThreeLevels(x, peak, 1.01), 1.0);
  // The same levels moved by 5 must give the same curve; the sample points cover both ends and the
  // inside of both intervals.
  const double shifted[3] = {5, 6, 7};
  const double rising[3] = {1, 3, 4};
  for (double t : {0.0, 0.5, 1.3, 2.0})
    EXPECT_NEAR(CubicThroughThreeLevels(shifted, rising, t + 5), CubicThroughThreeLevels(x, rising, t), 1e-12);
  EXPECT_NEAR(CubicThroughThreeLevels(x, rising, 2), 4, 1e-12);
  // With the first two levels equal the middle level's value, 3, is returned; a line from there to
  // the last level would give 3.5 at 1.5.
  const double flat[3] = {1, 1, 2};
  EXPECT_EQ(CubicThroughThreeLevels(flat, rising, 1.5), 3.0);  // coincident levels
}

}  // namespace
}  // namespace engine
