// The batch conversions against the one-curve ones: every value to the bit, under every
// illuminant and observer code path, every wavelength range offset and curve length.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/tests/colour_test_support.h"
#include "core/colour/tristimulus.h"

namespace core {
namespace {

// Every component to the bit; a NaN matches any NaN, since which operand's payload and sign
// an operation on two NaNs passes on depends on how the compiler ordered the operands.
bool SameBits(const ColourTriple& a, const ColourTriple& b) {
  for (int c = 0; c < 3; ++c) {
    if (std::isnan(a[c]) && std::isnan(b[c])) continue;
    if (std::memcmp(&a[c], &b[c], sizeof a[c]) != 0) return false;
  }
  return true;
}

std::string Show(const ColourTriple& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.17g, %.17g, %.17g)", v[0], v[1], v[2]);
  return text;
}

class SpectraBatchTest : public testing::ColourTest {
 protected:
  void SetUp() override {
    ColourTest::SetUp();
    // Two user illuminants that differ from every built-in table.
    for (int row : {1, 4}) {
      for (int k = 0; k < kSpdPoints; ++k) UserIlluminantTable.Spd[row][k] = 40.0 + row * 7.0 + std::sin(k * 0.3) * 20;
      ComputeUserIlluminantWhitePoints(row);
    }
  }

  // Curves of `length` values, `stride` apart: paint-like ones and, among them, zeros,
  // negatives, subnormals, huge values, infinities and NaNs.
  static std::vector<double> Curves(std::size_t count, std::size_t length, std::size_t stride, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> v(count * stride + length, -7.0);
    const double odd[] = {0.0,
                          -0.0,
                          -0.3,
                          4.9e-320,
                          1e-300,
                          1e300,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          1.0,
                          2.5};
    for (std::size_t c = 0; c < count; ++c) {
      const double lo = 0.02 * u(rng), hi = lo + u(rng), edge = 31.0 * u(rng);
      for (std::size_t i = 0; i < length; ++i) {
        double r = lo + (hi - lo) / (1.0 + std::exp(-(static_cast<double>(i) - edge) / 3.0));
        if (c % 7 == 3) r = odd[(c / 7 + i) % 10];                 // a whole curve of odd values
        if (c % 5 == 1 && i == c % length) r = odd[(c / 5) % 10];  // one odd band
        v[c * stride + i] = r;
      }
    }
    return v;
  }

  // Every batch entry point against SpectrumToXYZ and XYZToLab of each curve.
  static void ExpectBatchMatches(std::size_t count, std::size_t length, std::size_t stride, int illuminant,
                                 int observer, const std::string& where) {
    const std::vector<double> curves = Curves(count, length, stride, static_cast<unsigned>(count * 31 + length));
    std::vector<ColourTriple> xyz(count), lab(count), xyz2(count), lab2(count);
    SpectraToXYZ(curves.data(), length, stride, count, xyz.data(), illuminant, observer);
    SpectraToLab(curves.data(), length, stride, count, lab.data(), illuminant, observer);
    SpectraToXYZLab(curves.data(), length, stride, count, xyz2.data(), lab2.data(), illuminant, observer);
    int failures = 0;
    for (std::size_t i = 0; i < count && failures < 5; ++i) {
      ColourTriple x{}, l{};
      SpectrumToXYZ(std::span<const double>(curves.data() + i * stride, length), x, illuminant, observer);
      XYZToLab(x, l, illuminant, observer);
      const bool ok = SameBits(xyz[i], x) && SameBits(lab[i], l) && SameBits(xyz2[i], x) && SameBits(lab2[i], l);
      if (!ok) ++failures;
      EXPECT_TRUE(ok) << where << " curve " << i << ": XYZ " << Show(xyz[i]) << " vs " << Show(x) << ", Lab "
                      << Show(lab[i]) << " vs " << Show(l) << ", Lab of both " << Show(lab2[i]);
    }
  }
};

TEST_F(SpectraBatchTest, EveryIlluminantAndObserverCodeGivesTheOneCurveResults) {
  struct Setting {
    int current, test1, test2, observer;
  };
  // The settings decide what 99, 100 and 101 name: built-in fallbacks, user rows, and
  // rows out of range (fallbacks again); the observer setting 0, 1 or none.
  const Setting settings[] = {{-1, -1, -1, 0}, {1, 4, 1, 1}, {4, 1, 77, 0}, {-1, -1, -1, 5}};
  const int illuminants[] = {kIlluminantA,
                             kIlluminantC,
                             kIlluminantD65,
                             kIlluminantF6,
                             kIlluminantF10,
                             kIlluminantCurrent,
                             kIlluminantTest1,
                             kIlluminantTest2,
                             7,
                             -1};
  const int observers[] = {kObserver2, kObserver10, kObserverCurrent, 3};
  for (const Setting& s : settings) {
    SettingsBlock.IlluminantIndexSetting = s.current;
    SettingsBlock.TestIlluminant1Setting = s.test1;
    SettingsBlock.TestIlluminant2Setting = s.test2;
    SettingsBlock.ObserverSetting = s.observer;
    for (int illuminant : illuminants) {
      for (int observer : observers) {
        ExpectBatchMatches(301, 31, 31, illuminant, observer,
                           "setting " + std::to_string(s.current) + " illuminant " + std::to_string(illuminant) +
                               " observer " + std::to_string(observer));
      }
    }
  }
}

TEST_F(SpectraBatchTest, RangesCurveLengthsAndBatchSizesGiveTheOneCurveResults) {
  struct Shape {
    int start, end;
    std::size_t length, stride;
  };
  // Offsets 0 and 2, curves that hold all 31 bands from 400 nm, that end early (the last
  // value repeated) and that are empty; a range with another step reads from element 0.
  const Shape shapes[] = {{400, 700, 31, 31}, {400, 700, 31, 40}, {380, 700, 33, 33}, {380, 700, 31, 31},
                          {380, 700, 12, 12}, {420, 700, 29, 29}, {400, 700, 0, 1},   {400, 700, 5, 31}};
  for (const Shape& shape : shapes) {
    SetRange(shape.start, shape.end, 10);
    for (std::size_t count : {1u, 7u, 8u, 9u, 129u, 300u}) {
      for (int illuminant : {kIlluminantD65, kIlluminantCurrent}) {
        SettingsBlock.IlluminantIndexSetting = illuminant == kIlluminantCurrent ? 1 : -1;
        ExpectBatchMatches(count, shape.length, shape.stride, illuminant, kObserver10,
                           "range from " + std::to_string(shape.start) + " length " + std::to_string(shape.length) +
                               " count " + std::to_string(count));
      }
    }
  }
  SetRange(400, 700, 5);
  ExpectBatchMatches(50, 61, 61, kIlluminantA, kObserver2, "5 nm step");
}

TEST_F(SpectraBatchTest, SpectrumArraysAndAnEmptyBatch) {
  const std::vector<double> flat = Curves(40, 31, 31, 5);
  std::vector<Spectrum31> spectra(40);
  for (std::size_t i = 0; i < spectra.size(); ++i) std::memcpy(spectra[i].data(), flat.data() + 31 * i, 31 * 8);
  // One slot more than the curves: it is left as it was.
  std::vector<ColourTriple> lab(41, ColourTriple{-1.0, -2.0, -3.0});
  SpectraToLab(spectra, lab);
  for (std::size_t i = 0; i < spectra.size(); ++i) {
    const ColourTriple one = SpectrumToLab(spectra[i]);
    EXPECT_TRUE(SameBits(lab[i], one)) << i << ": " << Show(lab[i]) << " vs " << Show(one);
  }
  EXPECT_TRUE(SameBits(lab[40], ColourTriple{-1.0, -2.0, -3.0}));
  SpectraToLab(std::span<const Spectrum31>{}, lab);
  SpectraToXYZ(nullptr, 31, 31, 0, nullptr, kIlluminantD65, kObserver2);
  EXPECT_TRUE(SameBits(lab[0], SpectrumToLab(spectra[0])));
}

// The L*a*b* lanes over the whole range of doubles: every exponent (hence every branch of
// the cube root), the threshold's neighbours, zeros, negatives, subnormals and infinities.
TEST_F(SpectraBatchTest, XYZToLabBatchGivesXYZToLabForEveryKindOfValue) {
  const ColourTriple white = IlluminantWhitePoint(kIlluminantD65, kObserver2);
  std::vector<double> values = {0.0,
                                -0.0,
                                -1.0,
                                4.9e-324,
                                DBL_MIN,
                                DBL_MAX,
                                1.0,
                                100.0,
                                1e-300,
                                1e300,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  for (int e = -1074; e <= 1023; e += 3) {
    values.push_back(std::ldexp(1.0, e));
    values.push_back(std::ldexp(1.37, e));
    values.push_back(std::ldexp(1.99999, e));
  }
  for (int c = 0; c < 3; ++c) {
    double t = kLabThreshold * white[c];
    for (int k = 0; k < 4; ++k) t = std::nextafter(t, 0.0);
    for (int k = 0; k < 9; ++k, t = std::nextafter(t, 1.0)) values.push_back(t);
  }
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> u(-0.1, 1.2);
  for (int i = 0; i < 3000; ++i) values.push_back(u(rng) * white[i % 3]);
  std::vector<ColourTriple> xyz;
  for (std::size_t i = 0; i < values.size(); ++i)
    xyz.push_back({values[i], values[(i * 7 + 1) % values.size()], values[(i * 13 + 2) % values.size()]});
  std::vector<ColourTriple> lab(xyz.size());
  for (int observer : {kObserver2, kObserver10}) {
    for (int illuminant : {kIlluminantA, kIlluminantD65, kIlluminantF10, 42}) {
      XYZToLabBatch(xyz.data(), xyz.size(), lab.data(), illuminant, observer);
      int failures = 0;
      for (std::size_t i = 0; i < xyz.size() && failures < 5; ++i) {
        ColourTriple one{};
        XYZToLab(xyz[i], one, illuminant, observer);
        if (!SameBits(lab[i], one)) ++failures;
        EXPECT_TRUE(SameBits(lab[i], one)) << "XYZ " << Show(xyz[i]) << ": " << Show(lab[i]) << " vs " << Show(one);
      }
    }
  }
  // In place.
  std::vector<ColourTriple> in_place = xyz;
  XYZToLabBatch(in_place.data(), in_place.size(), in_place.data(), kIlluminantD65, kObserver2);
  XYZToLabBatch(xyz.data(), xyz.size(), lab.data(), kIlluminantD65, kObserver2);
  for (std::size_t i = 0; i < lab.size(); ++i) EXPECT_TRUE(SameBits(in_place[i], lab[i])) << i;
}

}  // namespace
}  // namespace core
