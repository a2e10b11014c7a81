/*
 * Runs a simulation dialog on the shown trial or candidate and, when it answers IDOK, updates and
 * writes that record. Before the dialog the base data are made ready, the work's coat type may be
 * replaced, and the texture kind and reference formulas are set up as the policy asks. The store
 * step then reads CurrentHistoryStep and CurrentOutput again, so it acts on the record they name
 * after the dialog. Coat type and window position are restored last.
 */
#include "app/mainwindow/tools/shown_simulation.h"

#include <algorithm>
#include <memory>

#include "app/mainwindow/tools/trial_prediction.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/evaluation/trial_residuals.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "gui/simulation/open.h"

namespace app {

int RunSimulationThree(platform::ui::Window window, int work) {
  return RunShownSimulation(
      window, work, &gui::simulation::RunSimulateAppearance,
      ShownSimulationPolicy{
          .hide_window = true, .image_bands = true, .measured_trial_only = true, .measured_part_only = true});
}

int RunShownSimulation(platform::ui::Window window, int work, const std::function<int()>& run, bool hide_window) {
  return RunShownSimulation(window, work, run, ShownSimulationPolicy{.hide_window = hide_window});
}

namespace {

// The texture values of a re-predicted formula, from the substrate at the third geometry.
void PredictRecordTexture(const core::WorkRecord& w, const core::GroupedFormula& formula,
                          const core::SlotFormula& slots, float (&texture)[10]) {
  core::TextureValues values{};
  if (core::IsWorkSlotCoatType(w.CoatType))
    engine::PredictTextureSlots(slots.Ids, slots.Amounts, slots.Layers, slots.Classes, values,
                                w.SubstrateSpectra[2].data());
  else
    engine::PredictTexture(engine::GroupsOf(formula), values, w.SubstrateSpectra[2].data());
  std::copy(values.begin(), values.end(), texture);
}

// Only row 3 of each angle's statistics is replaced; the other rows keep what they held. The
// prediction works from the grouped formula, whatever the coat type.
void PredictRecordImageBands(const core::WorkRecord& w, const core::GroupedFormula& formula,
                             core::ImageStatFields& stats) {
  engine::ImageBandValues bands{};
  engine::PredictImageBands(engine::GroupsOf(formula), bands, w.SubstrateSpectra[2].data());
  for (int a = 0; a < engine::kImageAngleCount; ++a)
    for (int b = 0; b < engine::kImageBandCount; ++b) stats.Rows[a][3][b] = bands[a][b];
}

}  // namespace

void StoreShownSimulation(int work, const ShownSimulationPolicy& policy, bool texture, bool image_bands) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  // The clamp keeps the reference within the table: a CurrentOutput of -1 refers to output 0.
  core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  double de[10];
  if (trial) {
    core::HistoryRecord& h = core::HistoryTable[t];
    // Done before the prediction, which is handed this work record, and before the work is written
    // below.
    if (policy.step_amount_to_work) engine::BatchSize(w) = engine::FinalWeight(h);
    // The appearance branch comes first and ignores the texture and image_bands arguments, because
    // its call already receives the record's image statistics and texture values.
    if (policy.repredict && policy.appearance) {
      PredictRecordAppearance(w, {h.Formula, h.Slots, h.TrialSpectra, h.ColourValues, h.ImageStats, h.TextureValues});
      if (h.TrialKind == 2) h.TrialKind = 1;  // the measurement no longer belongs to the formula
    } else if (policy.repredict) {
      // Saved because the prediction is given the whole record to fill. Under measured_trial_only
      // a kind other than 2 is put back afterwards, so kind 0 stays 0, while a trial that was 2
      // takes the kind the prediction leaves.
      const std::int32_t kind = h.TrialKind;
      (policy.measured_part_only ? PredictTrialMeasuredPart : PredictTrialFormula)(w, h.Formula, h, de);
      if (policy.measured_trial_only && kind != 2) h.TrialKind = kind;
      if (texture) PredictRecordTexture(w, h.Formula, h.Slots, h.TextureValues);
      if (image_bands) PredictRecordImageBands(w, h.Formula, h.ImageStats);
    }
    core::AccessHistoryData(work, t, core::kHistoryWrite);
    if (policy.step_amount_to_work) core::AccessTargetData(work, core::kTargetWrite);
    if (policy.repredict) core::ReferenceCorrectionSwitch.store(0);
  } else {
    if (policy.repredict && policy.appearance) {
      PredictRecordAppearance(w,
                              {o.Formula, o.Slots, o.PredictedSpectra, o.ColourValues, o.ImageStats, o.TextureValues});
    } else if (policy.repredict) {
      // The predictors fill a history record, so a candidate borrows a temporary one. Its own
      // spectra go in first because measured_part_only replaces just part of them, and the rest
      // must survive the copy back. Only the spectra and the 40 colour values return; texture and
      // image bands are predicted straight into the candidate.
      auto scratch = std::make_unique<core::HistoryRecord>();
      scratch->Slots = o.Slots;
      scratch->TrialSpectra = o.PredictedSpectra;
      (policy.measured_part_only ? PredictTrialMeasuredPart : PredictTrialFormula)(w, o.Formula, *scratch, de);
      o.PredictedSpectra = scratch->TrialSpectra;
      std::copy(&scratch->ColourValues[0][0], &scratch->ColourValues[0][0] + 40, &o.ColourValues[0][0]);
      if (texture) PredictRecordTexture(w, o.Formula, o.Slots, o.TextureValues);
      if (image_bands) PredictRecordImageBands(w, o.Formula, o.ImageStats);
    }
    if (policy.appearance || policy.outputs_first_image)
      core::WriteOutputsFirstImageOnly(work);
    else
      core::AccessOutputData(work, core::kOutputWriteAll, 0);
  }
}

int RunShownSimulation(platform::ui::Window window, int work, const std::function<int()>& run,
                       const ShownSimulationPolicy& policy) {
  if (work < 0 || work >= core::kWorkCount) return platform::ui::IDCANCEL;
  core::WorkRecord& w = core::WorkTable[work];
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  const int t = core::CurrentHistoryStep;
  core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  const std::int32_t kept_coat = w.CoatType;
  // Only step -1 shows a candidate; a trial is simulated in the work's own coat type.
  const bool substitute = policy.candidate_coat_type && t == -1;
  if (substitute) w.CoatType = database::OutputCoatType(o);
  if (policy.texture_from_target) core::TextureKind = w.TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
  const bool texture = policy.texture_from_target && core::TextureKind == 3;
  // Both flags are fixed before the dialog runs, so a later change of TextureKind does not alter
  // what is stored. With texture_from_target the kind is 3 or 0 here, which leaves image_bands
  // false.
  const bool image_bands = policy.image_bands && (core::TextureKind == 1 || core::TextureKind == 2);
  if (policy.evaluate) {
    // Cleared first, so an evaluation that returns 0 leaves the switch off rather than at its
    // earlier value.
    core::ReferenceCorrectionSwitch.store(0);
    // Any step above 0 counts as measured, step 0 only with TrialKind 2. Step 3 therefore
    // evaluates kind 0, while step 0 with TrialKind 1, or a candidate at step -1, uses
    // untried_evaluation_kind, 1 by default.
    const bool measured = t > 0 || (t == 0 && core::HistoryTable[0].TrialKind == 2);
    const int kind = measured ? 0 : policy.untried_evaluation_kind;
    if (database::EvaluateSlot(work, kind) != 0) {
      if (policy.appearance) database::PredictTrialTextures(work, kind);
      core::ReferenceCorrectionSwitch.store(1);
    }
  }
  // Read before the window shrinks to nothing, since the restore at the end needs the old position
  // and size.
  const platform::gfx::Rect placed = window.GetWindowRect();
  if (policy.hide_window) window.MoveWindow(0, 0, 0, 0);
  // An empty run counts as a cancel, so nothing is stored.
  const int answer = run ? run() : platform::ui::IDCANCEL;
  // Must come before the coat type is put back: the texture prediction chooses between slots and
  // groups by w.CoatType, and a candidate has to be predicted in the type it was simulated in.
  if (answer == platform::ui::IDOK) StoreShownSimulation(work, policy, texture, image_bands);
  if (substitute) w.CoatType = kept_coat;
  if (policy.hide_window)
    window.MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
  return answer;
}

}  // namespace app
