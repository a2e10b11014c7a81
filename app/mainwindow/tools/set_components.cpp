#include "app/mainwindow/tools/set_components.h"

#include "core/data/state/calculation_state.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/evaluation/trial_residuals.h"
#include "engine/optics/basedata/base_data.h"
#include "gui/selection/correction_selection_model.h"
#include "gui/selection/open.h"

namespace app {

int RunSetComponents(int work, int step, const SetComponentsPolicy& policy, const std::function<void()>& no_target) {
  // No "measuring conditions started" word is tested: a main window counts as started from its
  // own initialisation, before any of its buttons can act, and while its start-up loader still
  // reads the data the window's busy gate refuses the command.
  if (work < 0 || work >= core::kWorkCount) return -1;
  core::SelectionDetailArgs.work = work;
  if (step < 1) return gui::selection::RunColorantSelection();

  // The base data come before the target test, so that a refused opening leaves them ready
  // as an accepted one does.
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  const core::WorkRecord& w = core::WorkTable[work];
  const bool solid = core::IsSolid(policy.coat_type.value_or(w.CoatType));
  const bool measured = w.TargetSpectra[0][0] != 0.0 ||
                        (policy.image_counts_as_target && w.ImageStats.Rows[0][0][0] != 0.0f) ||
                        (policy.solid_needs_no_target && solid);
  if (!measured) {
    core::TextureKind = -1;  // nothing measured to correct towards
    if (no_target) no_target();
    return -1;
  }
  gui::selection::PrepareCorrectionSelection(work, step);
  if (policy.texture_kind_by_spectrum && !solid) {
    const bool spectrum = w.TargetSpectra[0][0] != 0.0, image = w.ImageStats.Rows[0][0][0] != 0.0f;
    core::TextureKind = spectrum ? (image ? 1 : 0) : 2;
  }
  if (policy.evaluate_trials && database::EvaluateSlot(work, 0) != 0) {
    if (policy.trial_textures) database::PredictTrialTextures(work, 0);
    core::ReferenceCorrectionSwitch.store(1);
  }
  return gui::selection::RunCorrectionSelection();
}

}  // namespace app
