// The Option page's sparkle chart: its full scale, the equation's verdicts and the judge
// modes' titles.

#include "gui/tolerance/sparkle_judge_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/colour/texture_difference.h"
#include "core/data/settings_block.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::tolerance {
namespace {

// Checks how texture pairs are scaled and judged, without drawing the chart. The full scale and
// the verdict are worked out from the records given, while JudgeTexturePairs takes the pairs now
// loaded, matches them by number across both angles and counts the combined verdicts. Those pairs
// are shared by the whole program and change only with ReloadTextureVisualPairs, so the file test
// reloads after writing and after deleting its file. This fixture sets core::DeltaEVariant to 3
// and restores it afterwards.
class SparkleJudgeChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    variant_ = core::DeltaEVariant;
    core::DeltaEVariant = 3;
  }
  void TearDown() override { core::DeltaEVariant = variant_; }
  int variant_ = 0;
};

TEST_F(SparkleJudgeChartTest, TheFullScaleIsTheStepAboveTheLargestDifference) {
  EXPECT_EQ(SparkleFullScale(TextureVisualPairs(0), TextureVisualPairs(1)), 25.0);  // ΔSi 23.88 of pair 46
  // Si goes from 1 to 1.6, the largest of the three differences at 0.6, and the next step is 1.
  // The 45-degree set may be empty.
  const std::vector<TexturePairRecord> small = {{1, 0, 1, 1, 1, 0, 1.6f, 1.2f, 1.1f, 3}};
  EXPECT_EQ(SparkleFullScale(small, {}), 1.0);
  const std::vector<TexturePairRecord> exact = {{1, 0, 1, 1, 1, 0, 6, 1, 1, 3}};  // 5 is a step: the next
  EXPECT_EQ(SparkleFullScale(exact, {}), 10.0);
  // A difference of 149 lies past the last step, so the scale stays at 100 and does not grow with
  // it.
  const std::vector<TexturePairRecord> huge = {{1, 0, 1, 1, 1, 0, 150, 1, 1, 3}};
  EXPECT_EQ(SparkleFullScale(huge, {}), 100.0);
}

TEST_F(SparkleJudgeChartTest, TheEquationPassesAtADifferenceOfOneAndFailsTheFirstPair) {
  const TexturePairRecord& first = TextureVisualPairs(0)[0];
  EXPECT_NEAR(core::TextureDifference({first.si1, first.sa1, first.g1}, {first.si2, first.sa2, first.g2}, 0), 1.85,
              0.01);
  EXPECT_FALSE(EquationPasses(first, 0));
  // Pairs on record at both angles are counted once by their two verdicts.
  const SparkleVerdicts v = JudgeTexturePairs();
  EXPECT_EQ(v.flag[0][1], 0);
  // Verdicts are indexed by pair number and the records from 0, so record 2 is pair 3 here.
  EXPECT_EQ(v.flag[0][3], EquationPasses(TextureVisualPairs(0)[2], 0) ? 1 : 0);
  EXPECT_EQ(v.flag[1][3], -1) << "pair 3 is not on record at 45 degrees";
  // A pair needs a verdict at both angles to be counted. Pair 46 is on record at 45 degrees but
  // lies past the forty listed pairs.
  EXPECT_EQ(v.ff + v.fp + v.pf + v.pp, 2);
}

TEST_F(SparkleJudgeChartTest, EveryJudgeModeHasItsTitle) {
  const std::vector<std::string> titles = {SparkleJudgeTitle(0), SparkleJudgeTitle(1), SparkleJudgeTitle(2),
                                           SparkleJudgeTitle(3), SparkleJudgeTitle(4)};
  EXPECT_EQ(titles.front(), "Sa, Si Pass Fail Result");
  EXPECT_EQ(titles.back(), "Automatic Judge by Equation");
  EXPECT_STREQ(SparkleJudgeTitle(5), "");
}

class TexturePairFileTest : public gui::testing::DriveRootTest {
 protected:
  void TearDown() override {
    // Runs before the base class takes down its drive root. With the test's file deleted, it
    // leaves the example pairs loaded for later tests.
    ReloadTextureVisualPairs();
    DriveRootTest::TearDown();
  }
};

TEST_F(TexturePairFileTest, AFullSetOfSixtyPairsIsJudgedAndListedUpToItsFortiethPair) {
  // Pairs 1..60 at both angles: odd pairs equal (the equation passes), even ones far apart.
  std::string text = "angle,pair,Sg1,Si1,Sa1,G1,Sg2,Si2,Sa2,G2,rating\n";
  for (int angle : {15, 45})
    for (int pair = 1; pair <= 60; ++pair)
      text += platform::text::Format("%d,%d,4,10,20,5,4,%d,20,5,3\n", angle, pair, pair % 2 ? 10 : 40);
  ASSERT_TRUE(platform::fs::CreateFolder(core::kVisualPairFolder));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(core::kTexturePairFile, text));
  EXPECT_TRUE(ReloadTextureVisualPairs().empty());
  ASSERT_EQ(TextureVisualPairs(0).size(), 60u);
  ASSERT_EQ(TextureVisualPairs(1).size(), 60u);
  EXPECT_EQ(SparkleFullScale(TextureVisualPairs(0), TextureVisualPairs(1)), 50.0);  // ΔSi 30
  const SparkleVerdicts v = JudgeTexturePairs();
  EXPECT_EQ(v.flag[0][1], 1);
  EXPECT_EQ(v.flag[1][40], 0);
  // Pairs 1 to 40 hold 20 odd and 20 even numbers; counting all sixty would give 30 each.
  EXPECT_EQ(v.pp, 20);
  EXPECT_EQ(v.ff, 20);
  EXPECT_EQ(v.fp + v.pf, 0);

  ASSERT_TRUE(platform::fs::DeleteFile(core::kTexturePairFile));
  // A missing file is no problem to report: the example pairs take its place, and their third
  // record at 45 degrees is pair 46.
  EXPECT_TRUE(ReloadTextureVisualPairs().empty());
  EXPECT_EQ(TextureVisualPairs(1)[2].pair, 46);
}

}  // namespace
}  // namespace gui::tolerance
