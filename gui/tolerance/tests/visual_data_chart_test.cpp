// The Option page's visual-data chart: a formula's differences of the pairs on record, its
// scale factor and misfit.

#include "gui/tolerance/visual_data_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/colour/delta_e.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "platform/fs/fs.h"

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

// The pairs go as one batch: each difference must still be the asked formula's, at the
// chart's aspecular angle, of its own pair.
TEST_F(VisualDataChartTest, EveryPairTakesTheAskedFormula) {
  // More than one block of the batch's lanes; a neutral standard and a hue turned half round.
  std::vector<VisualPair> pairs;
  for (int j = 0; j < 11; ++j)
    pairs.push_back({0.5 + 0.1 * j, 30.0 + 5 * j, 20.0 - 4 * j, 3.0 * j - 15, 0.5, -0.3, 0.8});
  pairs.push_back({1.0, 50, 0, 0, 1.0, 0.5, 0.5});
  pairs.push_back({1.0, 50, 10, 5, 0.0, -20.0, -10.0});
  for (const int formula : {core::kDeltaE2000, core::kDeltaEDin6175, core::kDeltaECmc}) {
    std::vector<double> e(pairs.size(), -1.0);
    JudgeVisualPairs(pairs, formula, 25, e);
    for (std::size_t j = 0; j < pairs.size(); ++j) {
      const VisualPair& p = pairs[j];
      core::ColourTriple w;
      const double want =
          core::ColourDifferenceCore({p.l + p.dl, p.a + p.da, p.b + p.db}, {p.l, p.a, p.b}, w, formula, 0, 25);
      EXPECT_NEAR(e[j], want, 1e-12 * want) << "formula " << formula << " pair " << j;
    }
  }
}

class VisualPairFileTest : public gui::testing::DriveRootTest {
 protected:
  void TearDown() override {
    ReloadVisualDifferencePairs();  // the next test's root has no file: the example again
    DriveRootTest::TearDown();
  }
};

TEST_F(VisualPairFileTest, TheChartJudgesTheLaboratorysPairsAndTheExampleWithoutAFile) {
  ASSERT_TRUE(platform::fs::CreateFolder(core::kVisualPairFolder));
  // Differences twice the visual ones, and a line that is no pair.
  ASSERT_TRUE(platform::fs::WriteFileAtomically(core::kColourPairFile,
                                                "V,L*,a*,b*,dL*,da*,db*\n"
                                                "0.5,50,0,0,1,0,0\n"
                                                "1.5,40,10,-5,0,3,0\n"
                                                "V,L*\n"
                                                "2.0,70,5,5,0,0,-4\n"));
  const std::vector<std::string> problems = ReloadVisualDifferencePairs();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("ColourPairs.csv line 4: not a pair"), std::string::npos) << problems[0];
  const auto pairs = VisualDifferencePairs();
  ASSERT_EQ(pairs.size(), 3u);
  std::vector<double> e(pairs.size());
  const VisualFit fit = JudgeVisualPairs(pairs, core::kDeltaEab, 45, e);
  EXPECT_NEAR(fit.k, 2.0, 1e-12);
  EXPECT_NEAR(fit.misfit, 0.0, 1e-12);

  ASSERT_TRUE(platform::fs::DeleteFile(core::kColourPairFile));
  EXPECT_TRUE(ReloadVisualDifferencePairs().empty());
  ASSERT_EQ(VisualDifferencePairs().size(), core::ExampleColourPairs().size());
  EXPECT_EQ(VisualDifferencePairs()[0].v, 1.10);
}

}  // namespace
}  // namespace gui::tolerance
