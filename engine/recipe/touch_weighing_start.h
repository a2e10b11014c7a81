#pragma once
// Whether a weighing of a can may start on a touch job screen, beside the screens' rules of
// CALCULATION and of the step track: the job's mode, the step shown, the can's weigh state and
// target volume give one refusal, the id of one message row of the screen; the screen then runs
// the weighing or says the row.
//
// In append mode a step goes weigh (or final weigh), read the trial colour, weigh the remains,
// then on to the next step; a remade batch may be weighed again at any time and has no remains.

#include "engine/recipe/touch_correction.h"

namespace engine {

// The weighings of a can: its batch (the formula, or a correction's additions), the final
// weighing up to the can's target volume and the weighing of what remained after the trial
// was sprayed.
enum class CanWeighStep { kBatch, kFinal, kLeftOver };

// Why a weighing may not start, in the order the checks run; kNone: it may.
enum class WeighingRefusal {
  kNone,
  // Silent: the job was opened to edit its database formula, or the screen has no such can.
  kDatabaseEdit,
  kNoSuchCan,
  kNoCandidate,     // neither a step nor a chosen candidate to weigh
  kNoTargetVolume,  // a final weighing of a can without a target volume
  // The step order of an appended step (the can's weigh state 0 none, 1 weighed, 2 remains
  // weighed, 3 final weighed):
  kReadAndRemainsWeighed,  // the trial colour read and the remains weighed: the next step
  kRead,                   // the trial colour read: the remains, then the next step
  kRemainsWeighed,         // the remains weighed: the reading, then the next step
  kWeighed,                // weighed: the reading and the remains
  // The remains weighing:
  kNotPossible,          // a remade job, no step, or a step that holds nothing
  kNotWeighed,           // the can was not weighed in the step
  kAfterLastCorrection,  // the ninth correction has no step after it to start
  kNothingInCan,         // the can holds nothing
};

struct WeighingStart {
  JobScreen screen = JobScreen::kScreenThree;  // one can, or the base and top cans
  CanWeighStep what = CanWeighStep::kBatch;
  int can = 0;  // 0 the only or the base can, 1 the top can
  bool database_edit = false;
  bool append = false;  // the job's correction type is not remake
  int step = -1;        // the step shown, -1 the candidate view
  bool candidate_chosen = false;
  // Of the step shown: its TrialKind (2 the trial colour read), the can's weigh state and what
  // the can holds after the step.
  int trial_kind = 0;
  int weigh_state = 0;
  double quantity = 0;
  double target_volume = 0;  // the can's
};

WeighingRefusal WeighingStartRefusal(const WeighingStart& start);

}  // namespace engine
