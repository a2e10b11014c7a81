// The trial formulas of the three-coat and candy searches: the layer rules that bind every
// trial, the fix modes and the flop-control colorants that carry no amount.

#include <gtest/gtest.h>

#include "engine/optimise/candy_search.h"
#include "engine/optimise/layered_search_support.h"
#include "engine/optimise/three_coat_search.h"

namespace engine {
namespace {

constexpr int kMet0 = core::kMetallicSlot0, kPearl0 = core::kPearlSlot0, kFlop0 = core::kFlopSlot0;

template <typename Frame>
void Unbounded(Frame& f) {
  for (int s = 0; s < core::kGroupedSlots; ++s) f.maximum[s] = 100, f.contents_factor[s] = 1;
}

class ThreeCoatTrialTest : public ::testing::Test {
 protected:
  void SetUp() override { Unbounded(frame); }
  void Start(int s, double amount) { frame.start[s] = current[s] = trial[s] = amount; }
  void Build(int moved, double step) { BuildThreeCoatTrial(frame, current, moved, step, trial); }
  double TopSum() const {
    double sum = 0;
    for (int s = 4; s < 4 + frame.n_top_abs; ++s) sum += trial[s];
    for (int s = kMet0; s < kMet0 + frame.n_met; ++s) sum += trial[s];
    for (int s = kPearl0; s < kPearl0 + frame.n_pearl; ++s) sum += trial[s];
    for (int s = kFlop0 + 1; s < kFlop0 + 1 + frame.n_top_flop; ++s) sum += trial[s];
    return sum;
  }
  ThreeCoatFrame frame;
  double current[core::kGroupedSlots] = {};
  double trial[core::kGroupedSlots] = {};
};

TEST_F(ThreeCoatTrialTest, BaseFlopControlFillsTheBaseLayerByContentsCorrectedAmounts) {
  frame.n_base = 2, frame.n_base_flop = 1, frame.base_total = 60;
  frame.contents_factor[0] = frame.contents_factor[1] = 0.5;
  Start(0, 10), Start(1, 15), Start(kFlop0, 35);
  Build(0, 0);
  EXPECT_DOUBLE_EQ(trial[kFlop0], 60 - 2 * 25);
  // Twice the absorption sum above T: the absorption is scaled back and the base flop is 0.
  Start(0, 20);
  Build(1, 0);
  EXPECT_DOUBLE_EQ(trial[kFlop0], 0);
  EXPECT_DOUBLE_EQ(2 * (trial[0] + trial[1]), 60);
  EXPECT_DOUBLE_EQ(trial[0] / trial[1], 20.0 / 15.0);
}

TEST_F(ThreeCoatTrialTest, FixedBaseAbsorptionKeepsItsStart) {
  frame.n_base = 2, frame.n_base_flop = 1, frame.base_total = 40;
  frame.fixed[0] = true;
  Start(0, 30), Start(1, 20), Start(kFlop0, 0);
  current[0] = 31;  // whatever the current amount, the trial returns to the start
  Build(1, 0.1);
  EXPECT_DOUBLE_EQ(trial[0], 30);
  // The rest of T is shared by the free slot and the base flop in proportion.
  EXPECT_NEAR(trial[1] + trial[kFlop0], 10, 1e-12);
}

TEST_F(ThreeCoatTrialTest, NoAmountTopFlopColorantIsZeroInEveryTrial) {
  frame.n_top_abs = 1, frame.n_top_flop = 2;
  frame.no_amount[kFlop0 + 1] = true;
  Start(4, 10), Start(kFlop0 + 1, 5), Start(kFlop0 + 2, 5);
  for (int moved : {4, kFlop0 + 1, kFlop0 + 2}) {
    Build(moved, 0.1);
    EXPECT_EQ(trial[kFlop0 + 1], 0);
  }
}

TEST_F(ThreeCoatTrialTest, ExcessOverATopMaximumRaisesTheUncappedTopSlots) {
  // A "Ratio" group is built without slot maxima; the redistribution then cuts it.
  frame.n_top_abs = 2, frame.n_met = 1;
  frame.modes[0] = 1;
  frame.fixed[4] = frame.fixed[5] = true;
  frame.fixed_top_abs = 8;
  frame.maximum[4] = 2;
  Start(4, 2), Start(5, 6), Start(kMet0, 10);
  Build(4, 0.1);
  EXPECT_DOUBLE_EQ(trial[4], 2);
  EXPECT_DOUBLE_EQ(trial[5], 6.075 * 16.1 / 16.075);
  EXPECT_DOUBLE_EQ(trial[kMet0], 10 * 16.1 / 16.075);
  EXPECT_NEAR(TopSum(), 18.1, 1e-12);
}

TEST_F(ThreeCoatTrialTest, VolumeEffectPairIsScaledByTheLargerFactor) {
  // Metallic 12 above its maximum 10 (fM = 5/6), pearl within (fP = 1): scaled by 1, so the
  // metallic stays above its class maximum.
  frame.n_met = 1, frame.n_pearl = 1;
  frame.modes[4] = 2;
  frame.fixed[kMet0] = frame.fixed[kPearl0] = true;
  frame.class_maximum[1] = 10;
  Start(kMet0, 12), Start(kPearl0, 4);
  Build(kMet0, 0.1);
  EXPECT_DOUBLE_EQ(trial[kMet0], 12.1);
  EXPECT_DOUBLE_EQ(trial[kPearl0], 4);
  // With the pearl below a minimum of 5 (fP = 1.25) both are scaled by 1.25.
  frame.class_minimum[2] = 5;
  Build(kMet0, 0.1);
  EXPECT_DOUBLE_EQ(trial[kMet0], 12.1 * 1.25);
  EXPECT_DOUBLE_EQ(trial[kPearl0], 5);
}

TEST_F(ThreeCoatTrialTest, TopLayerAbove100ScalesOnlyWhatIsNotHeld) {
  // Absorption "Value" slot at 30 (current 35), metallic "Volume" slot at 20, free pearl 70.
  frame.n_top_abs = 1, frame.n_met = 1, frame.n_pearl = 1;
  frame.modes[0] = 3, frame.modes[1] = 2;
  frame.fixed[4] = frame.fixed[kMet0] = true;
  Start(4, 30), Start(kMet0, 20), Start(kPearl0, 70);
  current[4] = 35;
  Build(kPearl0, 0.1);
  EXPECT_DOUBLE_EQ(trial[4], 30);
  EXPECT_DOUBLE_EQ(trial[kMet0], 20);
  EXPECT_DOUBLE_EQ(trial[kPearl0], 50);
  // The class minimum of a group without amount is left alone rather than divided by 0.
  frame.class_minimum[2] = 5;
  Start(kPearl0, 0);
  Build(-1, 0);
  EXPECT_EQ(trial[kPearl0], 0);
}

class CandyTrialTest : public ::testing::Test {
 protected:
  void SetUp() override { Unbounded(frame); }
  void Start(int s, double amount) { frame.start[s] = current[s] = trial[s] = amount; }
  void Build(int moved, double step) { BuildCandyTrial(frame, current, moved, step, trial); }
  CandyFrame frame;
  double current[core::kGroupedSlots] = {};
  double trial[core::kGroupedSlots] = {};
};

TEST_F(CandyTrialTest, BaseLayerIsBroughtToItsTotalOnEveryTrial) {
  frame.n_base = 1, frame.n_met = 1, frame.n_pearl = 1, frame.n_base_flop = 1, frame.base_total = 100;
  Start(0, 20), Start(kMet0, 10), Start(kPearl0, 10), Start(kFlop0, 10);
  Build(0, 0);
  EXPECT_DOUBLE_EQ(trial[0], 40);
  EXPECT_DOUBLE_EQ(trial[kMet0], 20);
  // A fixed metallic slot is held; the other base slots share the rest.
  frame.fixed[kMet0] = true;
  Build(0, 0.1);
  EXPECT_DOUBLE_EQ(trial[kMet0], 10);
  EXPECT_DOUBLE_EQ(trial[0], 20.1 * 90 / 40.1);
  EXPECT_DOUBLE_EQ(trial[kFlop0], 10 * 90 / 40.1);
  // Every base slot fixed: nothing free to scale, the trial is left as built.
  frame.fixed[0] = frame.fixed[kPearl0] = frame.fixed[kFlop0] = true;
  Build(-1, 0);
  EXPECT_DOUBLE_EQ(trial[0], 20);
}

TEST_F(CandyTrialTest, TopLayerIsLimitedByContentsCorrectedAmountsFirst) {
  frame.n_top_abs = 2;
  Start(4, 60), Start(5, 50);
  Build(-1, 0);
  EXPECT_DOUBLE_EQ(trial[4], 60 * 100 / 110.0);
  EXPECT_DOUBLE_EQ(trial[5], 50 * 100 / 110.0);
  frame.contents_factor[4] = frame.contents_factor[5] = 0.5;
  Build(-1, 0);
  EXPECT_DOUBLE_EQ(trial[4], 60 * 100 / 220.0);
  EXPECT_DOUBLE_EQ(trial[5], 50 * 100 / 220.0);
}

TEST_F(CandyTrialTest, OnlyTheClassMaximumActsOnBaseGroups) {
  frame.n_base = 2, frame.n_met = 1, frame.base_total = 30;
  frame.class_maximum[0] = 10;
  Start(0, 8), Start(1, 8), Start(kMet0, 14);
  Build(-1, 0);
  // Absorption 16 cut to 10, then the layer back to 30: 10 + 14 = 24 scaled by 30 / 24.
  EXPECT_DOUBLE_EQ(trial[0], 5 * 30 / 24.0);
  EXPECT_DOUBLE_EQ(trial[kMet0], 14 * 30 / 24.0);
}

TEST_F(CandyTrialTest, NoAmountFlopColorantsAreZeroInBothLayers) {
  frame.n_base = 1, frame.n_base_flop = 1, frame.n_top_abs = 1, frame.n_top_flop = 1, frame.base_total = 50;
  frame.no_amount[kFlop0] = frame.no_amount[kFlop0 + 2] = true;
  Start(0, 40), Start(kFlop0, 10), Start(4, 10), Start(kFlop0 + 2, 3);
  Build(kFlop0 + 2, 0.1);
  EXPECT_EQ(trial[kFlop0], 0);
  EXPECT_EQ(trial[kFlop0 + 2], 0);
  EXPECT_DOUBLE_EQ(trial[0], 50);
}

TEST(FlopAdjusterStartTest, BracketsTheTargetByTheCalibrationValues) {
  const double c[7] = {1, 2, 3, 4, 5, 6, 7};
  const double f[7] = {70, 60, 50, 40, 30, 20, 10};
  EXPECT_EQ(FlopAdjusterStart(c, f, 80), 1);
  EXPECT_EQ(FlopAdjusterStart(c, f, 5), 7);
  EXPECT_EQ(FlopAdjusterStart(c, f, 55), 2.5);
  EXPECT_EQ(FlopAdjusterStart(c, f, 60), 1.5);  // the first bracket that holds it
}

}  // namespace
}  // namespace engine
