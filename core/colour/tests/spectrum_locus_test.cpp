#include "core/colour/spectrum_locus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/colour/tests/colord_reference.h"

namespace core {
namespace {

TEST(SpragueInterpolationTest, PassesThroughTheNodesAndHoldsPolynomialsAwayFromTheEnds) {
  struct Case {
    const char* what;
    int degree;
    bool exact_at_the_ends;  // the extrapolated points beyond the ends hold lines only
  } const cases[] = {{"a constant", 0, true}, {"a line", 1, true}, {"a quadratic", 2, false}, {"a quartic", 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto f = [&](double t) { return std::pow(0.3 * t - 2.0, c.degree) + 0.5; };
    std::vector<double> nodes;
    for (int k = 0; k < 12; ++k) nodes.push_back(f(k));
    const std::vector<double> fine = SpragueInterpolate(nodes, 5);
    ASSERT_EQ(fine.size(), 56u);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(fine[5 * k], nodes[k]) << "node " << k;
    for (int j = 0; j < 56; ++j) {
      const bool end = j < 10 || j > 45;
      if (end && !c.exact_at_the_ends) continue;
      EXPECT_NEAR(fine[j], f(j / 5.0), 1e-9) << "point " << j;
    }
  }
}

// A smooth curve as narrow as a colour-matching function's lobe, sampled every 5 nm: the
// points at 1 nm lie within the fifth-order error of the curve, where straight lines between
// the nodes miss by about 1.3 %.
TEST(SpragueInterpolationTest, FollowsASmoothCurveBetweenItsNodes) {
  const auto lobe = [](double nm) { return std::exp(-0.5 * std::pow((nm - 550.0) / 15.0, 2)); };
  std::vector<double> nodes;
  for (int k = 0; k < 81; ++k) nodes.push_back(lobe(380 + 5 * k));
  const std::vector<double> fine = SpragueInterpolate(nodes, 5);
  ASSERT_EQ(fine.size(), 401u);
  double worst = 0;
  for (int j = 0; j < 401; ++j) worst = std::max(worst, std::fabs(fine[j] - lobe(380 + j)));
  EXPECT_LT(worst, 2e-4);
  EXPECT_GT(worst, 0.0) << "a Gaussian is no polynomial";
}

TEST(SpragueInterpolationTest, ShortOrEmptyTablesAreJoinedByLines) {
  EXPECT_TRUE(SpragueInterpolate({}, 5).empty());
  const std::vector<double> one = {2.0};
  EXPECT_EQ(SpragueInterpolate(one, 5), one);
  const std::vector<double> three = {0.0, 1.0, 3.0};
  EXPECT_EQ(SpragueInterpolate(three, 2), (std::vector<double>{0.0, 0.5, 1.0, 2.0, 3.0}));
  EXPECT_EQ(SpragueInterpolate(three, 0), three) << "no step is less than one point";
}

// The locus's 5 nm points are the chromaticities of the CIE's functions themselves (colord's
// copy, read independently), so the program's copy of the functions and the point order hold
// there; between them the interpolation of the tests above fills in.
TEST(SpectrumLocusTest, ItsFiveNanometrePointsAreThoseOfTheCieFunctions) {
  const char* files[2] = {"/cmf/CIE1931-2deg-XYZ.cmf", "/cmf/CIE1964-10deg-XYZ.cmf"};
  for (int observer = 0; observer < 2; ++observer) {
    SCOPED_TRACE(observer);
    const auto cie = testing::ReadCgatsSets(std::string(testing::kColordRef) + files[observer]);
    ASSERT_EQ(cie.size(), 3u) << "colord-data is needed as the reference";
    const SpectrumLocusLine& locus = SpectrumLocus(observer);
    for (int nm = 380; nm <= 700; nm += 5) {
      const std::size_t k = static_cast<std::size_t>(nm - 360) / 5;
      const double x = cie[0][k], y = cie[1][k], z = cie[2][k];
      EXPECT_DOUBLE_EQ(locus[nm - 380].x, std::round(x / (x + y + z) * 1e5) / 1e5) << nm << " nm";
      EXPECT_DOUBLE_EQ(locus[nm - 380].y, std::round(y / (x + y + z) * 1e5) / 1e5) << nm << " nm";
    }
  }
  // The published ends, and the 10° locus where asked for no other observer.
  EXPECT_DOUBLE_EQ(SpectrumLocus(0)[0].x, 0.17411);
  EXPECT_DOUBLE_EQ(SpectrumLocus(0)[0].y, 0.00496);
  EXPECT_DOUBLE_EQ(SpectrumLocus(0)[320].x, 0.73469);
  EXPECT_DOUBLE_EQ(SpectrumLocus(0)[320].y, 0.26531);
  EXPECT_DOUBLE_EQ(SpectrumLocus(1)[0].x, 0.18133);
  EXPECT_DOUBLE_EQ(SpectrumLocus(1)[0].y, 0.01969);
  EXPECT_EQ(&SpectrumLocus(7), &SpectrumLocus(0));
}

}  // namespace
}  // namespace core
