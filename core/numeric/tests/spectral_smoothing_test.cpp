/*
 * Checks smoothing and normalising through a fixture that resets the shared measuring conditions
 * to 31 bands before each test, so a test that changes the band count does not disturb the next
 * one here. Expected values are mostly worked out from an untouched copy of the input, with the
 * same order of additions as the routine, which lets them be compared exactly.
 */
#include "core/numeric/spectral_smoothing.h"

#include <gtest/gtest.h>

#include "core/data/settings_block.h"

namespace core {
namespace {

class SmoothingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.InstrumentBandCount = 31;
    for (int i = 0; i < 31; ++i) curve_[i] = (i % 3 == 0) ? 1.0 : 0.1 * i;
  }
  core::Spectrum31 curve_{};
};

TEST_F(SmoothingTest, RulesAtTheEnds) {
  const core::Spectrum31 s = curve_;
  auto mean3 = [&](int i) { return (s[i - 1] + s[i] + s[i + 1]) / 3.0; };
  struct Case {
    int rule;
    double first, last;
  };
  // Rule, then the values expected in bands 0 and 30. Rules 0 and 2 leave both ends as they were.
  const Case cases[] = {
      {0, s[0], s[30]},
      {1, (s[0] + s[1]) / 2.0, (s[29] + s[30]) / 2.0},
      {2, s[0], s[30]},
      {3, 0.8 * s[0] + 0.2 * s[1], 0.2 * s[29] + 0.8 * s[30]},
      {4, (s[0] + s[1]) / 2.0, (s[29] + s[30]) / 2.0},
  };
  for (const Case& c : cases) {
    core::Spectrum31 t = s;
    SmoothSpectrum(t, c.rule);
    EXPECT_EQ(t[0], c.first) << c.rule;
    EXPECT_EQ(t[30], c.last) << c.rule;
    if (c.rule == 2) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(t[i], s[i]);
      // Band 4 is the first one rule 2 averages, and its mean still draws on the unsmoothed band
      // 3.
      EXPECT_EQ(t[4], mean3(4));
    } else if (c.rule == 4) {
      EXPECT_EQ(t[1], (s[0] + s[1] + s[2]) / 3.0);
      EXPECT_EQ(t[15], (s[13] + s[14] + s[15] + s[16] + s[17]) / 5.0);
    } else {
      EXPECT_EQ(t[15], mean3(15));
    }
  }
  core::Spectrum31 t = s;
  SmoothSpectrum(t, 5);
  EXPECT_EQ(t, s);
}

TEST_F(SmoothingTest, OnlyTheMeasurementBandsAreWrittenBack) {
  // A 380..780 nm instrument counts 41 bands; the curve has 31 (no write past it).
  core::MeasureConditions.InstrumentBandCount = 41;
  core::Spectrum31 t = curve_;
  SmoothSpectrum(t, 1);
  // The count of 41 is clamped to 31, so the last band is still written back.
  EXPECT_EQ(t[30], (curve_[29] + curve_[30]) / 2.0);
  core::MeasureConditions.InstrumentBandCount = 20;
  t = curve_;
  SmoothSpectrum(t, 1);
  // Band 20 is the first beyond the count and stays, while band 19 goes from 1.9 to (1.0 + 1.9 +
  // 2.0) / 3, about 1.63.
  EXPECT_EQ(t[20], curve_[20]);
  EXPECT_NE(t[19], curve_[19]);
}

TEST_F(SmoothingTest, CrossingsSmoothOnlyLongDips) {
  core::Spectrum31 c;
  c.fill(0.5);
  c[10] = 0.005;  // a single value below 0.01: unchanged
  core::Spectrum31 t = c;
  SmoothSpectrumCrossings(t, 0.01);
  EXPECT_EQ(t, c);
  // Four consecutive values below it: the middle two averaged, the ends kept.
  c.fill(0.5);
  c[20] = 0.001;
  c[21] = 0.008;
  c[22] = 0.002;
  c[23] = 0.009;
  t = c;
  SmoothSpectrumCrossings(t, 0.01);
  EXPECT_EQ(t[20], c[20]);
  EXPECT_EQ(t[21], (c[20] + c[21] + c[22]) / 3.0);
  EXPECT_EQ(t[22], (c[21] + c[22] + c[23]) / 3.0);
  EXPECT_EQ(t[23], c[23]);
  EXPECT_EQ(t[19], 0.5);
  // A curve that starts below the level dips from the sentinel 1000 before it.
  c.fill(0.5);
  // Bands 0 to 4 hold 0.001 to 0.005. The dip opens at the first band, so band 0 is kept as its
  // end and bands 1 to 3 are averaged.
  for (int i = 0; i < 5; ++i) c[i] = 0.001 * (i + 1);
  t = c;
  SmoothSpectrumCrossings(t, 0.01);
  EXPECT_EQ(t[0], c[0]);
  EXPECT_EQ(t[2], (c[1] + c[2] + c[3]) / 3.0);
  EXPECT_EQ(t[4], c[4]);
}

TEST_F(SmoothingTest, NormaliseModes) {
  core::Spectrum31 out{};
  core::Spectrum31 flat;
  flat.fill(0.3);
  NormalizeSpectrum(flat, out, 0);
  for (double v : out) EXPECT_EQ(v, 1.0);
  out.fill(0);
  // Without the flat-curve case mode 1 would divide 0 by 0 here.
  NormalizeSpectrum(flat, out, 1);
  for (double v : out) EXPECT_EQ(v, 1.0);
  core::Spectrum31 c;
  for (int i = 0; i < 31; ++i) c[i] = -0.5 + 0.05 * i;  // -0.5 .. 1.0
  NormalizeSpectrum(c, out, 0);
  // The largest absolute value is 1.0, so mode 0 keeps both size and sign.
  EXPECT_EQ(out[0], -0.5);
  EXPECT_EQ(out[30], 1.0);
  NormalizeSpectrum(c, out, 1);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[30], 1.0);
  // The 7 is a marker: mode 2 is not a known mode and must write nothing.
  out.fill(7);
  NormalizeSpectrum(c, out, 2);
  EXPECT_EQ(out[5], 7.0);
}

}  // namespace
}  // namespace core
