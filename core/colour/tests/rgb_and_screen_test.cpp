/*
 * Checks the conversions between device RGB, XYZ and CMYK: RGB to XYZ for the display and the
 * numbered working spaces, XYZ and a spectrum back to RGB, and RGB to CMYK in both directions.
 * Many expected values are worked out in the tests from matrix rows and transfer curves, so a
 * changed coefficient or branch shows up as a number. Refused input is checked on three sides: the
 * return value 0, the output left as it was, and the message collected by prompter_.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/rgb_working_spaces.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tests/colour_test_support.h"
#include "core/colour/tristimulus.h"

namespace core {
namespace {

class RgbTest : public testing::ColourTest {};

TEST_F(RgbTest, DisplayWhiteAndWorkingSpaceWhites) {
  ColourTriple xyz;
  DisplayRGBToXYZ(255, 255, 255, xyz);
  EXPECT_NEAR(xyz[0], 94.87, 1e-9);
  EXPECT_NEAR(xyz[1], 99.91, 1e-9);  // the fixed matrix's Y row sums to 0.9991
  EXPECT_NEAR(xyz[2], 108.69, 1e-9);
  ASSERT_EQ(calc_RGB_XYZEx(14, 255, 255, 255, xyz), 1);
  // The row sums × 100 (the Y row sums to 1.0000001).
  EXPECT_NEAR(xyz[0], 95.047, 1e-9);
  EXPECT_NEAR(xyz[1], 100.00001, 1e-9);
  EXPECT_NEAR(xyz[2], 108.883, 1e-9);
  EXPECT_EQ(prompter_->Texts().size(), 0u);
}

TEST_F(RgbTest, TransferCurveSegments) {
  ColourTriple xyz;
  // sRGB 10 (0.0392) on the linear segment, 11 (0.0431) on the power segment: Y of a grey.
  const double y_row = 0.2126729 + 0.7151522 + 0.0721750;
  calc_RGB_XYZEx(14, 10, 10, 10, xyz);
  // The two segments nearly meet here: the power formula would give a Y less than 0.0001 away from
  // this 0.3035, so the tolerance of 1e-12 is what tells which branch ran.
  EXPECT_NEAR(xyz[1], 10.0 / 255.0 / 12.92 * y_row * 100.0, 1e-12);
  calc_RGB_XYZEx(14, 11, 11, 11, xyz);
  EXPECT_NEAR(xyz[1], std::pow((11.0 / 255.0 + 0.055) / 1.055, 2.4) * y_row * 100.0, 1e-12);
  // ECI (L* curve) at V = 0.08 exactly: linear, 0.08 / 9.033.
  calc_RGB_XYZEx(8, 0, 0, 0, xyz);
  EXPECT_EQ(xyz[1], 0.0);
  const double v = 0.08;
  const int value = 20;  // 20 / 255 = 0.0784 < 0.08: still linear
  calc_RGB_XYZEx(8, value, value, value, xyz);
  EXPECT_NEAR(xyz[1], value / 255.0 / 9.033 * 100.0 * (0.3202499 + 0.6020711 + 0.0776791), 1e-9);
  // Guards the choice of 20, since 21 / 255 = 0.0824 would already be past the linear part.
  EXPECT_LT(value / 255.0, v);
}

TEST_F(RgbTest, RefusedInputsLeaveTheOutputAndShowTheMessage) {
  for (int space : {16, -1}) {
    ColourTriple xyz = {1, 2, 3};
    EXPECT_EQ(calc_RGB_XYZEx(space, 10, 10, 10, xyz), 0);
    EXPECT_EQ(xyz, (ColourTriple{1, 2, 3}));
  }
  // Space 0 is valid, so the green of -1 is the sole reason for this refusal.
  ColourTriple xyz = {1, 2, 3};
  EXPECT_EQ(calc_RGB_XYZEx(0, 10, -1, 10, xyz), 0);
  EXPECT_EQ(xyz, (ColourTriple{1, 2, 3}));
  const auto texts = prompter_->Texts();
  // One message per refused call: entries 0 and 1 come from spaces 16 and -1, entry 2 from the
  // negative green. The assertion stops the test before a short list is indexed.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "calc_RGB_XYZEx Not supported Color Space, please check mode parameter");
  EXPECT_EQ(texts[2], "calc_RGB_XYZEx RGB value cannot < 0");
}

TEST_F(RgbTest, WorkingSpaceRoundTrips) {
  // The forward matrices of the sixteen spaces and the inverse ones of the screen side agree.
  for (int space = 0; space < kRgbWorkingSpaceCount; ++space) {
    // Gives the triples (40, 215, 20), (128, 127, 64) and (230, 25, 115), so each channel is tried
    // both low and high.
    for (int c : {40, 128, 230}) {
      ColourTriple xyz;
      ASSERT_EQ(calc_RGB_XYZEx(space, c, 255 - c, c / 2, xyz), 1);
      int rgb[3];
      float rgbf[3];
      XYZToWorkingSpaceRGB(space, xyz, rgb, rgbf, 1);
      // The float output is compared because a drift of a few hundredths between the two matrices
      // would be lost in whole numbers.
      EXPECT_NEAR(rgbf[0], c, 0.05) << RgbWorkingSpaceNames[space];
      EXPECT_NEAR(rgbf[1], 255 - c, 0.05) << RgbWorkingSpaceNames[space];
      EXPECT_NEAR(rgbf[2], c / 2, 0.05) << RgbWorkingSpaceNames[space];
    }
  }
}

TEST_F(RgbTest, ScreenRgbClampsAndTruncates) {
  int rgb[3] = {9, 9, 9};
  XYZToDisplayRGB({0, 0, 0}, rgb);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[2], 0);
  // A saturated curve is clamped to 0 and 255, never outside.
  Spectrum31 red{};
  // Values of 4.0 in the long-wave bands alone push red far past 255 and leave blue at the bottom
  // of the scale.
  for (int i = 20; i < 31; ++i) red[i] = 4.0;
  SpectrumToDisplayRGBEx(red.data(), rgb, kIlluminantD65, 0);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[2], 0);
  // Truncation: an XYZ whose red computes to 254.99 shows 254, not 255.
  {
    const double m[3][3] = {{3.5064, -1.74, -0.5441}, {-1.069, 1.9777, 0.0352}, {0.0563, -0.197, 1.0511}};
    // Linear targets: raising 254.99 / 255 to 2.2 undoes the display's 1 / 2.2 exponent, so the
    // conversion should arrive at 254.99 again.
    const double target[3] = {std::pow(254.99 / 255.0, 2.2), 0.25, 0.25};
    // Solve m · v = target by Cramer's rule.
    auto det = [](const double(&a)[3][3]) {
      return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
             a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    ColourTriple xyz;
    for (int c = 0; c < 3; ++c) {
      double mc[3][3];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) mc[i][j] = j == c ? target[i] : m[i][j];
      // Column c of the matrix is replaced by the target; the quotient of determinants is that XYZ
      // component on the 0..1 scale, hence the factor 100.
      xyz[c] = det(mc) / d * 100.0;
    }
    XYZToDisplayRGB(xyz, rgb);
    EXPECT_EQ(rgb[0], 254);
    // 255 × 0.25^(1/2.2) is about 135.8, so the cast expects 135 where rounding would give 136.
    EXPECT_EQ(rgb[1], static_cast<int>(255.0 * std::pow(0.25, 0.45454545454545453)));
  }

  // Modes outside 0..15 use the mode-13 matrix with gamma 2.2; clamp 0 passes values over 255.
  const ColourTriple bright = {150.0, 100.0, 20.0};
  int a[3], b[3];
  float af[3], bf[3];
  XYZToWorkingSpaceRGB(20, bright, a, af, 0);
  XYZToWorkingSpaceRGB(-1, bright, b, bf, 0);
  EXPECT_EQ(a[0], b[0]);
  // XYZ is divided by 100 first. The sum is about 3.41, which gamma 2.2 turns into roughly 445,
  // well over 255.
  const double lin = 3.505396 * 1.5 - 1.7394894 * 1.0 - 0.543964 * 0.2;
  EXPECT_NEAR(af[0], std::pow(lin, 1.0 / 2.2) * 255.0, 1e-3);
  EXPECT_GT(a[0], 255);
  XYZToWorkingSpaceRGB(20, bright, a, af, 1);
  EXPECT_EQ(a[0], 255);
  EXPECT_EQ(af[0], 255.0f);
  // The setting's space, on the 0..1 scale.
  float unit[3];
  SettingsBlock.RgbWorkingSpaceSetting = 14;
  XYZToWorkingRGB({95.047, 100.0, 108.883}, unit);
  for (float v : unit) EXPECT_NEAR(v, 1.0f, 1e-4);
}

TEST_F(RgbTest, CmykConversions) {
  struct Case {
    int rgb[3];
    CmykColour cmyk;
  };
  // Black is the edge case: with K = 1 the usual division by 1 - K would be by zero, and C, M and
  // Y are expected to be 0.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0, 1}},
      {{255, 255, 255}, {0, 0, 0, 0}},
      {{255, 0, 0}, {0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    CmykColour out;
    ASSERT_EQ(calc_RGB_CMYK(c.rgb, out), 1);
    EXPECT_DOUBLE_EQ(out.c, c.cmyk.c);
    EXPECT_DOUBLE_EQ(out.m, c.cmyk.m);
    EXPECT_DOUBLE_EQ(out.y, c.cmyk.y);
    EXPECT_DOUBLE_EQ(out.k, c.cmyk.k);
  }
  int rgb[3] = {7, 7, 7};
  ASSERT_EQ(calc_CMYK_RGB({0, 0, 0, 0}, rgb), 1);
  EXPECT_EQ(rgb[0], 255);
  ASSERT_EQ(calc_CMYK_RGB({0, 0, 0, 1}, rgb), 1);
  EXPECT_EQ(rgb[1], 0);
  CmykColour untouched = {9, 9, 9, 9};
  const int bad[3] = {256, 0, 0};
  EXPECT_EQ(calc_RGB_CMYK(bad, untouched), 0);
  EXPECT_EQ(untouched.c, 9);
  int keep[3] = {1, 2, 3};
  EXPECT_EQ(calc_CMYK_RGB({1.5, 0, 0, 0}, keep), 0);
  EXPECT_EQ(keep[0], 1);
  const auto texts = prompter_->Texts();
  // The five accepted conversions above add no message; the two refused ones add one each.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "calc_RGB_CMYK RGB invalid value!");
  EXPECT_EQ(texts[1], "calc_RGB_CMYK CMYK invalid value!");
}

}  // namespace
}  // namespace core
