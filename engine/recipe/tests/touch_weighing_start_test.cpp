/*
 * Runs one table of weighing requests through WeighingStartRefusal and compares the reason each
 * one gets. Many rows break several rules at once, so the expected value also fixes which check
 * comes first: moving a check in the code can fail a row even though every rule is still there.
 * Batch and final weighings go through the can, candidate, target and step order checks, while
 * left-overs have a sequence of their own after the database edit check.
 */
#include "engine/recipe/touch_weighing_start.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every refusal of a can's weighing by screen, can, step kind, weigh state and target volume,
// each in its place among the checks that run before it.
TEST(TouchWeighingStart, RefusesInTheOrderOfTheChecks) {
  constexpr JobScreen k3 = JobScreen::kScreenThree, kW = JobScreen::kWorkScreen;
  constexpr CanWeighStep kBatch = CanWeighStep::kBatch, kFinal = CanWeighStep::kFinal, kLeft = CanWeighStep::kLeftOver;
  using R = WeighingRefusal;
  struct Case {
    const char* what;
    JobScreen screen;
    CanWeighStep step_kind;
    int can;
    // Without append the step order does not apply, so a remade batch that is weighed and read may
    // be weighed again. For left-overs it works the other way round: without append they are
    // refused as not possible.
    bool database_edit, append;
    // At -1 there is no step, and the step order is skipped: the candidate row passes although it
    // carries trial kind 2 and weigh state 2.
    int step;
    bool candidate;
    // Trial kind is 0 for an unused step, 1 for a calculated one and 2 for a read one. Weigh state
    // is 0 for not weighed, 1 for weighed, 2 for remains weighed and 3 for final weighed. State 3
    // blocks a new weighing only once the step is read.
    int trial_kind, weigh_state;
    // A target of 0 stops a final weighing but neither a batch nor left-overs. A quantity of 0
    // matters for left-overs, and there step 9 is reported before the empty can.
    double quantity, target;
    WeighingRefusal refusal;
  };
  const Case cases[] = {
      {"a database edit, whatever else", k3, kBatch, 0, true, false, -1, false, 0, 0, 0, 0, R::kDatabaseEdit},
      {"a database edit, the remains", kW, kLeft, 1, true, true, 0, true, 2, 1, 500, 500, R::kDatabaseEdit},
      {"screen three has no top can", k3, kFinal, 1, false, false, 0, true, 1, 0, 0, 500, R::kNoSuchCan},
      {"the work screen's top can", kW, kFinal, 1, false, false, 0, true, 1, 0, 0, 500, R::kNone},
      {"no step and no candidate", k3, kBatch, 0, false, false, -1, false, 0, 0, 0, 500, R::kNoCandidate},
      {"the candidate before the target", kW, kFinal, 0, false, true, -1, false, 0, 0, 0, 0, R::kNoCandidate},
      {"a final weighing without a target", k3, kFinal, 0, false, false, -1, true, 0, 0, 0, 0, R::kNoTargetVolume},
      {"the target before the step order", kW, kFinal, 1, false, true, 0, true, 2, 2, 500, 0, R::kNoTargetVolume},
      {"a batch needs no target", kW, kBatch, 0, false, false, -1, true, 0, 0, 0, 0, R::kNone},
      {"a candidate has no step order", k3, kFinal, 0, false, true, -1, true, 2, 2, 0, 500, R::kNone},
      // The step order of an appended step, alike for both screens and both weighings.
      {"read, remains weighed", k3, kBatch, 0, false, true, 0, true, 2, 2, 500, 500, R::kReadAndRemainsWeighed},
      {"read, remains weighed", kW, kFinal, 1, false, true, 3, true, 2, 2, 500, 500, R::kReadAndRemainsWeighed},
      {"read, weighed", k3, kFinal, 0, false, true, 1, true, 2, 1, 500, 500, R::kRead},
      {"read, final weighed", kW, kBatch, 0, false, true, 1, true, 2, 3, 500, 500, R::kRead},
      {"read, not weighed", kW, kFinal, 0, false, true, 0, true, 2, 0, 0, 500, R::kRead},
      {"remains weighed, not read", k3, kBatch, 0, false, true, 2, true, 1, 2, 500, 500, R::kRemainsWeighed},
      {"weighed, not read", kW, kBatch, 1, false, true, 2, true, 1, 1, 500, 500, R::kWeighed},
      {"final weighed, not read: again", k3, kFinal, 0, false, true, 2, true, 1, 3, 500, 500, R::kNone},
      {"a calculated step", kW, kBatch, 0, false, true, 2, true, 1, 0, 0, 500, R::kNone},
      {"a remade batch, weighed and read", k3, kBatch, 0, false, false, 0, true, 2, 1, 500, 500, R::kNone},
      // The remains: their own checks, before the candidate's and without a target.
      {"remains of a remade batch", k3, kLeft, 0, false, false, 0, true, 2, 1, 500, 500, R::kNotPossible},
      {"remains without a step", kW, kLeft, 0, false, true, -1, false, 0, 0, 0, 500, R::kNotPossible},
      {"remains of an unused step", kW, kLeft, 1, false, true, 2, true, 0, 1, 500, 500, R::kNotPossible},
      {"remains of a can not weighed", k3, kLeft, 0, false, true, 2, true, 1, 0, 0, 500, R::kNotWeighed},
      {"remains of the ninth correction", kW, kLeft, 0, false, true, 9, true, 2, 1, 0, 500, R::kAfterLastCorrection},
      {"remains of an empty can", k3, kLeft, 0, false, true, 3, true, 2, 1, 0, 500, R::kNothingInCan},
      {"remains of step 8", kW, kLeft, 1, false, true, 8, true, 2, 1, 500, 0, R::kNone},
      {"remains after a final weighing", k3, kLeft, 0, false, true, 1, true, 2, 3, 500, 500, R::kNone},
      {"remains weighed again", kW, kLeft, 0, false, true, 1, true, 2, 2, 500, 500, R::kNone},
  };
  for (const Case& c : cases) {
    WeighingStart s;
    s.screen = c.screen;
    // The names cross here: the request's what is the kind of weighing, while the row's what is
    // only the label printed on failure.
    s.what = c.step_kind;
    s.can = c.can;
    s.database_edit = c.database_edit;
    s.append = c.append;
    s.step = c.step;
    s.candidate_chosen = c.candidate;
    s.trial_kind = c.trial_kind;
    s.weigh_state = c.weigh_state;
    s.quantity = c.quantity;
    s.target_volume = c.target;
    EXPECT_EQ(WeighingStartRefusal(s), c.refusal) << c.what;
  }
}

}  // namespace
}  // namespace engine
