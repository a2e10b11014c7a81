/*
 * Checks the colour-difference code against independent references: published CIEDE2000 pairs,
 * Little CMS, and figures worked by hand. The batch form and the lane functions are then held to
 * the one-pair form and the C library. The formulas take part of their input from globals:
 * DeltaEVariant opens or closes some codes, the working geometry can supply the DIN 6175 angle,
 * and the coat type picks the job formula. A test therefore sets these before it calls, and the
 * fixture's SetUp puts them back to a known state for the next one.
 */
#include "core/colour/delta_e.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/colour/lane_maths.h"
#include "core/colour/tests/colour_test_support.h"

namespace core {
namespace {

// DeltaEVariant, the working geometry, CurrentWork and the coat type start each of these tests at
// zero, so a test may change them without putting them back.
class DeltaETest : public testing::ColourTest {};

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula: implementation
// notes, supplementary test data, and mathematical observations", Table 1.
struct SharmaPair {
  // Sample, standard and the expected difference; de00 is given to four decimals, which is why the
  // comparison allows 1e-4.
  double l1, a1, b1, l2, a2, b2, de00;
};
// Several rows differ by only 0.0001 in one coordinate. In rows 9 to 12 the second b* goes from
// 0.0009 to 0.0012 and the result jumps from 7.1792 to 7.2195, because the hue difference passes
// 180° and the mean hue flips to the other side. An error in that branch shows here and hardly
// anywhere else in the table.
constexpr SharmaPair kSharma[34] = {
    {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
    {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
    {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
    {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
    {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
    {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
    {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
    {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
    {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
    {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
    {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
    {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
    {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
    {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
    {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

TEST_F(DeltaETest, Ciede2000MatchesSharmaWuDalal) {
  for (int i = 0; i < 34; ++i) {
    const SharmaPair& p = kSharma[i];
    ColourTriple w;
    // The formula is symmetric: the published pair order must not matter.
    EXPECT_NEAR(ColourDifference({p.l1, p.a1, p.b1}, {p.l2, p.a2, p.b2}, w, kDeltaE2000, 0), p.de00, 1e-4)
        << "pair " << i + 1;
    EXPECT_NEAR(ColourDifference({p.l2, p.a2, p.b2}, {p.l1, p.a1, p.b1}, w, kDeltaE2000, 0), p.de00, 1e-4)
        << "pair " << i + 1 << " swapped";
  }
}

// Pseudo-random pairs over the usual L*a*b* range, near and far, with a few neutral and
// hue-opposite ones.
std::vector<std::pair<ColourTriple, ColourTriple>> RandomPairs() {
  // The fixed seed makes the pairs repeat from run to run. The engine's sequence is set by the
  // standard but the distributions are not, so another standard library may draw other pairs.
  std::mt19937_64 rng(20050101);
  std::uniform_real_distribution<double> l(0.0, 100.0), ab(-100.0, 100.0), d(-4.0, 4.0);
  std::vector<std::pair<ColourTriple, ColourTriple>> pairs;
  for (int i = 0; i < 400; ++i) {
    const ColourTriple s = {l(rng), ab(rng), ab(rng)};
    ColourTriple r = {l(rng), ab(rng), ab(rng)};
    // Even rounds replace the far standard by one within 4 units on each axis. The lightness is
    // not clamped, so a sample near L* = 0 can get a standard slightly below 0.
    if (i % 2 == 0) r = {s[0] + d(rng), s[1] + d(rng), s[2] + d(rng)};
    // Same lightness and chroma with the hue turned by 180°. Like the neutral standard in the next
    // line, it falls on odd rounds only, so it replaces a far pair, 8 times each in 400.
    if (i % 50 == 1) r = {s[0], -s[1], -s[2]};
    if (i % 50 == 3) r = {s[0] + 1.0, 0.0, 0.0};
    pairs.emplace_back(s, r);
  }
  return pairs;
}

cmsCIELab Cms(const ColourTriple& c) { return {c[0], c[1], c[2]}; }

// Each formula is compared with an implementation that shares no code with it. The CMC and
// CIEDE2000 bounds grow with the result: near zero they act as absolute limits, while a CMC
// difference of 99 may be off by 1e-5.
TEST_F(DeltaETest, AgreesWithLittleCmsOnRandomPairs) {
  for (const auto& [sample, standard] : RandomPairs()) {
    const cmsCIELab s = Cms(sample), r = Cms(standard);
    ColourTriple w;
    // DeltaEab is checked directly and then through ColourDifference, so a fault in choosing the
    // code can be told from one in the formula.
    EXPECT_NEAR(DeltaEab(sample, standard), cmsDeltaE(&s, &r), 1e-12);
    EXPECT_NEAR(ColourDifference(sample, standard, w, kDeltaEab, 0), cmsDeltaE(&s, &r), 1e-12);
    // Little CMS takes the standard first in CMC; its hue angle uses the exact pi.
    const double cmc = ColourDifference(sample, standard, w, kDeltaECmc, 0);
    EXPECT_NEAR(cmc, cmsCMCdeltaE(&r, &s, 1.0, 1.0), 1e-7 * (1.0 + cmc));
    const double de00 = ColourDifference(sample, standard, w, kDeltaE2000, 0);
    EXPECT_NEAR(de00, cmsCIE2000DeltaE(&s, &r, 1.0, 1.0, 1.0), 1e-6 * (1.0 + de00));
  }
}

// Within `ulps` units in the last place of the C library's value.
::testing::AssertionResult WithinUlps(double got, double want, double ulps) {
  // The unit is the gap from the expected value to the next double above it. For an expected 0
  // that is the smallest subnormal, so practically only zero passes.
  const double unit = std::fabs(std::nextafter(want, INFINITY) - want);
  // Equality is tested first because two equal infinities have a NaN difference, which would fail
  // the second test. It also lets +0 match -0, so callers that care about the sign must check it
  // themselves. A NaN on either side fails.
  if (got == want || std::fabs(got - want) <= ulps * unit) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " against " << want << ": " << std::fabs(got - want) / unit << " ulps";
}

TEST(LaneMathsTest, WithinTwoUlpsOfTheLibraryOverTheirDomains) {
  std::mt19937_64 rng(144);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), exponent(-30.0, 3.0);
  for (int i = 0; i < 200000; ++i) {
    // Both signs, every octant, and ratios from 1e-30 to 1e+30.
    const double y = unit(rng) * std::pow(10.0, exponent(rng)), x = unit(rng) * std::pow(10.0, exponent(rng));
    ASSERT_TRUE(WithinUlps(LaneAtan2(y, x), std::atan2(y, x), 2.0)) << y << ", " << x;
    // The range of ±700 keeps exp finite, as it overflows a little above 709. Every fourth
    // argument is scaled down to within ±0.7, since an even spread would rarely come near zero.
    const double e = 700.0 * unit(rng) * (i % 4 == 0 ? 1e-3 : 1.0);
    ASSERT_TRUE(WithinUlps(LaneExp(e), std::exp(e), 2.0)) << e;
    // Every third argument is scaled to about 1e-12, where the sine equals its argument to the
    // last place and any stray rounding would show.
    const double v = 1.1 * unit(rng) * (i % 3 == 0 ? 1e-12 : 1.0);
    ASSERT_TRUE(WithinUlps(LaneSin(v), std::sin(v), 2.0)) << v;
  }
  // The library's signs and ends: atan2 of ±0, the axes, the octant boundaries.
  for (double y : {0.0, -0.0, 1.0, -1.0, 3.0, -3.0})
    for (double x : {1.0, -1.0, 0.0, -0.0, 1.0 / 0.66, -1.0 / 0.66, 3.0, -3.0}) {
      if (y == 0.0 && x == 0.0) continue;
      const double got = LaneAtan2(y, x), want = std::atan2(y, x);
      EXPECT_TRUE(WithinUlps(got, want, 2.0)) << y << ", " << x;
      // The sign is compared apart from the value because +0 and -0 count as equal above:
      // atan2(-0, 1) is -0, while atan2(-0, -1) is -π.
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << y << ", " << x;
    }
  EXPECT_EQ(LaneExp(0.0), 1.0);
  EXPECT_EQ(LaneExp(-0.0), 1.0);
  // Below -700 the argument is held at -700, so the result stops near 1e-304. The C library would
  // return 0 for -800, which is why this case is compared with LaneExp itself.
  EXPECT_EQ(LaneExp(-800.0), LaneExp(-700.0));
  EXPECT_TRUE(WithinUlps(LaneExp(-700.0), std::exp(-700.0), 2.0));
  EXPECT_EQ(LaneSin(0.0), 0.0);
  EXPECT_EQ(LaneSin(1e-300), 1e-300);
  // Holding the argument within limits can turn a NaN into one of the limits if the comparison is
  // written the wrong way round, so the NaN has to come through.
  EXPECT_TRUE(std::isnan(LaneExp(std::numeric_limits<double>::quiet_NaN())));
}

// The one-pair values of ColourDifferenceCore for every pair.
struct OnePair {
  // Both vectors are indexed by pair, in the order of the input.
  std::vector<double> d;
  std::vector<ColourTriple> w;
};
// Only code, geometry and angle are passed along. DeltaEVariant is read from the global, so it
// must already hold the value that the batch call will see.
OnePair OnePairValues(const std::vector<ColourTriple>& s, const std::vector<ColourTriple>& r, int code, int geometry,
                      double angle) {
  OnePair o;
  for (std::size_t i = 0; i < s.size(); ++i) {
    ColourTriple w;
    o.d.push_back(ColourDifferenceCore(s[i], r[i], w, code, geometry, angle));
    o.w.push_back(w);
  }
  return o;
}

::testing::AssertionResult Agrees(double batch, double one, double relative) {
  // A NaN agrees only with another NaN. If just one side is NaN, the comparison below is false and
  // the pair fails.
  if (std::isnan(batch) && std::isnan(one)) return ::testing::AssertionSuccess();
  // The bound is purely relative, with no absolute part: when the one-pair value is 0, as for
  // identical colours, the batch must return exactly 0.
  if (std::fabs(batch - one) <= relative * std::fabs(one)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << batch << " against the one-pair " << one;
}

// The pairs where the lanes could part from the one-pair form: Sharma's pairs in both orders,
// neutral colours (one, both, a′ = 0 with b ≠ 0), hue differences on either side of the
// angle form's threshold near 180°, mean hues across 0°/360° and at 275°, identical colours,
// tiny and huge chromas, a NaN; then the random sample.
void EdgePairs(std::vector<ColourTriple>& s, std::vector<ColourTriple>& r) {
  // Pairs are appended in a fixed order, which helps to place a failing index: 0 to 67 are the
  // Sharma rows (row i / 2 counted from 0, odd ones swapped), 68 to 74 the neutral and identical
  // cases, 75 to 254 the near-opposite hues, 255 to 260 the chosen hue pairs, 261 the huge values,
  // 262 the NaN, 263 to 662 RandomPairs and the rest the last loop. The batch length test counts
  // on the early ones being ordinary pairs.
  for (const SharmaPair& p : kSharma) {
    s.push_back({p.l1, p.a1, p.b1}), r.push_back({p.l2, p.a2, p.b2});
    s.push_back({p.l2, p.a2, p.b2}), r.push_back({p.l1, p.a1, p.b1});
  }
  const ColourTriple grey = {50.0, 0.0, 0.0}, colour = {52.0, 20.0, -10.0};
  for (auto [a, b] : {std::pair{grey, grey},
                      {grey, colour},
                      {colour, grey},
                      {ColourTriple{40, 0, 5}, colour},
                      {colour, colour},
                      {ColourTriple{30, 1e-300, 0}, colour},
                      {ColourTriple{0, 0, 0}, grey}})
    s.push_back(a), r.push_back(b);
  // Builds a colour from lightness, chroma and hue in degrees, so the hue gap between two colours
  // can be set directly.
  auto polar = [](double l, double c, double h) {
    const double rad = h * 3.141592653589793 / 180.0;
    return ColourTriple{l, c * std::cos(rad), c * std::sin(rad)};
  };
  // CIEDE2000 stretches a* by the same factor for both colours before it takes hues. That moves
  // most hue gaps a little, but exact opposites stay opposite, so 180 remains the centre of the
  // sweep. The comma in the loop body keeps the two pushes one statement; with a semicolon the
  // second would run once, after the loop, and the lists would no longer match.
  for (double h : {0.0, 37.0, 90.0, 181.0, 275.0, 300.0})
    for (double apart : {180.0, 179.99, 179.97, 179.95, 179.94, 179.9, 179.5, 178.0, 180.03, 180.1})
      for (double c : {0.5, 20.0, 80.0}) s.push_back(polar(50.0, c, h)), r.push_back(polar(55.0, c * 1.01, h + apart));
  // The first three pairs straddle 0°, where averaging the raw angles goes wrong: 5 and 355 must
  // give a mean of 0, not 180. The last two are 180.05° and 179.98° apart.
  for (auto [h1, h2] :
       {std::pair{1e-9, -1e-9}, {5.0, 355.0}, {-5.0, 5.0}, {270.0, 280.0}, {10.0, 190.05}, {200.0, 20.02}})
    s.push_back(polar(60.0, 30.0, h1)), r.push_back(polar(61.0, 31.0, h2));
  // Chroma here is above a million; its seventh power, near 1e43, still fits a double but not a
  // float.
  s.push_back({1e6, 1e6, -1e6}), r.push_back({-1e6, 1e5, 1e6});
  s.push_back({50.0, std::numeric_limits<double>::quiet_NaN(), 1.0}), r.push_back(colour);
  for (const auto& [a, b] : RandomPairs()) s.push_back(a), r.push_back(b);
  std::mt19937_64 rng(20240144);
  // Wider than RandomPairs, with a* and b* to ±128. One pair in three is far apart; the others lie
  // within 3 units on each axis.
  std::uniform_real_distribution<double> l(0.0, 100.0), ab(-128.0, 128.0), d(-3.0, 3.0);
  for (int i = 0; i < 20000; ++i) {
    const ColourTriple a = {l(rng), ab(rng), ab(rng)};
    s.push_back(a);
    r.push_back(i % 3 == 0 ? ColourTriple{l(rng), ab(rng), ab(rng)}
                           : ColourTriple{a[0] + d(rng), a[1] + d(rng), a[2] + d(rng)});
  }
}

TEST_F(DeltaETest, Ciede2000BatchAgreesWithTheOnePairForm) {
  std::vector<ColourTriple> s, r;
  EdgePairs(s, r);
  const OnePair one = OnePairValues(s, r, kDeltaE2000, 0, 0.0);
  // No difference is negative, so a slot the batch fails to write keeps its -1 and is caught.
  std::vector<double> d(s.size(), -1.0);
  std::vector<ColourTriple> w(s.size());
  ColourDifferenceBatch(s.data(), r.data(), s.size(), kDeltaE2000, 0, 0.0, d.data(), w.data());
  for (std::size_t i = 0; i < s.size(); ++i) {
    ASSERT_TRUE(Agrees(d[i], one.d[i], 1e-12)) << "pair " << i;
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(Agrees(w[i][k], one.w[i][k], 1e-12)) << "pair " << i << " weight " << k;
  }
  // Batches of every length up to two blocks of lanes and beyond, each starting anywhere: the
  // last block's unused lanes must neither leak into a result nor write past the end.
  for (std::size_t first : {0, 3, 11})
    for (std::size_t count = 0; count <= 19; ++count) {
      // One slot more than the batch needs; its -7 must survive, also for a count of 0. The
      // offsets and counts stay inside the Sharma pairs. No weights array is passed here, so the
      // call without one is covered as well.
      std::vector<double> part(count + 1, -7.0);
      ColourDifferenceBatch(s.data() + first, r.data() + first, count, kDeltaE2000, 0, 0.0, part.data());
      for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(Agrees(part[i], one.d[first + i], 1e-12)) << first << "+" << i;
      EXPECT_EQ(part[count], -7.0);
    }
}

TEST_F(DeltaETest, BatchOfEveryOtherCodeIsTheOnePairForm) {
  std::vector<ColourTriple> s, r;
  for (const auto& [a, b] : RandomPairs()) s.push_back(a), r.push_back(b);
  // The DIN case with angle 0 takes its angle from geometry 2, so that geometry has to be set
  // first.
  SetGeometry(2, -45.0f, 0.0f, 0.0f, 0.0f);
  struct Case {
    int code, variant, geometry;
    double angle;
  };
  // The custom code appears under variant 3, which enables it, and under variant 0, where it falls
  // back to ΔE*ab; the batch has to follow both routes. Code 11 yields 0 for every pair.
  for (Case c : {Case{kDeltaEab, 0, 0, 0.0}, Case{kDeltaECmc, 0, 0, 0.0}, Case{kDeltaE94, 0, 0, 0.0},
                 Case{kDeltaEDin6175, 0, 2, 0.0}, Case{kDeltaEDin6175, 0, 0, 25.0}, Case{kDeltaEAudi2000, 0, 0, 0.0},
                 Case{kDeltaECustom, 3, 0, 0.0}, Case{kDeltaECustom, 0, 0, 0.0}, Case{kDeltaEMaxRatio, 5, 0, 0.0},
                 Case{kDeltaEMaxRatioFloors, 6, 0, 0.0}, Case{kDeltaECustomPlain, 0, 0, 0.0}, Case{11, 0, 0, 0.0}}) {
    // Set before either form runs, as both read it.
    DeltaEVariant = c.variant;
    const OnePair one = OnePairValues(s, r, c.code, c.geometry, c.angle);
    std::vector<double> d(s.size());
    std::vector<ColourTriple> w(s.size());
    ColourDifferenceBatch(s.data(), r.data(), s.size(), c.code, c.geometry, c.angle, d.data(), w.data());
    // To the bit, NaNs included (a lightness below 0 gives DIN 6175-2 no geometric mean).
    EXPECT_EQ(std::memcmp(d.data(), one.d.data(), d.size() * sizeof(double)), 0) << "code " << c.code;
    // Bytes are compared because NaN is not equal to itself; it also tells +0 from -0, which ==
    // does not.
    EXPECT_EQ(std::memcmp(w.data(), one.w.data(), w.size() * sizeof(ColourTriple)), 0) << "code " << c.code;
  }
}

TEST_F(DeltaETest, Cie94OnLittleCmsBuildingBlocks) {
  // Little CMS's cmsCIE94DeltaE weights with 0.048 and 0.014, not the CIE 116-1995
  // graphic-arts 0.045 and 0.015; the reference is formed from its ΔE*ab and chromas.
  for (const auto& [sample, standard] : RandomPairs()) {
    const cmsCIELab s = Cms(sample), r = Cms(standard);
    cmsCIELCh ls, lr;
    cmsLab2LCh(&ls, &s);
    cmsLab2LCh(&lr, &r);
    const double de = cmsDeltaE(&s, &r);
    const double dl = s.L - r.L, dc = ls.C - lr.C;
    // ΔH² is what remains of ΔE² after lightness and chroma. For two colours of nearly the same
    // hue, rounding can leave it slightly below 0, and the square root would then be NaN, hence
    // the test in the next line.
    const double dh2 = de * de - dl * dl - dc * dc;
    const double dh = dh2 > 0 ? std::sqrt(dh2) : 0.0;
    // The weights rest on the geometric mean of both chromas, so neither colour acts as the
    // reference.
    const double cg = std::sqrt(ls.C * lr.C);
    const double sc = 1.0 + 0.045 * cg, sh = 1.0 + 0.015 * cg;
    ColourTriple w;
    const double got = ColourDifference(sample, standard, w, kDeltaE94, 0);
    EXPECT_NEAR(got, std::sqrt(dl * dl + (dc / sc) * (dc / sc) + (dh / sh) * (dh / sh)), 1e-9 * (1.0 + got));
    EXPECT_EQ(w[0], 1.0);
    EXPECT_NEAR(w[1], sc, 1e-12);
    EXPECT_NEAR(w[2], sh, 1e-12);
  }
}

TEST_F(DeltaETest, IdenticalColoursGiveZeroForEveryCode) {
  const ColourTriple c = {55.0, 20.0, -30.0};
  for (int variant : {0, 3, 5, 6}) {
    DeltaEVariant = variant;
    for (int code = 0; code <= 12; ++code) {
      ColourTriple w;
      // The comparison with 0 is exact, so a formula that divides 0 by 0 on the way fails too,
      // since NaN never equals 0.
      EXPECT_EQ(ColourDifferenceCore(c, c, w, code, 0, 45.0), 0.0) << "code " << code << " variant " << variant;
    }
  }
  // Code 6 leaves its weights unscaled for a zero result.
  DeltaEVariant = 3;
  // For other results, code 6 multiplies its weights by the plain difference over the compressed
  // one. With two equal colours that would be 0 / 0, so the weights must come out as code 9 gives
  // them.
  ColourTriple w6, w9;
  ColourDifference(c, c, w6, kDeltaECustom, 0);
  DeltaEVariant = 0;
  ColourDifference(c, c, w9, kDeltaECustomPlain, 0);
  EXPECT_EQ(w6, w9);
}

TEST_F(DeltaETest, CmcWeightingTerms) {
  ColourTriple w;
  const ColourTriple sample = {50.0, 1.0, 1.0};
  // A neutral standard has hue 0: T = 0.36 + |0.4·cos 35°|, F = 0 so SH = SC.
  ColourDifference(sample, {50.0, 0.0, 0.0}, w, kDeltaECmc, 0);
  EXPECT_NEAR(w[1], 0.638, 1e-12);
  EXPECT_NEAR(w[2], 0.638, 1e-12);
  ColourDifference(sample, {15.999, 0.0, 30.0}, w, kDeltaECmc, 0);
  // Below L* = 16 the lightness weight is a constant. The limit itself already belongs to the
  // curve, which gives 0.6556 / 1.2824 = 0.51123 there, a step of only 0.0002, so both sides are
  // checked tightly.
  EXPECT_EQ(w[0], 0.511);
  ColourDifference(sample, {16.0, 0.0, 30.0}, w, kDeltaECmc, 0);
  EXPECT_NEAR(w[0], 0.040975 * 16.0 / (1.0 + 0.01765 * 16.0), 1e-15);
  EXPECT_NEAR(w[0], 0.51123, 1e-5);
  // T: 0.56 + |0.2·cos(h + 168°)| strictly inside 164°..345°, else 0.36 + |0.4·cos(h + 35°)|.
  for (double h : {163.99, 164.01, 344.99, 345.01, 100.0}) {
    // The shortened pi moves these hues by less than 1e-5 degrees, far less than the 0.01 by which
    // they miss the limits of 164 and 345.
    const double hr = h * 3.1415926 / 180.0;
    const ColourTriple std_ = {50.0, 40.0 * std::cos(hr), 40.0 * std::sin(hr)};
    ColourDifference(sample, std_, w, kDeltaECmc, 0);
    const double c2 = 40.0;
    const double sc = 0.0638 * c2 / (1.0 + 0.0131 * c2) + 0.638;
    // At chroma 40, F is about 0.9996, so the hue weight is nearly SC times T and a wrong choice
    // of branch for T shows clearly.
    const double f = std::sqrt(std::pow(c2, 4) / (std::pow(c2, 4) + 1900.0));
    const bool inside = h > 164.0 && h < 345.0;
    const double t = inside ? 0.56 + std::fabs(0.2 * std::cos((h + 168.0) * 3.1415926 / 180.0))
                            : 0.36 + std::fabs(0.4 * std::cos((h + 35.0) * 3.1415926 / 180.0));
    EXPECT_NEAR(w[2], sc * (f * t + 1.0 - f), 1e-6) << h;  // the branches differ by 5e-3
  }
}

TEST_F(DeltaETest, Cie94WithANeutralColourHasUnitWeights) {
  ColourTriple w;
  const double d = ColourDifference({50.0, 0.0, 0.0}, {52.0, 30.0, 40.0}, w, kDeltaE94, 0);
  // The geometric mean of chromas 0 and 50 is 0, which leaves the weights at 1. An arithmetic mean
  // would give 25 and a chroma weight of 2.125.
  EXPECT_EQ(w, (ColourTriple{1.0, 1.0, 1.0}));
  EXPECT_NEAR(d, std::sqrt(4.0 + 2500.0), 1e-9);
}

TEST_F(DeltaETest, Din6175AspecularAngle) {
  const ColourTriple sample = {60.0, 2.0, 3.0}, standard = {59.0, 2.5, 2.0};
  ColourTriple w45, wm45, wgeo;
  const double d45 = ColourDifferenceCore(sample, standard, w45, kDeltaEDin6175, 0, 45.0);
  const double dm45 = ColourDifferenceCore(sample, standard, wm45, kDeltaEDin6175, 0, -45.0);
  // Only the size of the angle counts, not its sign.
  EXPECT_EQ(d45, dm45);
  EXPECT_EQ(w45, wm45);
  // Angle 0: the geometry's own elevations (illumination -45°, detection 0°: 45°).
  SetGeometry(2, -45.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(ColourDifferenceCore(sample, standard, wgeo, kDeltaEDin6175, 2, 0.0), d45);
  const double lg = std::sqrt(60.0 * 59.0);
  // Worked through: the mean lightness is √3540 = 59.498, its root 7.7135, so 1.1570 + 0.7 =
  // 1.8570. At 25 degrees the second term becomes 1.26 and the weight 2.4170, as in the table
  // below.
  EXPECT_NEAR(w45[0], 0.15 * std::sqrt(lg) + 31.5 / 45.0, 1e-12);
  // A near-neutral standard is judged on a*, b*; a saturated one on C*, H*.
  ColourDifferenceCore(sample, standard, wgeo, kDeltaEDin6175, 0, 45.0);
  EXPECT_NEAR(wgeo[1], 0.7, 0.01);
  ColourTriple wsat;
  ColourDifferenceCore({60.0, 50.0, 3.0}, {59.0, 52.0, 2.0}, wsat, kDeltaEDin6175, 0, 45.0);
  EXPECT_GT(wsat[1], 1.0);
  // Worked by hand from the blend: a saturated standard at 25 degrees is judged almost wholly
  // on C*, H* (t = 0.00000005), a near-neutral one at 45 degrees on a*, b* with both chroma
  // and hue weights at their floor.
  struct Worked {
    ColourTriple sample, standard;
    double angle, result, sl, sc, sh;
  };
  for (const Worked& c :
       {Worked{{60, 50, 3}, {59, 52, 2}, 25.0, 1.4261162111, 2.4170232194, 2.4100089201, 0.9976402223},
        Worked{{60, 2, 3}, {59, 2.5, 2}, 45.0, 1.6855262075, 1.8570232194, 0.7, 0.7}}) {
    ColourTriple w;
    EXPECT_NEAR(ColourDifferenceCore(c.sample, c.standard, w, kDeltaEDin6175, 0, c.angle), c.result, 1e-9);
    EXPECT_NEAR(w[0], c.sl, 1e-9);
    EXPECT_NEAR(w[1], c.sc, 1e-9);
    EXPECT_NEAR(w[2], c.sh, 1e-9);
  }
  // A geometry at the specular direction has no DIN tolerance: ΔE*ab.
  SetGeometry(3, -45.0f, 0.0f, 45.0f, 0.0f);
  ColourTriple w0;
  // Here the aspecular angle is 0 and the term 31.5 / angle has no finite value, so the plain
  // difference with unit weights is returned instead.
  EXPECT_EQ(ColourDifferenceCore(sample, standard, w0, kDeltaEDin6175, 3, 0.0), DeltaEab(sample, standard));
  EXPECT_EQ(w0, (ColourTriple{1, 1, 1}));
}

TEST_F(DeltaETest, CodesWithoutADifferenceAndVariantGates) {
  const ColourTriple s = {50.0, 10.0, 10.0}, r = {52.0, 12.0, 7.0};
  for (int code : {5, 10, 11}) {
    // The weights begin at 7 to prove that these codes write them and do not merely return 0.
    ColourTriple w = {7, 7, 7};
    EXPECT_EQ(ColourDifference(s, r, w, code, 0), 0.0);
    EXPECT_EQ(w, (ColourTriple{1, 1, 1}));
  }
  struct Gate {
    int code, enabling;
  };
  // Each of these codes works under a single variant and otherwise yields ΔE*ab with unit weights.
  // Variant 12 enables none of the four.
  for (Gate g : {Gate{6, 3}, Gate{7, 5}, Gate{8, 6}, Gate{9, 0}}) {
    for (int variant : {0, 3, 5, 6, 12}) {
      DeltaEVariant = variant;
      ColourTriple w;
      const double d = ColourDifference(s, r, w, g.code, 0);
      if (variant == g.enabling) {
        EXPECT_NE(d, DeltaEab(s, r)) << g.code;
        EXPECT_NE(w, (ColourTriple{1, 1, 1}));
      } else {
        EXPECT_EQ(d, DeltaEab(s, r)) << g.code << " under variant " << variant;
        EXPECT_EQ(w, (ColourTriple{1, 1, 1}));
      }
    }
  }
  // Codes outside the table fall back to ΔE*ab, so 12 gives a real difference while its neighbour
  // 11 gives 0.
  for (int code : {-1, 12, 99}) {
    ColourTriple w;
    EXPECT_EQ(ColourDifference(s, r, w, code, 0), DeltaEab(s, r));
  }
  // The padding is part of the name: one blank before and two after.
  EXPECT_STREQ(DeltaEFormulaName(1), " DE*cmc  ");
  EXPECT_STREQ(DeltaEFormulaName(7), "");
}

TEST_F(DeltaETest, MaximumRatioWeightsNeverFallBelowTheFloor) {
  // A very dark grey standard drives the lightness term B below 0 (L2 = 5, C2 = 1 gives
  // B ≈ -0.047): both variants keep their weights at 0.3, so no trial passes by default.
  const ColourTriple standard = {5.0, 1.0, 0.0}, sample = {8.0, 1.5, 0.5};
  for (auto [code, variant] : {std::pair{7, 5}, std::pair{8, 6}}) {
    DeltaEVariant = variant;
    ColourTriple w;
    const double d = ColourDifference(sample, standard, w, code, 0);
    for (double v : w) EXPECT_GE(v, 0.3);
    // The result is the largest of the three ratios of difference to weight; here lightness
    // decides, with ΔL* = 3 over its weight.
    EXPECT_NEAR(d, 3.0 / w[0], 1e-12);
    EXPECT_GT(d, 1.0);
  }
  // A neutral standard uses h = 360°: fH = 0.6, fC = 0.818.
  DeltaEVariant = 6;
  ColourTriple w;
  const ColourTriple grey = {62.5, 0.0, 0.0};
  ColourDifference({63.0, 0.5, 0.5}, grey, w, 8, 0);
  const double b = 0.65;
  EXPECT_NEAR(w[0], b * 0.87, 1e-12);
  EXPECT_EQ(w[1], 0.3);  // 0.65 · 0.522 · 0.818 = 0.278, raised to the floor
  // 0.65 · 0.304 / 0.6 = 0.329, just above the floor, so this weight shows the formula while the
  // chroma weight above shows the floor.
  EXPECT_NEAR(w[2], b * 0.304 / 0.6, 1e-12);
}

// Figures of the custom formulas worked by hand from their definitions, one pair per branch
// that matters: a difference above the compression knee (0.7542), one just above it and one
// below it, and standards in the 20..80, 80..120, 120..180 and 230..360 degree hue ranges.
TEST_F(DeltaETest, CustomFormulasGiveTheirWorkedFigures) {
  struct Case {
    ColourTriple sample, standard;
    // The plain result belongs to code 9 under variant 0, the compressed one to code 6 under
    // variant 3; the three weights are those of the plain form. Compression lowers 4.10 to 3.02
    // but raises 0.187 to 0.399.
    double plain, compressed, sl, sc, sh;
  };
  const Case cases[] = {
      {{50, 10, 10}, {52, 12, 7}, 4.1001224105, 3.0158698695, 1.9392861021, 2.4515648593, 0.9067056142},
      {{40, -20, -35}, {40.5, -19, -36}, 1.0345305935, 1.0146661347, 2.0710466884, 3.5765466997, 1.3580920571},
      {{70, 5, 60}, {69.8, 5.2, 60.3}, 0.1867477950, 0.3992126272, 2.8323674702, 4.6908785874, 1.0923505759},
  };
  for (const Case& c : cases) {
    ColourTriple w;
    DeltaEVariant = 0;
    EXPECT_NEAR(ColourDifference(c.sample, c.standard, w, kDeltaECustomPlain, 0), c.plain, 1e-9);
    EXPECT_NEAR(w[0], c.sl, 1e-9);
    EXPECT_NEAR(w[1], c.sc, 1e-9);
    EXPECT_NEAR(w[2], c.sh, 1e-9);
    DeltaEVariant = 3;
    const double d = ColourDifference(c.sample, c.standard, w, kDeltaECustom, 0);
    EXPECT_NEAR(d, c.compressed, 1e-9);
    // The weights are rescaled so that dividing by them still gives the reported result: in the
    // first case 1.9393 · 4.1001 / 3.0159 = 2.6365.
    EXPECT_NEAR(w[0], c.sl * c.plain / d, 1e-9);
  }
  struct Ratio {
    ColourTriple sample, standard;
    double result, wl, wc, wh;
  };
  // In all four rows the hue ratio is the largest. In the first, ΔH = 3.597 over the floor weight
  // 0.3 gives 11.99.
  const Ratio ratios[] = {
      {{50, 10, 10}, {52, 12, 7}, 11.989650207, 0.6298292886, 0.3980935640, 0.3},
      {{70, 5, 60}, {69.8, 5.2, 60.3}, 0.2648874151, 1.0206136266, 1.6210843225, 0.6566566380},
      {{45, -30, 5}, {46, -31, 6}, 1.8501637230, 0.7636632353, 0.7056607088, 0.4360712197},
      {{40, -20, -35}, {40.5, -19, -36}, 1.6208866001, 0.8119722251, 0.6214366226, 0.8377744334},
  };
  DeltaEVariant = 6;
  for (const Ratio& c : ratios) {
    ColourTriple w;
    EXPECT_NEAR(ColourDifference(c.sample, c.standard, w, kDeltaEMaxRatioFloors, 0), c.result, 1e-8);
    EXPECT_NEAR(w[0], c.wl, 1e-9);
    EXPECT_NEAR(w[1], c.wc, 1e-9);
    EXPECT_NEAR(w[2], c.wh, 1e-9);
  }
}

TEST_F(DeltaETest, JobDifferenceFollowsTheCoatType) {
  const ColourTriple s = {50.0, 30.0, 10.0}, r = {51.0, 28.0, 12.0};
  // 200 and 202 stand on either side of 201 to show that single coat types are matched, not a
  // range.
  for (auto [coat, code] : {std::pair{3, kDeltaE94}, std::pair{201, kDeltaE94}, std::pair{205, kDeltaE94},
                            std::pair{200, kDeltaEab}, std::pair{202, kDeltaEab}, std::pair{1, kDeltaEab}}) {
    WorkTable[CurrentWork].CoatType = coat;
    ColourTriple w, wexp;
    EXPECT_EQ(JobColourDifference(s, r, w, 0), ColourDifference(s, r, wexp, code, 0)) << coat;
  }
}

}  // namespace
}  // namespace core
