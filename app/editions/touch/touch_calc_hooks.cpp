#include "app/editions/touch/touch_calc_hooks.h"

#include <algorithm>

#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/additive_rules.h"
#include "engine/recipe/touch_presets.h"

namespace app::touch {

MainWindowSetup TouchSetup() {
  MainWindowSetup setup;
  setup.periods.formulation_ms = 1000;
  setup.periods.correction_ms = 200;
  setup.periods.weight_correction_ms = 200;
  // The touch screens store a work's target at its first image angle only.
  setup.policy.target_first_image_only = true;
  // Its outputs are written at every image angle, where the text writes them at the first
  // only: the reads after a write take every angle, and would bring back, beside the new
  // results, the records an earlier run left at the other angles.
  return setup;
}

bool TakeSecondPass(double best_objective, int& pass) {
  if (pass != 0 || !(best_objective > kSecondPassObjective)) return false;
  pass = 1;
  return true;
}

namespace {

constexpr int kSolidCoat = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);

// A grouped result on its coat type: a one-coat solid without its base gets the base
// colorant to fill up to 100 %, then the additive rules and the paint line's base.
void CompleteGroupedResult(core::OutputRecord& r, int coat, int base, int solid_kind) {
  core::GroupedFormula& f = r.Formula;
  if (coat == kSolidCoat) {
    double sum = 0;
    for (int s = 0; s < 6 && f.Ids[s] != -1; ++s) sum += f.Amounts[s];
    // Without a must-use flop control and a marked white there is no base: its share is not
    // written into the empty slot, where the sums that add every slot's amount would count it.
    if (f.Ids[core::kFlopSlot0] == -1 && base >= 0) {
      f.Ids[core::kFlopSlot0] = base;
      f.Amounts[core::kFlopSlot0] = 100.0 - sum;
    }
  }
  std::int32_t a_ids[6], m_ids[3], p_ids[3], f_ids[3];
  double a[6], m[3], p[3], fl[3];
  std::int32_t* ids[4] = {a_ids, m_ids, p_ids, f_ids};
  double* amounts[4] = {a, m, p, fl};
  const int starts[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  const int counts[4] = {6, 3, 3, 3};
  for (int g = 0; g < 4; ++g)
    for (int s = 0; s < counts[g]; ++s) ids[g][s] = f.Ids[starts[g] + s], amounts[g][s] = f.Amounts[starts[g] + s];
  engine::ApplyAdditiveRules(a_ids, a, m_ids, m, p_ids, p, f_ids, fl, r.ExtraIds, r.ExtraAmounts, 0);
  for (int g = 0; g < 4; ++g)
    for (int s = 0; s < counts[g]; ++s) f.Ids[starts[g] + s] = ids[g][s], f.Amounts[starts[g] + s] = amounts[g][s];
  if (coat == kSolidCoat && f.Ids[0] != -1 && f.Ids[core::kFlopSlot0] != -1)
    ApplyPaintLineBase(f, r.ExtraIds, r.ExtraAmounts, core::PaintType, solid_kind);
}

}  // namespace

void CompleteSolidResults(int job) {
  if (job < 0 || job >= core::kWorkCount) return;
  core::WorkRecord& work = core::WorkTable[job];
  // The base colorant: the lowest must-use flop-control colorant of the work, else TiO2.
  int base = core::StdTiO2Index;
  for (int c = 0; c < 100; ++c)
    if (work.SelectionStates[3][c] == 2) {
      base = c;
      break;
    }
  // Results of the combination stage are solids; the database stage keeps each hit's own type.
  const bool combination_stage = core::CalcProgressBlock.CalcStage.load() == 0;
  const std::int32_t kept = work.CoatType;
  for (core::OutputRecord& r : core::OutputTable) {
    if (r.PredictedSpectra[0][0] == 0.0) break;
    if (combination_stage) r.OutputMark1 = static_cast<std::int16_t>(kSolidCoat);
    work.CoatType = r.OutputMark1;  // the additive rules read the work's coat type
    if (core::IsGroupedCoatType(r.OutputMark1)) {
      CompleteGroupedResult(r, r.OutputMark1, base, work.SolidCoatKind);
      continue;
    }
    core::SlotFormula& sf = r.Slots;
    const bool two_layers = std::find(std::begin(sf.Layers), std::end(sf.Layers), 1) != std::end(sf.Layers);
    engine::ApplySlotAdditiveRules(sf.Ids, sf.Amounts, sf.Layers, sf.Classes, r.ExtraIds, r.ExtraAmounts,
                                   two_layers ? 1 : 0);
  }
  work.CoatType = kept;
}

void ApplyPaintLineBase(core::GroupedFormula& f, std::int16_t (&additive_ids)[10], float (&additives)[10],
                        int paint_line, int solid_kind) {
  if (paint_line != 4 && paint_line != 5) return;
  const double base = paint_line == 4 ? 60.0 : 30.0;
  double sum = 0;
  for (int s = 0; s < 6; ++s)
    if (f.Ids[s] != -1) sum += f.Amounts[s];
  if (f.Ids[core::kFlopSlot0] != -1) sum += f.Amounts[core::kFlopSlot0];
  additive_ids[0] = static_cast<std::int16_t>(paint_line == 4 ? (solid_kind == 0 ? 7 : 6) : (solid_kind == 0 ? 5 : 4));
  additives[0] = static_cast<float>(base);
  // A result without amounts keeps them: there is nothing to share out.
  if (!(sum > 0)) return;
  const double factor = (100.0 - base) / sum;
  for (int s = 0; s < 6; ++s)
    if (f.Ids[s] != -1) f.Amounts[s] *= factor;
  if (f.Ids[core::kFlopSlot0] != -1) f.Amounts[core::kFlopSlot0] *= factor;
}

bool PrepareSolidCcm(int job, int pass) {
  if (job < 0 || job >= core::kWorkCount) return false;
  core::WorkRecord& w = core::WorkTable[job];
  engine::PresetPrices prices;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 100; ++i) prices[c][i] = core::ColorantCost[c][i];
  // The solid job condition: geometries 2, 4 and 6 weighted, every priority but the texture's.
  static constexpr std::int16_t kAngles[6] = {0, 40, 0, 100, 0, 80};
  static constexpr std::uint8_t kPriorities[10] = {100, 100, 100, 100, 100, 100, 100, 100, 0, 100};
  std::copy(std::begin(kAngles), std::end(kAngles), w.Tolerance.GravFactor);
  std::copy(std::begin(kAngles), std::end(kAngles), w.AngleWeights);
  std::copy(std::begin(kPriorities), std::end(kPriorities), w.PriorityIntensities);
  std::fill(std::begin(w.TextureWeights), std::begin(w.TextureWeights) + 10, std::uint8_t{0});
  // Without a preset the selection and the substitutes stay cleared: a line that has none
  // calculates nothing.
  static engine::SolidCcmPreset preset;
  const bool preset_found = engine::PresetSolidCcm(core::PaintType, w.SolidCoatKind, pass, prices, preset);
  // The four classes of the solid's one layer; a second layer's selection stays the work's.
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 100; ++i) {
      w.SelectionStates[c][i] = preset.states[c][i];
      core::LowAmountSubstitute[c][i] = preset.low[c][i];
      core::HighAmountSubstitute[c][i] = preset.high[c][i];
      core::HighAmountLimit[c][i] = preset.high_threshold[c][i];
    }
  w.ColorantCounts[core::kAbsorption] = 3;
  w.JobFlags[0] = 0;
  core::WorkFormulaOrigin[static_cast<std::size_t>(job)] = 1;
  const core::ScopedMeasureType first_image(1);
  core::AccessTargetData(job, core::kTargetWrite);
  core::CalcProgressBlock.CalcStage.store(0);
  return preset_found;
}

void TouchEditionHooks::StartPollTimer(int period_ms) {
  if (window_.start_timer) window_.start_timer(period_ms);
}
void TouchEditionHooks::StopPollTimer() {
  if (window_.stop_timer) window_.stop_timer();
}
void TouchEditionHooks::DrawProgress() {
  if (window_.draw_progress) window_.draw_progress();
}
void TouchEditionHooks::ShowMessage(std::string_view text) {
  if (window_.message) window_.message(text);
}
void TouchEditionHooks::RedrawResultPanels() {
  if (window_.redraw_results) window_.redraw_results();
}
void TouchEditionHooks::ReloadCurrentWork() {
  if (window_.reload) window_.reload();
}
void TouchEditionHooks::Repaint() {
  if (window_.repaint) window_.repaint();
}
void TouchEditionHooks::PauseAfterStop() {
  if (window_.pause) window_.pause(kStopPauseMs);
}

void TouchEditionHooks::ReportRunEnd(int status, std::string_view text) {
  if (status != core::kCalcStopped) return ShowMessage(text);
  DrawProgress();
  PauseAfterStop();
}

int TouchEditionHooks::ChooseFormulationMode(int job) {
  // The references are evaluated after this, in the preparation every window's dispatch runs,
  // where the text evaluates first: the evaluation reads the target and the formula database,
  // which the write and the reload leave as they were.
  core::AccessOutputData(job, core::kOutputWriteAll, 0);
  ReloadCurrentWork();
  return kCalcModeCombinationSearch;
}

int TouchEditionHooks::TextureKindOf(int job, int trial) {
  if (job >= 0 && job < core::kWorkCount && core::IsSolid(core::WorkTable[job].CoatType)) return 0;
  return EditionHooks::TextureKindOf(job, trial);
}

void TouchEditionHooks::PostProcessResults(int job) {
  if (job < 0 || job >= core::kWorkCount) return;
  CompleteSolidResults(job);
  // The core stored the worker's rows before this completion and reads them back next: the
  // completed rows are what the work keeps.
  core::AccessOutputData(job, core::kOutputWriteAll, 0);
}

bool TouchEditionHooks::SecondPassWanted(int job) {
  // The done count goes back to 0 before a second pass starts rather than after it: zeroed
  // under the second worker, its count would show fewer combinations done than it has.
  core::CalcProgressBlock.calculationsDone.store(0);
  if (!TakeSecondPass(core::CalcProgressBlock.bestScore.load(), pass_)) return false;
  // The second pass searches the wider preset of the paint line.
  if (prepare_) return prepare_(job, pass_);
  return true;
}

}  // namespace app::touch
