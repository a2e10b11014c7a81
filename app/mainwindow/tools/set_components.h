#pragma once
// "Set Components" of the main windows: the colorant selection for a new formulation while a
// candidate or the first batch is shown, otherwise the colorant selection for the correction
// of the shown step, prepared from the step before it. The selection dialogs store what they
// choose. User-interface thread only.

#include <functional>
#include <optional>

namespace app {

// Where the windows differ before the correction's selection opens.
struct SetComponentsPolicy {
  // A solid work's correction needs no measured target.
  bool solid_needs_no_target = true;
  // A target with image data but no spectrum counts as measured.
  bool image_counts_as_target = false;
  // The trials are evaluated as reference formulas first (kind 0), with their image bands
  // and texture when `trial_textures`.
  bool evaluate_trials = false;
  bool trial_textures = false;
  // The texture data the correction uses follow from what the target holds, its spectrum and
  // its image values: spectrum only 0, both 1, image values only 2 (a solid work 0).
  bool texture_kind_by_spectrum = false;
  // The coat type the correction is for when it is not the work's own (a work of none takes its
  // candidate's); it decides whether the work is a solid.
  std::optional<int> coat_type = std::nullopt;
};

// Opens the selection for `work` with `step` (CurrentHistoryStep) shown; the dialog's answer.
// A correction without a measured target opens nothing: TextureKind becomes -1, `no_target`
// (when given) tells the user, and the result is -1.
int RunSetComponents(int work, int step, const SetComponentsPolicy& policy, const std::function<void()>& no_target);

}  // namespace app
