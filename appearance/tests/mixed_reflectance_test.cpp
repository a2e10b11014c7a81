#include "appearance/mixed_reflectance.h"

#include <gtest/gtest.h>

#include "core/data/tables/colorant_tables.h"

namespace appearance {
namespace {

TEST(MixedReflectance, ScaleStepByMode) {
  struct Case {
    int mode, stored;
    double largest;
    int step, stored_after;
  } cases[] = {
      {1, 3, 50, 15, 15},                        // 40 < 50 <= 50: full scale 50
      {1, 3, 0.1, 24, 24},                       // nothing above the first step: the largest
      {1, 3, 600, 24, 24}, {0, 0, 50, 15, 15},   // the first paint in "NT" fixes the step
      {0, 7, 50, 7, 7},                          // and keeps it afterwards
      {2, 9, 50, 9, 9},    {2, 30, 50, 24, 30},  // held to the table
  };
  for (const Case& c : cases) {
    int stored = c.stored;
    EXPECT_EQ(MixedGraphScaleStep(c.mode, stored, c.largest), c.step) << c.mode << " " << c.largest;
    EXPECT_EQ(stored, c.stored_after);
  }
  EXPECT_EQ(kReflectanceScaleTable[15], 50);
}

TEST(MixedReflectance, PartnersAndLargestAmounts) {
  EXPECT_EQ(AngleCheckPartnerCategory(0, 0), 1);
  EXPECT_EQ(AngleCheckPartnerCategory(3, 1), 2);
  EXPECT_EQ(AngleCheckPartnerCategory(1, 0), 0);
  EXPECT_EQ(AngleCheckPartnerCategory(2, 1), 3);
  EXPECT_EQ(AngleCheckPartnerCategory(4, 0), -1);

  const int n = 42;
  auto& cl = core::ClLevelConc[n];
  cl[0] = 1.5, cl[1] = 3, cl[2] = 0;
  EXPECT_DOUBLE_EQ(MixingMaximumAmount(0, n), 15);  // two levels: 10 x level 1
  cl[2] = 20;
  EXPECT_DOUBLE_EQ(MixingMaximumAmount(0, n), 30);  // three levels: 10 x level 2
  cl[1] = 12;
  EXPECT_DOUBLE_EQ(MixingMaximumAmount(0, n), 100);  // capped
  core::ContentsRatioTable[0][n] = 50;
  EXPECT_DOUBLE_EQ(MixingMaximumAmount(0, n), 50);
  auto& ff = core::FfLevelConc[n];
  ff[0] = 2, ff[1] = 0, ff[2] = 0;
  EXPECT_DOUBLE_EQ(MixingMaximumAmount(3, n), 20);
  core::EffectTables[1].LevelConc[n][2] = 8;
  EXPECT_DOUBLE_EQ(MixingMaximumAmount(2, n), 8);
  EXPECT_EQ(MixingMaximumAmount(2, 100), 0);
  cl[0] = cl[1] = cl[2] = 0;
  ff[0] = 0;
  core::ContentsRatioTable[0][n] = 0;
  core::EffectTables[1].LevelConc[n][2] = 0;
  // Level 1 only with the others 0: 10 x level 1 is 0 only when level 1 is, so the fallback holds 0.
  EXPECT_EQ(MixingMaximumAmount(0, n), 0);
}

}  // namespace
}  // namespace appearance
