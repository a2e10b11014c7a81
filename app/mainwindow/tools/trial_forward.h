#pragma once
// The trial pager's step forward of the edition windows: a step opens when the one before it
// was measured, as a copy of the formula it corrects (or, appending in the laboratory where the
// edition honours it, of the first batch); the first batch opens from the shown candidate, and
// a first batch made from another candidate is replaced only after a question.

#include <functional>

namespace app {

struct TrialForwardPolicy {
  int last_trial = 9;  // the highest step the pager opens
  // Appending in the laboratory starts each correction from the first batch, and the work's
  // colour-material share becomes the first batch's.
  bool laboratory_append = false;
  // The shown candidate's coat type becomes the work's (stored) before anything is decided, so it
  // stays even when the question is declined.
  bool coat_type_from_candidate = false;
};

// Steps the current trial of `work` forward with `candidate` shown; `confirm_change` is asked
// when the first batch came from another candidate, true to step anyway. True when it stepped;
// the opened step is stored.
bool StepToNextTrial(int work, int candidate, const TrialForwardPolicy& policy,
                     const std::function<bool()>& confirm_change);

}  // namespace app
