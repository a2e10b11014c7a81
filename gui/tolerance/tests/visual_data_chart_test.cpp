// The Option page's visual-data chart: a formula's differences of the pairs on record, its
// scale factor and misfit.

#include "gui/tolerance/visual_data_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/colour/delta_e.h"
#include "gui/graphs/tests/graph_test_support.h"

namespace gui::tolerance {
namespace {

class VisualDataChartTest : public gui::testing::FiveAngleTest {};

TEST_F(VisualDataChartTest, CieLabDifferencesOfThePairsGiveTheFactorAndTheMisfit) {
  const auto pairs = VisualDifferencePairs();
  std::vector<double> e(pairs.size(), -1.0);
  const VisualFit fit = JudgeVisualPairs(pairs, core::kDeltaEab, 45, e);
  EXPECT_NEAR(e[0], 2.2934, 1e-4);
  double sum_e = 0, sum_v = 0;
  for (std::size_t j = 0; j < pairs.size(); ++j) sum_e += e[j], sum_v += pairs[j].v;
  EXPECT_NEAR(fit.k, sum_e / sum_v, 1e-12);
  EXPECT_GT(fit.misfit, 0);
}

TEST_F(VisualDataChartTest, AFormulaThatFollowsTheEyeUpToAFactorHasNoMisfit) {
  // Lightness differences twice the visual ones: CIE 1976 reads 2 V exactly.
  const std::vector<VisualPair> pairs = {
      {0.5, 50, 0, 0, 1.0, 0, 0}, {1.5, 40, 10, -5, 0, 3.0, 0}, {2.0, 70, 5, 5, 0, 0, -4.0}};
  std::vector<double> e(pairs.size());
  const VisualFit fit = JudgeVisualPairs(pairs, core::kDeltaEab, 45, e);
  EXPECT_NEAR(fit.k, 2.0, 1e-12);
  EXPECT_NEAR(fit.misfit, 0.0, 1e-12);

  // A code with no formula keeps the last differences.
  e = {7, 8, 9};
  const VisualFit kept = JudgeVisualPairs(pairs, 9, 45, e);
  EXPECT_EQ(e, (std::vector<double>{7, 8, 9}));
  EXPECT_NEAR(kept.k, 24.0 / 4.0, 1e-12);
}

}  // namespace
}  // namespace gui::tolerance
