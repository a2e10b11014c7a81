#include "engine/optics/band_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/optics/km_primitives.h"

namespace engine::detail {
namespace {

double Ulps(double a, double b) {
  if (a == b) return 0.0;
  const double unit = std::nextafter(std::fabs(b), std::numeric_limits<double>::infinity()) - std::fabs(b);
  return std::fabs(a - b) / unit;
}

TEST(BandKernelsTest, ExpAndLogStayWithinOneUnitOfTheLibrary) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> exponent(-40.0, 40.0), wide(-700.0, 700.0);
  alignas(64) double x[kLanes], y[kLanes];
  double worst_exp = 0.0, worst_log = 0.0;
  for (int round = 0; round < 2000; ++round) {
    for (int i = 0; i < kLanes; ++i) x[i] = round % 2 ? exponent(rng) : wide(rng);
    ExpLanes(x, y);
    for (int i = 0; i < kLanes; ++i) worst_exp = std::fmax(worst_exp, Ulps(y[i], std::exp(x[i])));
    for (int i = 0; i < kLanes; ++i) x[i] = round % 2 ? std::exp(exponent(rng)) : 1.0 + 1e-3 * exponent(rng);
    LogLanes(x, y);
    for (int i = 0; i < kLanes; ++i) worst_log = std::fmax(worst_log, Ulps(y[i], std::log(x[i])));
  }
  EXPECT_LE(worst_exp, 1.0);
  EXPECT_LE(worst_log, 1.0);
  // Exact points and the arguments left to the library.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double special[8] = {0.0, -1.0, inf, nan, 1e-310, 1.0, -inf, 800.0};
  for (int i = 0; i < kLanes; ++i) x[i] = special[i % 8];
  LogLanes(x, y);
  EXPECT_EQ(y[0], -inf);
  EXPECT_TRUE(std::isnan(y[1]));
  EXPECT_EQ(y[2], inf);
  EXPECT_TRUE(std::isnan(y[3]));
  EXPECT_EQ(y[4], std::log(1e-310));
  EXPECT_EQ(y[5], 0.0);
  ExpLanes(x, y);
  EXPECT_EQ(y[0], 1.0);
  EXPECT_EQ(y[6], 0.0);
  EXPECT_EQ(y[7], inf);
  EXPECT_TRUE(std::isnan(y[3]));
  EXPECT_EQ(y[4], 1.0);
}

TEST(BandKernelsTest, FilmLanesAgreeWithTheScalarFilm) {
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  alignas(64) double s[kLanes], k[kLanes], x[kLanes], xp[kLanes], rg[kLanes], out[kLanes];
  for (int round = 0; round < 500; ++round) {
    for (int i = 0; i < kLanes; ++i) {
      s[i] = std::exp(12.0 * u(rng) - 6.0);
      k[i] = std::exp(14.0 * u(rng) - 7.0);
      x[i] = 2.0 * u(rng);
      rg[i] = u(rng);
    }
    // The guards: constants or amount not positive leave the background.
    s[0] = 0.0, k[1] = -0.1, x[2] = 0.0, s[3] = 1e4, k[3] = 1e9;
    AmountPowerLanes(x, xp);
    FilmLanes(s, k, xp, rg, out);
    for (int i = 0; i < kLanes; ++i) {
      const double expected = LayerReflectanceOverBackground(s[i], k[i], x[i], rg[i]);
      ASSERT_NEAR(out[i], expected, 1e-14 + 1e-13 * std::fabs(expected))
          << i << " " << s[i] << " " << k[i] << " " << x[i];
    }
    EXPECT_EQ(out[0], rg[0]);
    EXPECT_EQ(out[1], rg[1]);
    EXPECT_EQ(out[2], rg[2]);
  }
}

TEST(BandKernelsTest, BandFormsWriteOnlyTheirBands) {
  double d[31], out[31];
  for (int b = 0; b < 31; ++b) d[b] = 0.1 * b, out[b] = -1.0;
  TenToMinusBands(d, out, 12);
  for (int b = 0; b < 12; ++b) EXPECT_NEAR(out[b], std::pow(10.0, -d[b]), 1e-15);
  EXPECT_EQ(out[12], -1.0);
  PowerBands(d, 0.7, out, 31);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_NEAR(out[30], std::pow(3.0, 0.7), 1e-15);
}

}  // namespace
}  // namespace engine::detail
