// The trial formula of a slot-formula move: fix modes, slot and class limits, the excess
// over slot maxima and the layer totals.

#include "engine/optimise/slot_trial.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace engine {
namespace {

struct SlotSpec {
  int layer, colorant_class;
  double start;
  bool flagged = false;
  double maximum = 100;
  double minimum = 0;
};

// A frame of the given slots (slot i = entry i), the base total and the layer modes, with the
// current and trial amounts at the start amounts.
class SlotTrialTest : public ::testing::Test {
 protected:
  void Make(std::initializer_list<SlotSpec> slots, double base_total) {
    frame = SlotTrialFrame{};
    frame.base_total = base_total;
    int s = 0;
    for (const SlotSpec& slot : slots) {
      const int g = SlotGroupOf(slot.layer, slot.colorant_class);
      frame.group_slots[g][frame.group_count[g]++] = s;
      frame.start[s] = slot.start;
      frame.maximum[s] = slot.maximum;
      frame.minimum[s] = slot.minimum;
      frame.flagged[s] = slot.flagged;
      ++s;
    }
    SetSlotReferenceSums(frame);
    for (int i = 0; i < core::kSlotCount; ++i) current[i] = trial[i] = frame.start[i];
  }
  void Build(int group, int slot, double step) { BuildSlotTrial(frame, current, group, slot, step, trial); }
  double BaseSum() const {
    double sum = 0;
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < frame.group_count[g]; ++i) sum += trial[frame.group_slots[g][i]];
    return sum;
  }

  SlotTrialFrame frame;
  double current[core::kSlotCount] = {};
  double trial[core::kSlotCount] = {};
};

TEST_F(SlotTrialTest, MovedSlotFallingBelowZeroIsEvaluatedAtAThousandth) {
  // T equal to the floored layer sum, so the layer rule leaves the trial as built.
  Make({{0, 0, 0.05}, {0, 0, 0.001}}, 0.002);
  Build(0, 0, -0.1);
  EXPECT_EQ(trial[0], 0.001);
  EXPECT_EQ(trial[1], 0.001);
}

TEST_F(SlotTrialTest, RatioGroupKeepsItsStartProportionsWhateverSlotMoves) {
  Make({{0, 0, 2, true}, {0, 0, 6, true}, {0, 1, 5}}, 13.1);
  frame.modes[0][kModeAbsorption] = 1;
  for (int moved_group : {0, 1}) {
    Build(moved_group, moved_group == 0 ? 0 : 2, 0.1);
    EXPECT_DOUBLE_EQ(trial[0], 2.025);
    EXPECT_DOUBLE_EQ(trial[1], 6.075);
  }
  // Without a reference sum every slot of the group gets its share of the step.
  Make({{0, 0, 0, true}, {0, 0, 0, true}, {0, 0, 0, true}}, 0.1);
  frame.modes[0][kModeAbsorption] = 1;
  Build(0, 0, 0.1);
  for (int s = 0; s < 3; ++s) EXPECT_DOUBLE_EQ(trial[s], 0.1 / 3);
}

TEST_F(SlotTrialTest, BaseClassMaximumScalesItsGroup) {
  // Metallic 7.5 and 5 (12.5) under a maximum of 10; the absorption slot is held by "Value",
  // and T = 10 + 4 leaves the layer as built.
  Make({{0, 1, 7.5}, {0, 1, 5}, {0, 0, 4, true}}, 14);
  frame.modes[0][kModeAbsorption] = 3;
  frame.class_maximum[1] = 10;
  Build(0, 2, 0);
  EXPECT_DOUBLE_EQ(trial[0], 6);
  EXPECT_DOUBLE_EQ(trial[1], 4);
  EXPECT_DOUBLE_EQ(trial[2], 4);
}

TEST_F(SlotTrialTest, EffectPairIsScaledByTheLargerJointFactor) {
  // "Ratio" pair (metallic 7.5 + 5, pearl 4 + 3.5, S_E = 20) beside a free absorption slot;
  // a step of 0 leaves the ratio rule at the start amounts, so only the joint factor shows.
  struct Case {
    double met_max, met_min, pearl_max, pearl_min;
    double factor;
  };
  const Case cases[] = {
      {10, 0, 0, 0, 1},    // fM = 0.8 < fP = 1: scaled by 1, metallic stays above its maximum
      {0, 0, 0, 9, 1.2},   // fP = 1.2 from the pearl minimum
      {10, 0, 6, 0, 1},    // fM = fP = 0.8: equal factors scale nothing
      {0, 25, 0, 9, 2.0},  // fM = 2 > fP = 1.2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.met_max << " " << c.met_min << " " << c.pearl_max << " " << c.pearl_min);
    Make({{0, 1, 7.5, true}, {0, 1, 5, true}, {0, 2, 4, true}, {0, 2, 3.5, true}, {0, 0, 50}}, 100);
    frame.modes[0][kModeEffect] = 1;
    frame.class_maximum[1] = c.met_max, frame.class_minimum[1] = c.met_min;
    frame.class_maximum[2] = c.pearl_max, frame.class_minimum[2] = c.pearl_min;
    Build(1, 0, 0);
    const double starts[4] = {7.5, 5, 4, 3.5};
    for (int s = 0; s < 4; ++s) EXPECT_NEAR(trial[s], starts[s] * c.factor, 1e-12);
  }
  // "Volume": the pair is brought back to its start sum E0 after the step.
  Make({{0, 1, 7.5, true}, {0, 1, 5, true}, {0, 2, 4, true}, {0, 2, 3.5, true}}, 20);
  frame.modes[0][kModeEffect] = 2;
  Build(1, 0, 0.1);
  EXPECT_NEAR(trial[0] + trial[1] + trial[2] + trial[3], 20, 1e-12);
  EXPECT_NEAR(trial[0], 7.6 * 20 / 20.1, 1e-12);
}

TEST_F(SlotTrialTest, NoAmountFlopColorantStaysZero) {
  Make({{1, 3, 2}, {1, 3, 3}, {1, 0, 10}}, 100);
  frame.no_amount[0] = true;
  Build(7, 0, 0.1);
  EXPECT_EQ(trial[0], 0);
  Build(7, 1, 0.1);
  EXPECT_EQ(trial[0], 0);
  EXPECT_DOUBLE_EQ(trial[1], 3.1);
}

TEST_F(SlotTrialTest, ExcessOverASlotMaximumIsSpreadOverTheLayer) {
  // A "Ratio" group is built without slot maxima; its slot above the maximum is cut and the
  // excess raises the layer's other slots in proportion.
  Make({{1, 0, 2, true, 2}, {1, 0, 6, true}, {1, 1, 10}}, 100);
  frame.modes[1][kModeAbsorption] = 1;
  Build(4, 0, 0.1);
  EXPECT_DOUBLE_EQ(trial[0], 2);
  EXPECT_DOUBLE_EQ(trial[1], 6.075 * 16.1 / 16.075);
  EXPECT_DOUBLE_EQ(trial[2], 10 * 16.1 / 16.075);
  // A step by the moving rule is capped at once; a top maximum of 0 holds its slot at 0.
  Make({{1, 0, 5, false, 5}, {1, 0, 5, false, 0}, {1, 0, 10}}, 100);
  Build(4, 0, 0.1);
  EXPECT_DOUBLE_EQ(trial[0], 5);
  EXPECT_EQ(trial[1], 0);
  EXPECT_DOUBLE_EQ(trial[2], 10);
}

TEST_F(SlotTrialTest, LayerTotals) {
  struct Case {
    int layer;
    double held, free_part, total;
    double expect_free_factor;
  };
  const Case cases[] = {
      {0, 20, 50, 60, 0.8},     // base: (60 - 20) / 50
      {0, 20, 40, 60, 1.0},     // base already at T
      {1, 30, 80, 100, 0.875},  // top above 100: (100 - 30) / 80
      {1, 30, 60, 100, 1.0},    // top at 90 keeps its amounts
      {0, 20, 0, 60, 1.0},      // no free part: left as built
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "layer " << c.layer << " held " << c.held << " free " << c.free_part);
    // One "Value" slot holds `held`; two free slots share `free_part` (one of them 0 when
    // the free part is 0).
    Make({{c.layer, 0, c.held, true}, {c.layer, 1, c.free_part / 2}, {c.layer, 1, c.free_part / 2}}, c.total);
    frame.modes[c.layer][kModeAbsorption] = 3;
    Build(SlotGroupOf(c.layer, 1), 1, 0);  // step 0: only the layer rules act
    EXPECT_DOUBLE_EQ(trial[0], c.held);
    EXPECT_NEAR(trial[1], c.free_part / 2 * c.expect_free_factor, 1e-12);
    EXPECT_NEAR(trial[2], c.free_part / 2 * c.expect_free_factor, 1e-12);
  }
}

TEST_F(SlotTrialTest, ValueSlotReturnsToItsStartAndVolumeSlotIsHeldWhereItIs) {
  // Base: a "Value" absorption slot, a "Volume" metallic slot, one free pearl slot.
  Make({{0, 0, 10, true}, {0, 1, 20, true}, {0, 2, 30}}, 60);
  frame.modes[0][kModeAbsorption] = 3;
  frame.modes[0][kModeMetallic] = 2;
  current[0] = 12;  // a current amount away from the start
  Build(1, 1, 0.1);
  EXPECT_DOUBLE_EQ(trial[0], 10);
  EXPECT_DOUBLE_EQ(trial[1], 20.1);
  // The flagged slots are not scaled; the free pearl slot takes the rest of T.
  EXPECT_NEAR(trial[2], 60 - 10 - 20.1, 1e-12);
}

TEST_F(SlotTrialTest, GroupOutsideTheModesKeepsThePreviousTrial) {
  Make({{0, 0, 10}, {0, 1, 20}}, 30);
  frame.modes[0][kModeAbsorption] = 7;
  trial[0] = 4;  // left by a previous trial
  Build(1, 1, 0.1);
  // Absorption is not rebuilt; the layer total scales the unflagged slots to 30.
  EXPECT_NEAR(trial[0] + trial[1], 30, 1e-12);
  EXPECT_NEAR(trial[0] / trial[1], 4 / 20.1, 1e-12);
}

TEST_F(SlotTrialTest, EnforceLowerRaisesAStepToTheMinimum) {
  Make({{1, 0, 1, false, 100, 0.95}, {1, 0, 1}}, 100);
  Build(4, 0, -0.1);
  EXPECT_DOUBLE_EQ(trial[0], 0.9);
  frame.enforce_lower = true;
  Build(4, 0, -0.1);
  EXPECT_DOUBLE_EQ(trial[0], 0.95);
}

}  // namespace
}  // namespace engine
