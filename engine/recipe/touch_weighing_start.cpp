#include "engine/recipe/touch_weighing_start.h"

#include "core/data/work_tables.h"

namespace engine {

namespace {

// An appended step is weighed (or final weighed) before its trial colour is read and while
// the can is neither weighed nor its remains weighed.
WeighingRefusal StepOrderRefusal(int trial_kind, int weigh_state) {
  const bool read = trial_kind == 2;
  if (read) return weigh_state == 2 ? WeighingRefusal::kReadAndRemainsWeighed : WeighingRefusal::kRead;
  if (weigh_state == 2) return WeighingRefusal::kRemainsWeighed;
  if (weigh_state == 1) return WeighingRefusal::kWeighed;
  return WeighingRefusal::kNone;
}

WeighingRefusal RemainsRefusal(const WeighingStart& s) {
  if (!s.append || s.step < 0 || s.trial_kind == 0) return WeighingRefusal::kNotPossible;
  if (s.weigh_state == 0) return WeighingRefusal::kNotWeighed;
  // The remains become the next step's start weight, and the last step has none after it.
  if (s.step >= core::kHistorySteps - 1) return WeighingRefusal::kAfterLastCorrection;
  if (s.quantity == 0) return WeighingRefusal::kNothingInCan;
  return WeighingRefusal::kNone;
}

}  // namespace

WeighingRefusal WeighingStartRefusal(const WeighingStart& s) {
  if (s.database_edit) return WeighingRefusal::kDatabaseEdit;
  if (s.can < 0 || s.can >= (s.screen == JobScreen::kWorkScreen ? 2 : 1)) return WeighingRefusal::kNoSuchCan;
  if (s.what == CanWeighStep::kLeftOver) return RemainsRefusal(s);
  if (s.step == -1 && !s.candidate_chosen) return WeighingRefusal::kNoCandidate;
  if (s.what == CanWeighStep::kFinal && s.target_volume == 0) return WeighingRefusal::kNoTargetVolume;
  // A remade batch may be weighed again.
  if (s.append && s.step >= 0) return StepOrderRefusal(s.trial_kind, s.weigh_state);
  return WeighingRefusal::kNone;
}

}  // namespace engine
