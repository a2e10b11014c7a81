#include "core/data/state/accuracy_check_state.h"

#include <array>

#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"

namespace core {

AccuracyInputRecord AccuracyInput;

void ClearAccuracyInput() {
  static const AccuracyInputRecord empty{};
  AccuracyInput = empty;
}

void FillAccuracyImagePaths(int source, int standard_part, int trial_part, int number, int trial_sub) {
  AccuracyInputRecord& in = AccuracyInput;
  // An image kind the measuring type leaves out gets an empty path, not the one an earlier
  // hand-over left: that would show another sample's picture as this one's.
  const std::array<int, 4> views = SampleImageViews(MeasureConditions.MeasureType);
  for (int k = 0; k < 4; ++k) {
    in.StandardImagePaths[k].clear(), in.TrialImagePaths[k].clear();
    if (views[k] < 0) continue;
    in.StandardImagePaths[k] = BuildSampleImagePath(source, standard_part, number, 0, 0, views[k]);
    in.TrialImagePaths[k] = BuildSampleImagePath(source, trial_part, number, trial_sub, 0, views[k]);
  }
}

}  // namespace core
