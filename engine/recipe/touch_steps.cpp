/*
 * Decides how a job moves between steps and what a newly entered step starts with, working only on
 * the values passed in. StepAfterTap turns a tap into a position, CheckStepMove rules on a move,
 * and CarryForward or TakeOverCandidate fills the step.
 */
#include "engine/recipe/touch_steps.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Compares row by row in place, so the same paints in another order differ; additions and remains
// are not compared.
bool RowsDiffer(const std::vector<TouchRow>& a, const std::vector<TouchRow>& b) {
  if (a.size() != b.size()) return true;
  for (std::size_t r = 0; r < a.size(); ++r)
    if (a[r].colorant != b[r].colorant || a[r].category != b[r].category || a[r].can != b[r].can ||
        std::abs(a[r].actual - b[r].actual) > 0.06)
      return true;
  return false;
}

// Filling an empty row or emptying a filled one counts too, as an empty row loads as -1.
bool BasePaintsChanged(const std::vector<TouchRow>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const TouchRow& r) { return r.colorant != r.colorant_at_load; });
}

bool HasUnsavableBasePaintChange(int step, bool changed, const JobStep* first) {
  if (step >= 1 || !changed) return false;
  if (step < 0 || !first) return true;
  // One can with a weigh state other than 0 is enough, but the colour must also be read (kind 2).
  return (first->weigh_state[0] == 0 && first->weigh_state[1] == 0) || first->kind != 2;
}

StepPosition StepAfterTap(const StepTrack& t, StepPosition p, int x) {
  if (x < t.left) {
    if (p.first_visible < p.step) {
      --p.step;
    } else if (p.first_visible == p.step) {
      --p.step;
      --p.first_visible;
    }
    p.step = std::max(p.step, 0);
    p.first_visible = std::max(p.first_visible, 0);
  } else if (x > t.right) {
    // The window moves only when the step is its last: first 2, step 5 becomes first 3, step 6.
    if (p.step < p.first_visible + 3) {
      ++p.step;
    } else if (p.step == p.first_visible + 3) {
      ++p.step;
      ++p.first_visible;
    }
    p.first_visible = std::min(p.first_visible, t.positions - 1);
    p.step = std::min(p.step, t.positions + 2);
  }
  return p;
}

StepMoveCheck CheckStepMove(int from, int to, bool append, const JobStep* from_step, int step_candidate,
                            int current_candidate) {
  if (to == from) return StepMoveCheck::kRefused;
  if (to < from) return StepMoveCheck::kAllowed;
  // A `step_candidate` of -1 means no candidate is recorded, so there is nothing to ask about.
  if (from == -1)
    return step_candidate == -1 || step_candidate == current_candidate ? StepMoveCheck::kAllowed
                                                                       : StepMoveCheck::kAskCandidateChange;
  if (from_step && from_step->kind == 2 &&
      (!append || (from_step->weigh_state[0] == 2 && from_step->weigh_state[1] == 2)))
    return StepMoveCheck::kAllowed;
  return StepMoveCheck::kRefused;
}

void CarryForward(const JobStep& previous, JobStep& step) {
  step.formula = previous.formula;
  for (int can = 0; can < 2; ++can) {
    // A quantity already set is kept; otherwise the can starts with what the previous step left.
    if (step.quantity_before[can] <= 0) step.quantity_before[can] = previous.quantity[can];
    step.addition_total[can] = 0;
    step.quantity[can] = step.quantity_before[can];
    step.container_weight[can] = previous.container_weight[can];
  }
  // Not 2, so CheckStepMove refuses to go forward from this step until it is read.
  step.kind = -1;
}

void TakeOverCandidate(const StepFormula& candidate, int candidate_index, JobStep& first_step, int& step_candidate) {
  first_step.formula = candidate;
  step_candidate = candidate_index;
}

}  // namespace engine
