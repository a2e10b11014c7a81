/*
 * Checks the rules for correction steps through direct calls: which row edits count as changes,
 * when a base paint change cannot be saved, how taps and moves go from step to step, and what a
 * step takes over from the one before. The tests share no state, but within a test later checks
 * reuse rows and steps that earlier lines have altered, so their order matters.
 */
#include "engine/recipe/touch_steps.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TouchSteps, EditsThatDifferAndBasePaintsThatCannotBeKept) {
  std::vector<TouchRow> stored(2);
  stored[0] = {5, 0, 0, 10.0, 10.0, 0, 5};
  std::vector<TouchRow> edited = stored;
  // The two values bracket the tolerance: 0.05 away from the stored 10.0 is still no edit, 0.07
  // away is one.
  edited[0].actual = 10.05;
  EXPECT_FALSE(RowsDiffer(stored, edited));
  edited[0].actual = 10.07;
  EXPECT_TRUE(RowsDiffer(stored, edited));
  edited = stored;
  edited[0].addition = 3;  // ADDITION and REMAIN alone are no change
  EXPECT_FALSE(RowsDiffer(stored, edited));
  edited[0].colorant = 6;
  EXPECT_TRUE(RowsDiffer(stored, edited));
  EXPECT_TRUE(BasePaintsChanged(edited));

  JobStep weighed_and_read;
  weighed_and_read.kind = 2;
  weighed_and_read.weigh_state[1] = 1;
  // Without a step, index -1, a change cannot be saved, whatever the record. At step 0 the record
  // decides: read and with one can weighed it passes, fresh it does not.
  EXPECT_TRUE(HasUnsavableBasePaintChange(-1, true, nullptr));
  EXPECT_FALSE(HasUnsavableBasePaintChange(0, true, &weighed_and_read));
  JobStep fresh;
  EXPECT_TRUE(HasUnsavableBasePaintChange(0, true, &fresh));
  EXPECT_FALSE(HasUnsavableBasePaintChange(2, true, &fresh));
  EXPECT_FALSE(HasUnsavableBasePaintChange(0, false, &fresh));
}

TEST(TouchSteps, TrackTapsAndMoves) {
  // Taps at 300 lie past 281 and go one step forward, taps at 10 lie before 45 and go one back.
  // The view scrolls only as far as needed: step 4 moves first_visible from 0 to 1, while going
  // from 2 back to 1 leaves it at 1.
  const StepTrack track{45, 281, 7};
  struct Case {
    StepPosition before;
    int x;
    StepPosition after;
  } cases[] = {
      {{2, 0}, 300, {3, 0}}, {{3, 0}, 300, {4, 1}}, {{9, 6}, 300, {9, 6}}, {{2, 1}, 10, {1, 1}},
      {{1, 1}, 10, {0, 0}},  {{0, 0}, 10, {0, 0}},  {{2, 0}, 100, {2, 0}},  // on the track itself
  };
  for (const Case& c : cases) {
    const StepPosition p = StepAfterTap(track, c.before, c.x);
    EXPECT_EQ(p.step, c.after.step) << c.before.step << " " << c.x;
    EXPECT_EQ(p.first_visible, c.after.first_visible);
  }
  JobStep read;
  read.kind = 2;
  EXPECT_EQ(CheckStepMove(-1, 0, false, nullptr, -1, 3), StepMoveCheck::kAllowed);
  EXPECT_EQ(CheckStepMove(-1, 0, false, nullptr, 2, 3), StepMoveCheck::kAskCandidateChange);
  EXPECT_EQ(CheckStepMove(1, 2, false, &read, -1, 0), StepMoveCheck::kAllowed);
  EXPECT_EQ(CheckStepMove(1, 2, true, &read, -1, 0), StepMoveCheck::kRefused);  // left-overs not weighed
  read.weigh_state[0] = read.weigh_state[1] = 2;
  EXPECT_EQ(CheckStepMove(1, 2, true, &read, -1, 0), StepMoveCheck::kAllowed);
  // Going back from 3 to 2 needs no step record, even with the flag that refused the forward move
  // above.
  EXPECT_EQ(CheckStepMove(3, 2, true, nullptr, -1, 0), StepMoveCheck::kAllowed);
  const JobStep unread;
  EXPECT_EQ(CheckStepMove(1, 2, false, &unread, -1, 0), StepMoveCheck::kRefused);
}

TEST(TouchSteps, CarryForwardAndTheRecordedCandidate) {
  JobStep previous;
  previous.formula.grouped.Ids[0] = 4;
  previous.formula.grouped.Amounts[0] = 12;
  previous.quantity[0] = 480;
  previous.quantity[1] = 300;
  previous.container_weight[0] = 55.5f;
  JobStep next;
  // Can 0 has no quantity_before and takes the previous 480; can 1 already has 250, which must win
  // over the previous 300.
  next.quantity_before[1] = 250;
  next.addition_total[0] = 9;
  CarryForward(previous, next);
  EXPECT_EQ(next.formula.grouped.Amounts[0], 12);
  EXPECT_EQ(next.quantity_before[0], 480);
  EXPECT_EQ(next.quantity[0], 480);
  EXPECT_EQ(next.quantity[1], 250);  // a weighed left-over stays
  EXPECT_EQ(next.addition_total[0], 0);
  EXPECT_EQ(next.container_weight[0], 55.5f);
  EXPECT_EQ(next.kind, -1);

  // Taking another candidate into the first step records it.
  StepFormula candidate;
  candidate.grouped.Ids[0] = 8;
  JobStep first;
  int step_candidate = 1;
  TakeOverCandidate(candidate, 3, first, step_candidate);
  EXPECT_EQ(step_candidate, 3);
  EXPECT_EQ(first.formula.grouped.Ids[0], 8);
}

}  // namespace
}  // namespace engine
