/*
 * Checks the start amounts and the progress rows of a joint formula by calling the two functions
 * directly, without running the worker. The fixture zeroes the global contents-ratio table, and
 * since a zero ratio scales nothing, each case sets only the ratio it needs. The first test sends
 * a table of formulas through the rule, and the second reads the rows back from the shared
 * progress block.
 */
#include "engine/threads/two_coat_joint_formulation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/threads/tests/two_coat_fixture.h"

namespace engine::threads_testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;

class JointRulesTest : public TwoCoatTest {
 protected:
  void SetUp() override {
    TwoCoatTest::SetUp();
    // Saved after the base set-up and put back before the base tear-down, so the base class sees
    // its own table both times.
    std::memcpy(saved_ratios_, core::ContentsRatioTable, sizeof saved_ratios_);
    std::memset(core::ContentsRatioTable, 0, sizeof core::ContentsRatioTable);
  }
  void TearDown() override {
    std::memcpy(core::ContentsRatioTable, saved_ratios_, sizeof saved_ratios_);
    TwoCoatTest::TearDown();
  }

 private:
  // Both copies take their length from this array, so its shape has to match the table's.
  double saved_ratios_[4][100];
};

TEST_F(JointRulesTest, StartAmountsShareTheTotalAndTakeTheContentsRatio) {
  struct Case {
    const char* name;
    std::vector<double> absorption;
    int metallics, pearls;
    double ratio_of_first;  // contents ratio of absorption colorant 1
    std::vector<double> absorption_after;
    double effect_each;
  } cases[] = {
      {"effect share capped at 0.9 x total", {50.0, 45.0}, 1, 1, 0.0, {50.0, 45.0}, 5.0},
      {"effect share below the cap", {30.0, 20.0}, 2, 0, 0.0, {30.0, 20.0}, 25.0},
      {"no effect colorants: brought to the total", {20.0, 30.0}, 0, 0, 0.0, {40.0, 60.0}, 0.0},
      {"a zero sum is left unscaled", {0.0, 0.0}, 0, 0, 0.0, {0.0, 0.0}, 0.0},
      {"a contents ratio of 50 halves, 0 keeps", {20.0, 30.0}, 0, 0, 50.0, {20.0, 60.0}, 0.0},
  };
  // First case: 95 counts as 90, leaving (100 - 90) / 2 = 5 for each effect colorant. Last case:
  // 20 and 30 double to 40 and 60, then the ratio of 50 halves the first to 20.
  for (const Case& c : cases) {
    core::ContentsRatioTable[kAbs][1] = c.ratio_of_first;
    WorkingFormula f;
    // Ids start at 1 so that the first colorant reads the ratio slot set above.
    for (std::size_t k = 0; k < c.absorption.size(); ++k) f.ids[kAbs][k] = 1 + static_cast<int>(k);
    std::copy(c.absorption.begin(), c.absorption.end(), f.amounts[kAbs]);
    f.counts[kAbs] = static_cast<int>(c.absorption.size());
    // No case expects 7, so an effect amount the rule failed to overwrite would show.
    for (int k = 0; k < c.metallics; ++k) f.ids[kMet][k] = k, f.amounts[kMet][k] = 7.0;
    for (int k = 0; k < c.pearls; ++k) f.ids[kPearl][k] = k, f.amounts[kPearl][k] = 7.0;
    f.counts[kMet] = c.metallics, f.counts[kPearl] = c.pearls;
    f.ids[kFlop][0] = 1, f.amounts[kFlop][0] = 1.5, f.counts[kFlop] = 1;
    JointStartRule(f, 100.0);
    for (std::size_t k = 0; k < c.absorption.size(); ++k)
      EXPECT_NEAR(f.amounts[kAbs][k], c.absorption_after[k], 1e-12) << c.name;
    for (int k = 0; k < c.metallics; ++k) EXPECT_NEAR(f.amounts[kMet][k], c.effect_each, 1e-12) << c.name;
    for (int k = 0; k < c.pearls; ++k) EXPECT_NEAR(f.amounts[kPearl][k], c.effect_each, 1e-12) << c.name;
    EXPECT_EQ(f.amounts[kFlop][0], 1.5) << c.name << ": flop control keeps its start";
  }
}

TEST_F(JointRulesTest, EachKindsRowShowsItsPositionWithinTheKind) {
  const int counts[4] = {2, 1, 0, 1};
  const long long index[4] = {2, 1, 0, 0};
  // A wrong write for the empty pearl kind would store 0 + 1 = 1, which 77 tells apart.
  core::CalcProgressBlock.stageCount[core::PearlLower].done = 77;
  ShowJointDone(counts, index);
  const auto& s = core::CalcProgressBlock.stageCount;
  EXPECT_EQ(s[core::AbsorptionLower].done.load(), 3);
  EXPECT_EQ(s[core::MetallicLower].done.load(), 2);
  EXPECT_EQ(s[core::PearlLower].done.load(), 77) << "a kind without colorants leaves its row";
  EXPECT_EQ(s[core::FlopLower].done.load(), 1);
}

}  // namespace
}  // namespace engine::threads_testing
