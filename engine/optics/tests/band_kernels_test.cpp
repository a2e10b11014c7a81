#include "engine/optics/band_kernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

#include "engine/optics/km_primitives.h"
#include "engine/optics/tests/level_patterns.h"

namespace engine::detail {
namespace {

double Relative(double a, double b) { return a == b ? 0.0 : std::fabs(a - b) / std::fabs(b); }

TEST(BandKernelsTest, ExpAndLogStayWithinTheirToleranceOfTheLibrary) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> exponent(-40.0, 40.0), wide(-700.0, 700.0), unit(-1.0, 1.0);
  alignas(64) double x[kLanes], y[kLanes];
  double worst_exp = 0.0, worst_log = 0.0;
  for (int round = 0; round < 3000; ++round) {
    // Wide arguments, and the reduced range's edges +-ln 2 / 2 about each multiple of ln 2.
    for (int i = 0; i < kLanes; ++i)
      x[i] = round % 3 == 0   ? exponent(rng)
             : round % 3 == 1 ? wide(rng)
                              : std::round(exponent(rng)) * 0.69314718055994530942 + 0.3466 * unit(rng);
    ExpLanes(x, y);
    for (int i = 0; i < kLanes; ++i) worst_exp = std::fmax(worst_exp, Relative(y[i], std::exp(x[i])));
    // Wide arguments, arguments next to 1 (a logarithm next to 0), and the split's edges
    // sqrt(2)/2 and sqrt(2) at every scale.
    for (int i = 0; i < kLanes; ++i)
      x[i] = round % 3 == 0   ? std::exp(exponent(rng))
             : round % 3 == 1 ? 1.0 + 1e-3 * exponent(rng)
                              : std::ldexp(1.41421356237309504880 * (1.0 + 1e-6 * unit(rng)), i - 16);
    LogLanes(x, y);
    for (int i = 0; i < kLanes; ++i) worst_log = std::fmax(worst_log, Relative(y[i], std::log(x[i])));
  }
  // The ends of the normal range, where the split's exponent is at its largest either way.
  for (int i = 0; i < kLanes; ++i)
    x[i] = i < kLanes / 2 ? std::ldexp(1.0 + i * 0.03, -1022 + i % 4) : std::ldexp(1.0 + (i - 16) * 0.06, 1020 + i % 4);
  LogLanes(x, y);
  for (int i = 0; i < kLanes; ++i) worst_log = std::fmax(worst_log, Relative(y[i], std::log(x[i])));
  EXPECT_LE(worst_exp, kExpLogTolerance);
  EXPECT_LE(worst_log, kExpLogTolerance);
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
  for (int b = 0; b < 12; ++b) EXPECT_LE(Relative(out[b], std::pow(10.0, -d[b])), kExpLogTolerance);
  EXPECT_EQ(out[12], -1.0);
  PowerBands(d, 0.7, out, 31);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_LE(Relative(out[30], std::pow(3.0, 0.7)), 2.0 * kExpLogTolerance);
}

// The band forms over curve arrays, every band and some: each curve's bands agree with the
// library (the film with the scalar film), come out with the bits of the curve alone, and
// nothing beyond the curves' bands is written.
TEST(BandKernelsTest, BandFormsOverCurveArraysGiveEachCurvesBands) {
  constexpr int kCurves = 7, kSize = kCurves * kCurveStride;
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  double x[kSize + 1], s[kSize], k[kSize], amount[kSize], rg[kSize];
  for (int i = 0; i < kSize; ++i) {
    x[i] = 0.01 + 3.0 * u(rng), s[i] = std::exp(4.0 * u(rng) - 2.0), k[i] = s[i] * std::exp(6.0 * u(rng) - 3.0);
    amount[i] = 2.0 * u(rng), rg[i] = u(rng);
  }
  for (int bands : {31, 30, 5}) {
    for (int curves : {1, 3, kCurves}) {
      SCOPED_TRACE(::testing::Message() << bands << " bands, " << curves << " curves");
      double exp_out[kSize + 1], log_out[kSize + 1], film_out[kSize + 1];
      for (int i = 0; i <= kSize; ++i) exp_out[i] = log_out[i] = film_out[i] = -1.0;
      ExpBands(x, exp_out, bands, curves);
      Log10Bands(x, log_out, bands, curves);
      FilmBandsByAmount(s, k, amount, rg, film_out, bands, curves);
      for (int c = 0; c < kCurves; ++c) {
        double alone_exp[kCurveStride], alone_film[kCurveStride];
        const int o = c * kCurveStride;
        ExpBands(x + o, alone_exp, bands);
        FilmBandsByAmount(s + o, k + o, amount + o, rg + o, alone_film, bands);
        for (int b = 0; b < kCurveStride; ++b) {
          const int i = o + b;
          if (c >= curves || b >= bands) {
            ASSERT_EQ(exp_out[i], -1.0) << i;
            ASSERT_EQ(log_out[i], -1.0) << i;
            ASSERT_EQ(film_out[i], -1.0) << i;
            continue;
          }
          ASSERT_LE(Relative(exp_out[i], std::exp(x[i])), kExpLogTolerance) << i;
          ASSERT_LE(Relative(log_out[i], std::log10(x[i])), 4.0 * kExpLogTolerance) << i;
          ASSERT_NEAR(film_out[i], LayerReflectanceOverBackground(s[i], k[i], amount[i], rg[i]), 1e-12) << i;
          ASSERT_EQ(std::bit_cast<std::uint64_t>(exp_out[i]), std::bit_cast<std::uint64_t>(alone_exp[b])) << i;
          ASSERT_EQ(std::bit_cast<std::uint64_t>(film_out[i]), std::bit_cast<std::uint64_t>(alone_film[b])) << i;
        }
      }
      EXPECT_EQ(exp_out[kSize], -1.0);
    }
  }
}

// With every band the band forms run the lanes over the curves where they lie, which must give
// the bits of the padded blocks of lanes that an output overlapping its input takes: also
// where the lanes leave an argument to the library, in the run's last lanes as in its first,
// and for a film whose output is its own background.
TEST(BandKernelsTest, BandFormsInPlaceGiveThePaddedBits) {
  constexpr int kCurves = kLaneBlocks, kSize = kCurves * kCurveStride;
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  double x[kSize], s[kSize], k[kSize], amount[kSize], rg[kSize];
  for (int i = 0; i < kSize; ++i) {
    x[i] = 0.01 + 3.0 * u(rng), s[i] = std::exp(4.0 * u(rng) - 2.0), k[i] = s[i] * std::exp(6.0 * u(rng) - 3.0);
    amount[i] = 2.0 * u(rng), rg[i] = u(rng);
  }
  for (int i : {0, kSize - 3, kSize - 1}) x[i] = 800.0;  // exp overflows; ln of it is ordinary
  for (int i : {1, kSize - 2}) x[i] = 1e-310;            // subnormal: ln and exp by the library
  x[2] = 0.0;
  for (int i : {3, kSize - 4}) amount[i] = -0.5;  // powers by the library
  amount[kSize - 1] = 1e-310;
  s[4] = -0.2, k[kSize - 5] = 0.0;  // no film
  auto same = [](const double* a, const double* b, const char* what) {
    for (int i = 0; i < kSize; ++i)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(a[i]), std::bit_cast<std::uint64_t>(b[i])) << what << " " << i;
  };
  double in_place[kSize], padded[kSize];
  ExpBands(x, in_place, kCurveStride, kCurves);
  std::memcpy(padded, x, sizeof padded);
  ExpBands(padded, padded, kCurveStride, kCurves);
  same(in_place, padded, "exp");
  LogBands(x, in_place, kCurveStride, kCurves);
  std::memcpy(padded, x, sizeof padded);
  LogBands(padded, padded, kCurveStride, kCurves);
  same(in_place, padded, "log");
  FilmBands(s, k, 0.8, rg, in_place, kCurveStride, kCurves);
  std::memcpy(padded, s, sizeof padded);
  FilmBands(padded, k, 0.8, rg, padded, kCurveStride, kCurves);
  same(in_place, padded, "film");
  FilmBandsByAmount(s, k, amount, rg, in_place, kCurveStride, kCurves);
  std::memcpy(padded, amount, sizeof padded);
  FilmBandsByAmount(s, k, padded, rg, padded, kCurveStride, kCurves);
  same(in_place, padded, "film by amount");
  // Over its own background: the film's output is its input.
  std::memcpy(padded, rg, sizeof padded);
  FilmBandsByAmount(s, k, amount, padded, padded, kCurveStride, kCurves);
  same(in_place, padded, "film over its own background");
  EXPECT_EQ(in_place[4], rg[4]);
  EXPECT_EQ(in_place[kSize - 5], rg[kSize - 5]);
}

// Each of the program's lane kernels over a count of lanes that is no whole number of vectors
// gives every lane the bits it has in a run over every lane, lanes the library computes
// included, and writes nothing beyond the count.
TEST(BandKernelsTest, LaneKernelsGiveEveryCountTheBitsOfTheWholeRun) {
  std::mt19937_64 rng(29);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  alignas(64) double x[kSetLanes], s[kSetLanes], k[kSetLanes], amount[kSetLanes], rg[kSetLanes];
  for (int i = 0; i < kSetLanes; ++i) {
    x[i] = 0.01 + 3.0 * u(rng), s[i] = std::exp(4.0 * u(rng) - 2.0), k[i] = s[i] * std::exp(6.0 * u(rng) - 3.0);
    amount[i] = 2.0 * u(rng), rg[i] = u(rng);
  }
  // Lanes that the library computes: in a count's last lanes and in the lanes before them.
  for (int i : {6, 150, 154}) x[i] = 800.0, amount[i] = -0.5;
  for (int i : {7, 153}) x[i] = 1e-310, amount[i] = 1e-310;
  const struct {
    const char* name;
    const BandKernelSet* set;
  } sets[] = {{"fused", &FusedBandKernels()}, {"separate", &SeparateBandKernels()}};
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const auto& named : sets) {
    const BandKernelSet& set = *named.set;
    alignas(64) double whole[5][kSetLanes];
    set.exp(x, whole[0], kSetLanes);
    set.log(x, whole[1], kSetLanes);
    set.film(s, k, amount, rg, whole[2], kSetLanes);
    set.film_by_amount(s, k, amount, rg, whole[3], kSetLanes);
    set.amount_power(amount, whole[4], kSetLanes);
    for (int count : {1, 7, 9, 15, 151, 155, 157}) {
      SCOPED_TRACE(::testing::Message() << named.name << ", " << count << " lanes");
      alignas(64) double out[5][kSetLanes];
      for (auto& o : out)
        for (double& v : o) v = -1.0;
      set.exp(x, out[0], count);
      set.log(x, out[1], count);
      set.film(s, k, amount, rg, out[2], count);
      set.film_by_amount(s, k, amount, rg, out[3], count);
      set.amount_power(amount, out[4], count);
      for (int i = 0; i < count; ++i)
        for (int f = 0; f < 5; ++f) ASSERT_EQ(bits(out[f][i]), bits(whole[f][i])) << f << " " << i;
      for (int f = 0; f < 5; ++f) EXPECT_EQ(out[f][count], -1.0) << f;
    }
  }
}

// The prepared lanes give KubelkaCurveLanes' bits for every level pattern, on every segment
// of the schemes, with densities whose exponents fall in some lanes, in every lane or in none,
// and with one block whose R-infinity is the same at every level, so that above the top a
// pass holds blocks that share the top level's R-infinity beside blocks that do not.
TEST(BandKernelsTest, PreparedKubelkaLanesGiveTheUnpreparedBits) {
  using testing::Levels;
  const auto& patterns = testing::kLevelPatterns;
  const double concentrations[] = {0.0, 1.0, 2.0, 3.5, 5.0, 7.0, 10.0, 14.0, 25.0, 60.0, 100.0, 150.0};
  enum { kRising, kMixed, kFalling, kFlatBlock };
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  constexpr int kBlocks = 3;
  KubelkaLaneSet set;
  for (const Levels& l : patterns) {
    const LevelSet levels = MakeLevelSet(l.l0, l.l1, l.l2);
    const LogPosition top = testing::TopOf(levels, l);
    for (int selector = 0; selector < 2; ++selector) {
      for (int slope : {kRising, kMixed, kFalling, kFlatBlock}) {
        for (int i = 0; i < kBlocks * kLanes; ++i) {
          set.r0[i] = 0.05 + 0.9 * u(rng), set.r1[i] = 0.05 + 0.9 * u(rng), set.r2[i] = 0.05 + 0.9 * u(rng);
          // Beside it a block that the pass does not compute, whose unknown level-1 R-infinity
          // leaves the top level's unknown.
          if (slope == kFlatBlock && i / kLanes == 1) set.r1[i] = set.r2[i] = set.r0[i];
          if (slope == kFlatBlock && i / kLanes == 0) set.r1[i] = std::nan("");
          set.d0[i] = 0.05 + u(rng);
          const bool falls = slope == kFalling || (slope == kMixed && i % 3 == 0);
          set.d1[i] = falls ? 0.5 * set.d0[i] : set.d0[i] + u(rng);
          set.d2[i] = falls ? 0.5 * set.d1[i] : set.d1[i] + u(rng);
          set.gw[i] = 0.8 + 0.15 * u(rng);
        }
        PrepareKubelkaLaneSet(levels, selector, top, set, kBlocks);
        for (double c : concentrations) {
          const LogPosition at = MakeLogPosition(levels, c);
          alignas(64) double sx[kSetLanes], kx[kSetLanes];
          KubelkaCurvePreparedLaneSet(levels, selector, at, top, set, 1, kBlocks - 1, sx, kx);
          for (int block = 1; block < kBlocks; ++block) {
            const int o = block * kLanes;
            alignas(64) double esx[kLanes], ekx[kLanes];
            KubelkaCurveLanes(levels, selector, at, top, set.r0 + o, set.r1 + o, set.r2 + o, set.d0 + o, set.d1 + o,
                              set.d2 + o, set.gw + o, esx, ekx);
            for (int i = 0; i < kLanes; ++i) {
              const int lane = (block - 1) * kLanes + i;
              ASSERT_EQ(bits(sx[lane]), bits(esx[i])) << l.l0 << " " << l.l1 << " " << l.l2 << " selector " << selector
                                                      << " slope " << slope << " c " << c << " " << i;
              ASSERT_EQ(bits(kx[lane]), bits(ekx[i])) << l.l0 << " " << l.l1 << " " << l.l2 << " selector " << selector
                                                      << " slope " << slope << " c " << c << " " << i;
            }
          }
        }
      }
    }
  }
}

// A density whose level ratio is extreme in a single lane (the last of the pass, or the first),
// or no number there, puts the power law's exponents of some concentrations beyond the lanes'
// exp while the other lanes stay ordinary, and a density far below 0 there puts 10^-d beyond
// it: the prepared lanes still give KubelkaCurveLanes' bits at every concentration, the block
// with that lane and the blocks without it alike.
TEST(BandKernelsTest, PreparedKubelkaLanesKeepTheBitsWhereOneLaneLeavesTheLanesExp) {
  using testing::Levels;
  const double concentrations[] = {0.0, 0.5, 3.0, 9.0, 14.0, 24.0, 30.0, 49.0, 100.0};
  constexpr int kBlocks = 2, kCount = kBlocks * kLanes;
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const Levels& l : {Levels{10, 25, 50}, Levels{10, 25, 0}}) {
    const LevelSet levels = MakeLevelSet(l.l0, l.l1, l.l2);
    const LogPosition top = testing::TopOf(levels, l);
    for (int odd : {kCount - 1, 0}) {
      for (const auto& [start, ratio] : {std::pair{0.0, 1e300}, {0.0, 1e-300}, {0.0, std::nan("")}, {-400.0, 1.5}}) {
        KubelkaLaneSet set;
        for (int i = 0; i < kCount; ++i) {
          set.r0[i] = 0.3 + 0.001 * i, set.r1[i] = 0.25 + 0.001 * i, set.r2[i] = 0.2 + 0.001 * i;
          set.d0[i] = 0.2 + 0.002 * i, set.d1[i] = 1.5 * set.d0[i], set.d2[i] = 1.5 * set.d1[i];
          set.gw[i] = 0.85;
        }
        if (start != 0.0) set.d0[odd] = start;
        set.d1[odd] = set.d0[odd] * ratio, set.d2[odd] = set.d1[odd] * ratio;
        PrepareKubelkaLaneSet(levels, 0, top, set, kBlocks);
        for (double c : concentrations) {
          const LogPosition at = MakeLogPosition(levels, c);
          alignas(64) double sx[kSetLanes], kx[kSetLanes];
          KubelkaCurvePreparedLaneSet(levels, 0, at, top, set, 0, kBlocks, sx, kx);
          for (int block = 0; block < kBlocks; ++block) {
            const int o = block * kLanes;
            alignas(64) double esx[kLanes], ekx[kLanes];
            KubelkaCurveLanes(levels, 0, at, top, set.r0 + o, set.r1 + o, set.r2 + o, set.d0 + o, set.d1 + o,
                              set.d2 + o, set.gw + o, esx, ekx);
            for (int i = 0; i < kLanes; ++i) {
              ASSERT_EQ(bits(sx[o + i]), bits(esx[i])) << l.l2 << " ratio " << ratio << " c " << c << " " << o + i;
              ASSERT_EQ(bits(kx[o + i]), bits(ekx[i])) << l.l2 << " ratio " << ratio << " c " << c << " " << o + i;
            }
          }
        }
      }
    }
  }
}

// The curves of a pass read no level row beyond those KubelkaCurvesRowsRead names: with the
// others not a number, every level pattern at pairs of concentrations on every segment,
// below and above the top level, gives the bits of the pass with every row in place.
TEST(BandKernelsTest, KubelkaPassReadsOnlyTheRowsItNames) {
  const double concentrations[] = {0.0, 1.0, 2.0, 3.5, 5.0, 7.0, 10.0, 14.0, 60.0, 150.0, std::nan("")};
  constexpr int kBlocks = 2, kCount = kBlocks * kLanes;
  std::mt19937_64 rng(13);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  static KubelkaLaneSet full, partial;
  for (int i = 0; i < kCount; ++i) {
    full.r0[i] = 0.05 + 0.9 * u(rng), full.r1[i] = 0.05 + 0.9 * u(rng), full.r2[i] = 0.05 + 0.9 * u(rng);
    full.d0[i] = 0.05 + u(rng), full.d1[i] = full.d0[i] + u(rng), full.d2[i] = full.d1[i] + u(rng);
    full.gw[i] = 0.8 + 0.15 * u(rng);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int partial_passes = 0;
  for (const testing::Levels& l : testing::kLevelPatterns) {
    const LevelSet levels = MakeLevelSet(l.l0, l.l1, l.l2);
    const LogPosition top = testing::TopOf(levels, l);
    for (int selector = 0; selector < 2; ++selector) {
      for (double first : concentrations) {
        for (double second : concentrations) {
          const LogPosition at[2] = {MakeLogPosition(levels, first), MakeLogPosition(levels, second)};
          const KubelkaRowsRead read = KubelkaCurvesRowsRead(levels, at, 2, top);
          partial_passes += read.middle && read.upper ? 0 : 1;
          partial = full;
          for (int i = 0; i < kCount; ++i) {
            if (!read.middle) partial.r1[i] = partial.d1[i] = nan;
            if (!read.upper) partial.r2[i] = partial.d2[i] = nan;
          }
          alignas(64) double fs[2][kCount], fk[2][kCount], ps[2][kCount], pk[2][kCount];
          double* const full_s[2] = {fs[0], fs[1]};
          double* const full_k[2] = {fk[0], fk[1]};
          double* const partial_s[2] = {ps[0], ps[1]};
          double* const partial_k[2] = {pk[0], pk[1]};
          KubelkaCurvesLaneSet(levels, selector, at, 2, top, full, kBlocks, full_s, full_k);
          KubelkaCurvesLaneSet(levels, selector, at, 2, top, partial, kBlocks, partial_s, partial_k);
          ASSERT_EQ(std::memcmp(fs, ps, sizeof fs), 0)
              << l.l0 << "/" << l.l1 << "/" << l.l2 << " at " << first << " and " << second << " selector " << selector;
          ASSERT_EQ(std::memcmp(fk, pk, sizeof fk), 0)
              << l.l0 << "/" << l.l1 << "/" << l.l2 << " at " << first << " and " << second << " selector " << selector;
        }
      }
    }
  }
  EXPECT_GT(partial_passes, 0);  // some passes left rows out
}

}  // namespace
}  // namespace engine::detail
