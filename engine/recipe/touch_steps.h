#pragma once
// Step navigation of the touch job screens and the test of edits that cannot be kept: moving
// along the step track, carrying a step forward into a new correction, making the first step
// from the chosen candidate (and recording which one), and comparing rows with the stored ones.

#include <optional>

#include "engine/recipe/touch_rows.h"

namespace engine {

// One step of a job as the screens move it.
struct JobStep {
  StepFormula formula;
  int kind = 0;          // -1 carried forward, 0 empty, 1 formula, 2 trial colour read
  int weigh_state[2]{};  // base, top
  double quantity[2]{}, quantity_before[2]{}, addition_total[2]{};
  float container_weight[2]{};
};

// The rows differ when a colorant, class or can differs or an ACTUAL by more than 0.06 g.
bool RowsDiffer(const std::vector<TouchRow>& a, const std::vector<TouchRow>& b);
// Some row's colorant is not the one it was loaded with.
bool BasePaintsChanged(const std::vector<TouchRow>& rows);
// Changed base paints cannot be kept on the candidate view or on a first step that was not
// both weighed and read.
bool HasUnsavableBasePaintChange(int step, bool base_paints_changed, const JobStep* first_step);

// The step track: four steps shown from `first_visible`; its arrow zones move by one.
struct StepTrack {
  int left = 0, right = 0;  // the track's ends (35 + thumb, 291 - thumb)
  int positions = 7;
};
struct StepPosition {
  int step = -1, first_visible = 0;
};
// Where a tap at x moves; a tap on the track itself stays.
StepPosition StepAfterTap(const StepTrack& track, StepPosition now, int x);

enum class StepMoveCheck { kAllowed, kAskCandidateChange, kRefused };
// Whether a move from `from` to `to` may happen: back always; from the candidate view when the
// first step came from the shown candidate (else ask); forward from a read step (in append
// mode with both left-overs weighed).
StepMoveCheck CheckStepMove(int from, int to, bool append_mode, const JobStep* from_step, int step_candidate,
                            int current_candidate);

// Prepares a new correction step t from step t - 1: its formula, the cans' quantities before
// it, an addition total of 0 and the container weights; kind -1.
void CarryForward(const JobStep& previous, JobStep& step);
// Makes the first step from the candidate and records the candidate it came from, so that the
// next showing and the prints name the candidate the step really holds.
void TakeOverCandidate(const StepFormula& candidate, int candidate_index, JobStep& first_step, int& step_candidate);

}  // namespace engine
