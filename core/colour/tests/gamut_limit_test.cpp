#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/colour/gamut_solids.h"
#include "core/colour/tests/colour_test_support.h"

namespace core {
namespace {

class GamutLimitTest : public testing::ColourTest {
 protected:
  void SetUp() override {
    ColourTest::SetUp();
    // A boundary of chroma 2·L* on every hue up to row 48, for the lookups alone.
    std::memset(OptimalGamutBoundaryTable, 0, sizeof OptimalGamutBoundaryTable);
    for (int r = 1; r <= 50; ++r)
      for (int k = 0; k <= 360; ++k) OptimalGamutBoundaryTable[r][k] = static_cast<float>(2.0 * (2 * r));
  }
};

TEST_F(GamutLimitTest, LimitsAgainstTheBoundaryTable) {
  double out[2];
  // L* = 50, hue 30: row 25 (L* 50) gives 100 at every hue, so the limit is about 100.
  EXPECT_EQ(GamutChromaLimit({50.0, 40.0, 30.0}, out, 0), 0);
  EXPECT_NEAR(out[0], 100.0, 0.02);
  EXPECT_EQ(out[1], 30.0);
  EXPECT_EQ(GamutChromaLimit({50.0, 100.5, 30.0}, out, 0), -1);
  // On the b* axis (a* = 0) the limit is found along the hue as everywhere else.
  EXPECT_EQ(GamutChromaLimit({50.0, 40.0, 90.0}, out, 1), 0);
  EXPECT_NEAR(out[0], 100.0, 0.02);
  // Black: L* = 0 gives C* = 0, whose XYZ (1e-7 each) passes the 0..330 check.
  EXPECT_EQ(GamutChromaLimit({0.0, 50.0, 10.0}, out, 0), 0);
  // L* = 97: row 48 blended a quarter of the way to 0.0001.
  GamutChromaLimit({97.0, 1.0, 45.5}, out, 2);
  EXPECT_NEAR(out[0], 192.0 + (0.0001 - 192.0) * 0.25, 1e-3);
  // Outside the tristimulus range whatever the chroma.
  EXPECT_EQ(GamutChromaLimit({160.0, 0.0, 0.0}, out, 0), -1);
  // A negative hue is taken + 360.
  GamutChromaLimit({50.0, 10.0, -10.0}, out, 0);
  EXPECT_EQ(out[1], 350.0);
}

}  // namespace
}  // namespace core
