/*
 * Compares MetamerismIndex and MetamerismIndexPair with the same index worked out step by step
 * from the tristimulus and L*a*b* conversions. The fixture puts three spectra into the user
 * illuminant table and builds two reflectance curves; each test then picks illuminants through the
 * global settings before it calls an index. What is checked is how empty slots, the mode argument
 * and the wavelength range change the result.
 */
#include "core/colour/metamerism.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tests/colour_test_support.h"
#include "core/colour/tristimulus.h"

namespace core {
namespace {

class MetamerismTest : public testing::ColourTest {
 protected:
  void SetUp() override {
    ColourTest::SetUp();
    double flat[kSpdPoints], warm[kSpdPoints], spiky[kSpdPoints];
    for (int k = 0; k < kSpdPoints; ++k) {
      flat[k] = 100.0;
      // A rising ramp and a spectrum with a peak at every tenth point (k = 4, 14, 24 and so on)
      // weight the bands differently from the flat one, so the pair's colour difference changes
      // with the illuminant.
      warm[k] = 20.0 + 2.0 * k;
      spiky[k] = (k % 10 == 4) ? 400.0 : 30.0;
    }
    SetUserIlluminant(0, flat, "E");
    SetUserIlluminant(1, warm, "Warm");
    SetUserIlluminant(2, spiky, "Spiky");
    // A metameric-looking pair: one smooth, one with compensating bumps.
    for (int i = 0; i < 31; ++i) {
      first_[i] = 0.4;
      // Swings between about 0.25 and 0.55 around the flat 0.4 of the first curve, so it stays a
      // possible reflectance.
      second_[i] = 0.4 + 0.15 * std::sin(0.7 * i);
    }
  }
  Spectrum31 first_{}, second_{};
};

TEST_F(MetamerismTest, BothTestSlotsEmptyGiveZero) {
  SettingsBlock.IlluminantIndexSetting = 0;
  // The two curves differ, so the zeros come from the empty slots and not from a matching pair.
  EXPECT_EQ(MetamerismIndex(0, 0, first_.data(), second_.data()), 0.0);
  EXPECT_EQ(MetamerismIndexPair(0, first_.data(), second_.data()), 0.0);
  EXPECT_EQ(MetamerismIndexPair(1, first_.data(), second_.data()), 0.0);
}

TEST_F(MetamerismTest, IndexFromTheInMemoryTable) {
  SettingsBlock.IlluminantIndexSetting = 0;
  SettingsBlock.TestIlluminant1Setting = 1;
  SettingsBlock.TestIlluminant2Setting = 2;
  EXPECT_EQ(MetamerismIndex(0, 0, first_.data(), first_.data()), 0.0);
  const double mi = MetamerismIndex(0, 0, first_.data(), second_.data());
  EXPECT_EQ(MetamerismIndex(1, 0, first_.data(), second_.data()), mi);  // the mode is not consulted
  // By hand: residuals under the two test SPDs after removing the difference under E.
  auto lab = [&](int row, const Spectrum31& c) {
    ColourTriple xyz, l;
    SpectrumToXYZLabUnderSPD(0, UserIlluminantTable.Spd[row], c, xyz, l);
    return l;
  };
  // Root of the summed squares of what is left of the L*, a*, b* differences once the difference
  // under row 0 is taken off. If L* differs by 3 under the test illuminant and by 1 under row 0,
  // that axis adds (3 - 1)² = 4.
  auto residual = [&](int row) {
    double s = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = (lab(row, second_)[k] - lab(row, first_)[k]) - (lab(0, second_)[k] - lab(0, first_)[k]);
      s += d * d;
    }
    return std::sqrt(s);
  };
  EXPECT_NEAR(mi, (residual(1) + residual(2)) / 2.0, 1e-12);
  // Keeps the comparison above from passing with zero on both sides.
  EXPECT_GT(mi, 0.1);
  // No file is read and nothing is shown.
  EXPECT_EQ(prompter_->Texts().size(), 0u);
}

TEST_F(MetamerismTest, EmptySlotsUseTheirBuiltInFallbacks) {
  SettingsBlock.TestIlluminant1Setting = 1;  // test 2 empty: F10; current empty: D65
  auto lab = [&](int code, const Spectrum31& c) {
    ColourTriple xyz, l;
    SpectrumToXYZ(c, xyz, code, 0);
    XYZToLab(xyz, l, code, 0);
    return l;
  };
  ColourTriple xyz, l1f, l1s;
  SpectrumToXYZLabUnderSPD(0, UserIlluminantTable.Spd[1], first_, xyz, l1f);
  SpectrumToXYZLabUnderSPD(0, UserIlluminantTable.Spd[1], second_, xyz, l1s);
  double r1 = 0, r2 = 0;
  for (int k = 0; k < 3; ++k) {
    // The reference is the pair's difference under D65, taken per axis and subtracted from both
    // test differences. Slot 1 is filled and goes through its table row, while slot 2 goes through
    // the built-in F10.
    const double ref = lab(kIlluminantD65, second_)[k] - lab(kIlluminantD65, first_)[k];
    r1 += std::pow((l1s[k] - l1f[k]) - ref, 2);
    r2 += std::pow((lab(kIlluminantF10, second_)[k] - lab(kIlluminantF10, first_)[k]) - ref, 2);
  }
  EXPECT_NEAR(MetamerismIndex(0, 0, first_.data(), second_.data()), (std::sqrt(r1) + std::sqrt(r2)) / 2.0, 1e-12);
}

// Curves of 31 values under a range from 380 nm hold 380..680 nm: the index reads them as the
// tristimulus sums do, never past their end, the 690 and 700 nm bands taking the last value.
TEST_F(MetamerismTest, ShortCurvesUnderARangeFrom380AreNotReadPastTheirEnd) {
  SettingsBlock.IlluminantIndexSetting = 0;
  SettingsBlock.TestIlluminant1Setting = 1;
  SettingsBlock.TestIlluminant2Setting = 2;
  // On the heap, so that a read past the end is caught.
  const std::vector<double> first(first_.begin(), first_.end()), second(second_.begin(), second_.end());
  Spectrum31 first_from400{}, second_from400{};
  for (std::size_t i = 0; i < 31; ++i) {
    // Shifts the curve by two bands, so that index 0 holds the 400 nm value, which is index 2 from
    // 380 nm. Index 28 takes the last value, 680 nm, and the clamp to 30 repeats it at 29 and 30,
    // the 690 and 700 nm bands.
    first_from400[i] = first[std::min<std::size_t>(i + 2, 30)];
    second_from400[i] = second[std::min<std::size_t>(i + 2, 30)];
  }
  SetRange(400, 700, 10);
  const double expect = MetamerismIndex(0, 0, first_from400.data(), second_from400.data());
  // The range is global, so the expected index has to be computed before it is changed. It now
  // spans 41 bands while the vectors hold 31 values.
  SetRange(380, 780, 10);
  EXPECT_EQ(MetamerismIndex(0, 0, first.data(), second.data()), expect);
  EXPECT_GT(expect, 0.1);
}

TEST_F(MetamerismTest, PairIndexModes) {
  SettingsBlock.ObserverSetting = 1;
  SettingsBlock.TestIlluminant1Setting = 1;
  SettingsBlock.TestIlluminant2Setting = 2;
  EXPECT_EQ(MetamerismIndexPair(0, first_.data(), first_.data()), 0.0);
  EXPECT_EQ(MetamerismIndexPair(1, first_.data(), first_.data()), 0.0);
  // Mode 2 gives 0 even for a pair that differs, unlike modes 0 and 1 below.
  EXPECT_EQ(MetamerismIndexPair(2, first_.data(), second_.data()), 0.0);
  auto lab = [&](int code, const Spectrum31& c) {
    ColourTriple xyz, l;
    SpectrumToXYZ(c, xyz, code, 99);
    XYZToLab(xyz, l, code, 99);
    return l;
  };
  double change = 0;
  for (int k = 0; k < 3; ++k) {
    // Here the first curve comes before the second, the reverse of the residuals above; squaring
    // makes the sign irrelevant. Mode 0 is the root of this one sum, with no averaging over two
    // test illuminants.
    change += std::pow((lab(101, first_)[k] - lab(101, second_)[k]) - (lab(100, first_)[k] - lab(100, second_)[k]), 2);
  }
  EXPECT_NEAR(MetamerismIndexPair(0, first_.data(), second_.data()), std::sqrt(change), 1e-12);
  EXPECT_GT(MetamerismIndexPair(1, first_.data(), second_.data()), 0.0);
}

}  // namespace
}  // namespace core
