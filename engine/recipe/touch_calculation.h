#pragma once
// The CALCULATION step rules of the touch job screens: which trial states refuse it (with the
// texts in the user's language), and the volumes a step starts from.

#include <optional>
#include <string>

#include "engine/recipe/touch_correction.h"

namespace engine {

struct MessageTexts {
  const char* english = "";
  const char* japanese = "";
  const char* vietnamese = "";
  // 5 Japanese, 12 Vietnamese, any other language English.
  const char* In(int language) const { return language == 5 ? japanese : language == 12 ? vietnamese : english; }
};

struct TrialState {
  int step = -1;       // -1 no trial yet
  int kind = 0;        // TrialKind: 2 the trial colour is present
  int base_state = 0;  // weigh state of the (base) can
  int top_state = 0;   // the top can's (work screen)
  bool unsaved_edits = false;
};

// The refusal of CALCULATION for a trial, nullopt when it may run.
std::optional<MessageTexts> CalculationRefusal(JobScreen screen, bool append_mode, const TrialState& trial);

// The volumes of a step before its correction. The first calculation (no trial or trial 0)
// starts every can of a remake, append or initial-formula job from its target with nothing in
// it; a later append step's batch comes from `adjust` (the batch rule of the step).
struct StepTargets {
  double target = 0, base_target = 0;
};
void StartStepVolumes(int step, CorrectionMode mode, const StepTargets& targets, StepVolumes& volumes,
                      double (*adjust)(double target, double start, int step));

}  // namespace engine
