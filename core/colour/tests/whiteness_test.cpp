#include "core/colour/whiteness.h"

#include <gtest/gtest.h>

#include "core/colour/delta_e.h"
#include "core/colour/tests/colour_test_support.h"

namespace core {
namespace {

class WhitenessTest : public testing::ColourTest {};

// An XYZ with luminance y_lum whose chromaticity gives whiteness w and tint t (2°).
ColourTriple XyzFor(double y_lum, double w, double t) {
  // W = Y + 800(xn - x) + 1700(yn - y), T = 1000(xn - x) - 650(yn - y).
  const double dx_w = (w - y_lum), xn = 0.3127, yn = 0.3290;
  // Solve 800·p + 1700·q = dx_w and 1000·p - 650·q = t for p = xn - x, q = yn - y.
  const double det = 800.0 * -650.0 - 1700.0 * 1000.0;
  const double p = (dx_w * -650.0 - 1700.0 * t) / det;
  const double q = (800.0 * t - 1000.0 * dx_w) / det;
  const double x = xn - p, y = yn - q;
  const double s = y_lum / y;
  return {x * s, y_lum, (1.0 - x - y) * s};
}

TEST_F(WhitenessTest, ClassesAndValues) {
  struct Case {
    double y, w, t;
    int expected;
  };
  const Case cases[] = {
      {90.0, 39.9, 0.0, 1},                            // whiteness below 40
      {60.0, 25.0, 0.0, 1},    {90.0, 180.0, 0.0, 1},  // above 5·Y - 280 = 170
      {90.0, 120.0, 2.999, 0}, {90.0, 120.0, 3.01, 2}, {90.0, 120.0, -3.01, 2},
  };
  for (const Case& c : cases) {
    double out[2];
    EXPECT_EQ(WhitenessTint(XyzFor(c.y, c.w, c.t), 0, out), c.expected) << c.w << " " << c.t;
    EXPECT_NEAR(out[0], c.w, 1e-9);
    EXPECT_NEAR(out[1], c.t, 1e-9);
  }
  // The perfect white of D65 (x = 0.3127, y = 0.3290, Y = 100): W = 100, T = 0, class 0.
  double out[2];
  EXPECT_EQ(WhitenessTint(XyzFor(100.0, 100.0, 0.0), 0, out), 0);
  EXPECT_NEAR(out[0], 100.0, 1e-9);
  EXPECT_NEAR(out[1], 0.0, 1e-9);
  // 10°: its own white point and tint factor 900.
  const double x = 0.3138, y = 0.3309;
  EXPECT_EQ(WhitenessTint({x / y * 100.0, 100.0, (1 - x - y) / y * 100.0}, 1, out), 0);
  EXPECT_NEAR(out[0], 100.0, 1e-9);
  EXPECT_NEAR(out[1], 0.0, 1e-9);
  out[0] = out[1] = 5;
  EXPECT_EQ(WhitenessTint({0, 0, 0}, 0, out), -1);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
}

TEST_F(WhitenessTest, MultiAngleDifferenceByFormula) {
  MeasureConditions.MeasuredGeometryCount = 3;
  const ColourTriple a[10] = {{50, 10, 10}, {40, 12, 8}, {30, 14, 6}};
  const ColourTriple b[10] = {{51, 11, 9}, {41, 12, 9}, {31, 13, 6}};
  double d[10];
  MultiAngleColourDifference(a, b, d, kDeltaE2000, 0);
  for (int g = 0; g < 3; ++g) {
    ColourTriple w;
    EXPECT_EQ(d[g], ColourDifference(a[g], b[g], w, kDeltaE2000, 0));
  }
  for (int g = 3; g < 10; ++g) EXPECT_EQ(d[g], 0.0);
  // The library slots give nothing without the library.
  MultiAngleColourDifference(a, b, d, 6, 0);
  for (double v : d) EXPECT_EQ(v, 0.0);
  MultiAngleColourDifference(a, b, d, 7, 0);
  for (double v : d) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace core
