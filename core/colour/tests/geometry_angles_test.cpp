#include "core/colour/geometry_angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/tests/colour_test_support.h"

namespace core {
namespace {

class GeometryAnglesTest : public testing::ColourTest {};

TEST_F(GeometryAnglesTest, AspecularAnglesOfInPlaneAndOutOfPlaneGeometries) {
  struct Case {
    float ti, pi, td, pd;
    double unsigned_angle, signed_angle;
  };
  const Case cases[] = {
      {-45, 0, 60, 0, 15, -15},                             // beyond the specular direction
      {-45, 0, 30, 0, 15, 15},     {-45, 0, 0, 0, 45, 45},  // detection along the normal
      {-45, 0, -30, 0, 75, 75},    {-45, 0, -65, 0, 110, 110},
      {-45, 0, 60, 180, 105, 105},  // 60° on the illumination's side
      {-45, 0, 30, 90, 0, 0},       // out of plane: angle checked below, sign kept positive
  };
  for (int g = 0; g < 7; ++g) SetGeometry(g, cases[g].ti, cases[g].pi, cases[g].td, cases[g].pd);
  for (int g = 0; g < 6; ++g) {
    EXPECT_NEAR(AspecularAngle(g), cases[g].unsigned_angle, 1e-5) << g;
    EXPECT_NEAR(SignedAspecularAngle(g), cases[g].signed_angle, 1e-5) << g;
  }
  // Out of plane: specular (45° elevation, azimuth 0) against (60° elevation, azimuth 90).
  const double expected = std::acos(std::cos(45 * 3.1415926 / 180) * std::cos(60 * 3.1415926 / 180) * 0.0 +
                                    std::sin(45 * 3.1415926 / 180) * std::sin(60 * 3.1415926 / 180)) *
                          180.0 / 3.1415926;
  EXPECT_NEAR(AspecularAngle(6), expected, 1e-5);
  EXPECT_GT(SignedAspecularAngle(6), 0.0);
  EXPECT_EQ(SignedAspecularAngle(6), AspecularAngle(6));
  // With pi = 3.1415926 the degrees of the result are 1.5e-6 off the exact 45.
  EXPECT_NEAR(AngleFromSpecular(-45, 0, 0, 0), 45.0, 2e-6);
  // Parallel directions: the arc cosine never sees a dot product past 1.
  EXPECT_EQ(AngleFromSpecular(-30, 0, 30, 0), 0.0);
}

TEST_F(GeometryAnglesTest, NormaliseGeometryFoldsForSorting) {
  struct Case {
    float in[4];
    float out[4];
  };
  const Case cases[] = {
      {{-45, 0, 60, 180}, {-45, 0, 105, -105}},
      {{-45, 0, 60, 0}, {-45, 0, -15, 15}},
      {{-45, 0, 30, 0}, {-45, 0, 15, -15}},
  };
  for (const Case& c : cases) {
    float out[4];
    EXPECT_EQ(NormaliseGeometry(c.in, out), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-4) << c.in[2] << " " << c.in[3] << " " << i;
  }
  const float zeros[4] = {0, 0, 0, 0};
  float untouched[4] = {1, 2, 3, 4};
  EXPECT_EQ(NormaliseGeometry(zeros, untouched), 0);
  EXPECT_EQ(untouched[0], 1);
  EXPECT_EQ(untouched[3], 4);
}

}  // namespace
}  // namespace core
