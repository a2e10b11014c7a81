#pragma once
// The touch job page's steps as the engine works on them: a step's formula, additions and
// volumes between the history records and the engine's values, the prediction and colour
// values of a step, and the engine's entries a correction and the add-on run with; and the
// page's CALCULATION on them, which shows nothing itself: the page draws through a view.

#include <functional>

#include "core/data/work_tables.h"
#include "engine/recipe/touch_addon.h"
#include "engine/recipe/touch_calculation.h"
#include "engine/recipe/touch_steps.h"

namespace app::touch {

// The step's formula of a history record or a candidate, and the step back into a record.
engine::StepFormula StepFormulaOf(const core::HistoryRecord& step);
engine::StepFormula StepFormulaOf(const core::OutputRecord& candidate);
void StoreStepFormula(const engine::StepFormula& formula, core::HistoryRecord& step);
engine::StepAdditions StepAdditionsOf(const core::HistoryRecord& step);
void StoreStepAdditions(const engine::StepAdditions& additions, core::HistoryRecord& step);
engine::StepVolumes VolumesOf(core::HistoryRecord& step);
void StoreVolumes(const engine::StepVolumes& volumes, core::HistoryRecord& step);

// The prediction of a step's formula over the work's substrate.
void PredictStep(const engine::StepFormula& formula, core::AngleSpectra& out);
// The mean colour difference over the geometries the instrument does not leave out.
double MeanDifference(const core::AngleSpectra& target, const core::AngleSpectra& sample);
// The step's colour values: its trial's Lab less the target's, and the difference.
void StoreColourValues(core::HistoryRecord& step, const core::AngleSpectra& target);
bool HasSpectrum(const core::AngleSpectra& spectra);
// What a reloaded job of work `w` shows: its last used step, the first step's candidate and
// the texture its target asks for.
void ShowReloadedJob(const core::WorkRecord& w);

// The engine's entries the corrections and the add-on run with, for the current work.
engine::CorrectionHooks EngineCorrectionHooks();
engine::AddOnHooks EngineAddOnHooks(engine::JobScreen screen);

// The work screen's adopted add-on formula `f` takes the additives of the formula the tries
// started from, each layer's refitted to what its colorants leave (kind-5 additives keep theirs).
void RefitTrialAdditives(const engine::LayerPlan& plan, const engine::StepFormula& base, engine::StepFormula& f);

// The recalculation of the current work's step `step` after its amounts changed: with
// `drop_emptied` a colorant left at 0 leaves the formula (a three-coat step's first flop control,
// or slot `slot` of the three-coat variant); the step is marked calculated, the two-can types get
// their additive rules (per can with `two_cans`) and prediction, an appended step after the first
// its additions to the step before, and the step its colour values; then it is stored. Nothing
// happens without a step.
void RecalculateStep(int step, bool drop_emptied, int slot, bool two_cans);

// The base paints the work screen's calculation may use: the paint line's fixed set for the
// coat type, unpriced ones left out, the line's pairs written to the substitute table; the
// work's second selection set is cleared.
void SelectCalculationColorants(core::WorkRecord& work);
// The colorants the toner add-on may try: the paint line's list for the coat type (line 0
// tells a one-coat solid from a two-coat one), unpriced ones left out, as the work's first
// selection set; the line's pairs go into the substitute table, whose other entries stay.
void PresetTonerColorants(core::WorkRecord& work);

// The toner add-on's request for a step: the formula the tries start from (the step's own
// paints with the step before's amounts, or at the first step the corrected formula) and,
// per group, the offered colorants that are not in that formula's group already.
engine::AddOnRequest AddOnRequestOf(const core::WorkRecord& work, engine::JobScreen screen,
                                    const engine::StepFormula& loaded, const engine::StepFormula& working,
                                    const engine::StepVolumes& volumes, int step);

// A CALCULATION of the current work's shown step (or, without one, of the chosen candidate).
struct StepCalculation {
  int job = 0;
  int candidate = 0;  // the output row the first step is taken from
  engine::JobScreen screen = engine::JobScreen::kScreenThree;
  bool two_cans = false;
  double shown_target_volume = 0;  // the (only or top) can's target on the page: a first step's volume
  bool automatic_add_on = true;
  double shown_base_target_volume = 0;  // the base can's, with two cans
};

enum class CalculationStart { kReady, kNotExecuted, kNoTarget };

// The checks before a calculation, with what they settle on the way: the sparkle grades the
// target lacks (kept even when the target is missing), the texture kind, the job condition.
CalculationStart PrepareStepCalculation(const StepCalculation& calculation);

// What the page shows while a calculation runs: the formula the correction starts from, which
// the progress panel compares with the target; the panel of a stage (0 the correction, 1 the
// storing), a try of the toner add-on (cycle, of count), and the pause after the correction.
struct StepCalculationView {
  std::function<void(const engine::StepFormula& loaded)> reference;
  std::function<void(int kind)> progress;
  std::function<void(const engine::StepFormula& formula, int cycle, int count)> show_try;
  std::function<void()> pause;
  // The panel before the add-on's first try, in the correction's first stage; optional.
  std::function<void()> add_on_start;
  // The add-on's caption once its tries are done, without a counter, over the last try it
  // scored (null when it scored none); optional.
  std::function<void(const engine::StepFormula* last)> add_on_end;
};

// The correction of the step (the candidate becoming the first step when there is none),
// the toner add-on when it runs, the additive rules; the step stored and written. A refused
// correction stores nothing and leaves the work's correction mode as it was.
engine::CorrectionStatus RunStepCalculation(const StepCalculation& calculation, const StepCalculationView& view);

}  // namespace app::touch
