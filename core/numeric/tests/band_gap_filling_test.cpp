/*
 * Five runs over a ramp rising by 0.01 per band: no gap, a gap at either end, one inside, and no
 * valid band at all.
 */
#include "core/numeric/band_gap_filling.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(BandGapFillingTest, Cases) {
  double s[31];
  int valid[31];
  auto reset = [&] {
    for (int i = 0; i < 31; ++i) s[i] = 0.01 * i, valid[i] = 1;
  };
  reset();
  FillMissingBands(s, valid);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(s[i], 0.01 * i);
  reset();
  valid[0] = valid[1] = valid[2] = 0;  // bands 1 to 3
  FillMissingBands(s, valid);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s[i], 0.03);
  reset();
  valid[28] = valid[29] = valid[30] = 0;  // bands 29 to 31
  FillMissingBands(s, valid);
  for (int i = 28; i < 31; ++i) EXPECT_EQ(s[i], 0.27);
  reset();
  s[9] = 0.4, s[12] = 0.7, valid[10] = valid[11] = 0;  // band 10 valid, 11 and 12 missing
  FillMissingBands(s, valid);
  EXPECT_NEAR(s[10], 0.5, 1e-15);
  EXPECT_NEAR(s[11], 0.6, 1e-15);
  reset();
  for (int& v : valid) v = 0;
  s[0] = 0.2, s[30] = 0.8;
  FillMissingBands(s, valid);
  // The virtual ends lie 32 steps apart, one step outside the curve on each side, so even s[0]
  // moves, from 0.2 to 0.21875.
  for (int i = 0; i < 31; ++i) EXPECT_NEAR(s[i], 0.2 + 0.6 * (i + 1) / 32.0, 1e-15) << i;
}

}  // namespace
}  // namespace core
