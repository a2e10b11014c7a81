#include "engine/texture/texture_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"

namespace engine {
namespace {

class EffectTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& t = core::EffectTables[0];
    t = core::EffectColorantTables{};
    t.LevelConc[3][0] = 2, t.LevelConc[3][1] = 5, t.LevelConc[3][2] = 10;
    core::ZeroAmountTexture[0] = core::ZeroAmountTexture[1] = {};
    core::StdSubstrateSpectraW[2][14] = 0.9;
    core::StdSubstrateSpectraB[2][14] = 0.1;
  }
  // Sets value k over white (and black) of the three levels and the bare panel.
  void Levels(int k, float y0, float y1, float y2, float y3) {
    auto& t = core::EffectTables[0];
    for (auto* levels : {&t.LevelTextureW[3], &t.LevelTextureB[3]}) {
      (*levels)[0][k] = y1, (*levels)[1][k] = y2, (*levels)[2][k] = y3;
    }
    core::ZeroAmountTexture[0][k] = core::ZeroAmountTexture[1][k] = y0;
  }
  double At(double amount, int k = 0) {
    double sub[10], white[10], black[10];
    EffectTextureAt(0, 3, amount, sub, white, black, 0.5, k + 1);
    return white[k];
  }
};

TEST_F(EffectTextureTest, CurvesPassThroughTheCalibrationPanels) {
  struct Shape {
    const char* name;
    float y0, y1, y2, y3;
  } shapes[] = {{"flat", 3, 3, 3, 6}, {"rising", 1, 3, 4, 5}, {"falling", 5, 4, 2, 1},
                {"dip", 5, 2, 3, 4},  {"peak", 1, 5, 3, 2},   {"rising from equal", 2, 2, 4, 5}};
  for (const Shape& s : shapes) {
    Levels(0, s.y0, s.y1, s.y2, s.y3);
    EXPECT_NEAR(At(2.0), s.y1, 1e-9) << s.name;
    EXPECT_NEAR(At(2.0 + 1e-9), s.y1, 1e-6) << s.name;
    EXPECT_NEAR(At(5.0), s.y2, 1e-9) << s.name;
    EXPECT_NEAR(At(5.0 + 1e-9), s.y2, 1e-6) << s.name;
    EXPECT_NEAR(At(10.0), s.y3, 1e-9) << s.name;
    EXPECT_EQ(At(12.0), s.y3) << s.name;
    EXPECT_TRUE(std::isfinite(At(0.5))) << s.name;
  }
  Levels(0, 3, 3, 3, 6);
  EXPECT_NEAR(At(1.0), 1.5, 1e-12);  // the flat ramp from 0
}

TEST_F(EffectTextureTest, SubstratePlacementAndTintFactor) {
  Levels(1, 0, 2, 2, 2);
  auto& t = core::EffectTables[0];
  t.LevelTextureB[3][0][1] = t.LevelTextureB[3][1][1] = t.LevelTextureB[3][2][1] = 1;
  double sub[10], white[10], black[10];
  EffectTextureAt(0, 3, 20.0, sub, white, black, 0.5, 2);
  EXPECT_EQ(white[1], 2.0);
  EXPECT_EQ(black[1], 1.0);
  EXPECT_NEAR(sub[1], 1.5, 1e-12);

  t.EbConc[3][1] = 5, t.EbConc[3][3] = 10;                  // tint amounts of mixes A and B
  t.EbTextureW[3][0][0] = 4, t.LevelTextureW[3][0][0] = 2;  // r1 = 2
  t.EbTextureW[3][1][0] = 3, t.LevelTextureW[3][1][0] = 3;  // r2 = 1
  EXPECT_EQ(EffectTextureTintFactor(3, 0, 0.0, 2.0, 0, 0), 1.0);
  // At the first calibration amount and the mix-A tint amount the factor is r1.
  EXPECT_NEAR(EffectTextureTintFactor(3, 0, 5.0, 2.0, 0, 0), 2.0, 1e-12);
  // Back to 1 at four times the mix-B tint amount.
  EXPECT_NEAR(EffectTextureTintFactor(3, 0, 40.0, 2.0, 0, 0), 1.0, 1e-12);
  // A colorant without calibration amounts is not changed.
  EXPECT_EQ(EffectTextureTintFactor(4, 0, 5.0, 2.0, 0, 0), 1.0);
}

}  // namespace
}  // namespace engine
