// The steps of the touch job page: a step loaded into the screen and stored from it, what the
// step shown holds (for the step bar and the band's prompt), the moves along the step track,
// CALCULATION, the reading of the trial colour and the return from the job history.

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "app/editions/touch/hrw_history.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_job_screen.h"
#include "app/editions/touch/touch_job_shared.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/touch_calculation.h"
#include "engine/recipe/touch_steps.h"
#include "gui/measurement/open.h"
#include "instruments/model_traits.h"

namespace app::touch {

namespace ui = platform::ui;
using job_page::FirstQuantity;
using job_page::Language;
using job_page::SetJobOf;
using job_page::WeighState;

namespace {

// The pause after a correction, before the add-on decision.
constexpr int kCorrectionPauseMs = 300;
constexpr int kCompletePauseMs = 500;

}  // namespace

void TouchJobScreen::LoadStepIntoScreen() {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const bool append = w.CorrectionType != 0;
  const bool two = tables_.layout->cans == 2;
  const double top = engine::BatchSize(w);
  const double base = engine::BaseBatchSize(w);
  SetJobOf(state_, tables_.layout->cans);
  const int step = core::CurrentHistoryStep;
  engine::StepFormula formula, previous;
  engine::StepAdditions additions;
  engine::RowSource source;
  if (two) {
    source.first_quantity[0] = FirstQuantity(append, base, core::SettingsBlock.WorkScreenBytes[3]);
    source.first_quantity[1] = FirstQuantity(append, top, core::SettingsBlock.WorkScreenBytes[4]);
  } else {
    source.first_quantity[0] = FirstQuantity(append, top, core::SettingsBlock.WorkScreenBytes[3]);
  }
  if (step >= 0 && step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[step];
    formula = StepFormulaOf(h);
    additions = StepAdditionsOf(h);
    source.formula = &formula;
    source.additions = &additions;
    source.step = step;
    if (step >= 1) {
      previous = StepFormulaOf(core::HistoryTable[step - 1]);
      source.previous = &previous;
    }
    // The only can, or the base can, then the top can.
    source.quantity[0] = two ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
    source.quantity_before[0] = two ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h);
    if (two) {
      source.quantity[1] = engine::FinalWeight(h);
      source.quantity_before[1] = engine::WeightBeforeAdding(h);
    }
    predicted_ = h.TrialSpectra;
    std::copy(std::begin(h.TextureValues), std::end(h.TextureValues), texture_.begin());
  } else {
    core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
    // A candidate's rows follow its own coat type where it has one (a database hit's may not be
    // the job's); a calculated one has none and takes the job's.
    SetJobOf(state_, tables_.layout->cans, database::OutputCoatType(o));
    formula = StepFormulaOf(o);
    source.formula = &formula;
    predicted_ = o.PredictedSpectra;
    std::copy(std::begin(o.TextureValues), std::end(o.TextureValues), texture_.begin());
  }
  state_.ShowStep(step, source);
  SetJobOf(state_, tables_.layout->cans);  // the rows go back by the job's own coat type
  rows_at_load_ = state_.rows().rows();
  LoadPanelImages();
  RefreshAmountTexts();
}

void TouchJobScreen::SaveStepFromScreen(bool keep_appearance) {
  const int step = core::CurrentHistoryStep;
  const int coat = core::WorkTable[core::CurrentWork].CoatType;
  engine::StepFormula f;
  // The percentages are taken of the cans' totals as the rows now sum, a candidate's too.
  state_.rows().RefreshTotals();
  if (step >= 0 && step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[step];
    engine::StepAdditions a = StepAdditionsOf(h);
    state_.rows().Store(coat, f, &a);
    StoreStepFormula(f, h);
    StoreStepAdditions(a, h);
    // The formula keeps the colour predicted for it; a read step keeps the colour measured.
    if (h.TrialKind != 2) {
      h.TrialSpectra = predicted_;
      if (!keep_appearance) std::copy(texture_.begin(), texture_.end(), std::begin(h.TextureValues));
    }
    // What each can holds goes with its proportions: a typed amount or can total is the
    // step's quantity.
    const engine::CanTotals& totals = state_.rows().totals();
    if (tables_.kind == engine::JobScreen::kWorkScreen) {
      engine::BaseFinalWeight(h) = totals.actual[0];
      engine::FinalWeight(h) = totals.actual[1];
      if (step != 0) {
        engine::BaseWeightBeforeAdding(h) = totals.remain[0];
        engine::WeightBeforeAdding(h) = totals.remain[1];
      }
    } else {
      engine::FinalWeight(h) = totals.actual[0];
      if (step != 0) engine::WeightBeforeAdding(h) = totals.remain[0];
    }
  } else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    state_.rows().Store(coat, f, nullptr);
    o.Formula = f.grouped;
    o.Slots = f.slots;
    std::copy(std::begin(f.additive_ids), std::end(f.additive_ids), o.ExtraIds);
    std::copy(std::begin(f.additives), std::end(f.additives), o.ExtraAmounts);
    o.PredictedSpectra = predicted_;
    if (!keep_appearance) std::copy(texture_.begin(), texture_.end(), std::begin(o.TextureValues));
  }
}

engine::TrialState TouchJobScreen::CurrentTrialState() const {
  engine::TrialState t;
  t.step = core::CurrentHistoryStep;
  if (t.step >= 0 && t.step < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[t.step];
    t.kind = h.TrialKind;
    t.base_state = WeighState(h, 0);
    t.top_state = WeighState(h, 1);
  }
  t.unsaved_edits = HasUnsavedEdits();
  return t;
}

bool TouchJobScreen::HasUnsavedEdits() const {
  engine::JobStep first;
  const engine::JobStep* first_step = nullptr;
  if (core::CurrentHistoryStep >= 0) {
    const core::HistoryRecord& h = core::HistoryTable[0];
    first.kind = h.TrialKind;
    first.weigh_state[0] = WeighState(h, 0);
    first.weigh_state[1] = WeighState(h, 1);
    first_step = &first;
  }
  return engine::HasUnsavableBasePaintChange(core::CurrentHistoryStep, engine::BasePaintsChanged(state_.rows().rows()),
                                             first_step);
}

engine::GuidanceFlags TouchJobScreen::StepFlags() const {
  const int step = core::CurrentHistoryStep;
  engine::GuidanceFlags flags;
  // Typed amounts leave both calculating and weighing open; a base paint that cannot be kept
  // leaves only the weighing.
  flags.formula = HasUnsavedEdits();
  if (step >= 0 && step < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    flags.formula = flags.formula || h.TrialKind >= 1;
    flags.read = h.TrialKind == 2;
    flags.base_state = WeighState(h, 0);
    flags.top_state = WeighState(h, 1);
  }
  return flags;
}

int TouchJobScreen::GuidanceStep() const {
  return engine::GuidanceStep(*tables_.layout, core::WorkTable[core::CurrentWork].CorrectionType != 0,
                              core::CurrentHistoryStep, StepFlags());
}

void TouchJobScreen::SendGuidanceStep(int step) {
  if (host_.guidance) host_.guidance(tables_.layout->guidance_set, step);
}

bool TouchJobScreen::StepOpen() const {
  const int step = core::CurrentHistoryStep;
  if (step < 0 || step >= core::kHistorySteps) return true;
  const core::HistoryRecord& h = core::HistoryTable[step];
  return h.TrialKind != 2 && WeighState(h, 0) < 1 && WeighState(h, 1) < 1;
}

bool TouchJobScreen::EvaluateJob(int kind) {
  const bool evaluated = database::EvaluateSlot(core::CurrentWork, kind) != 0;
  core::ReferenceCorrectionSwitch.store(evaluated ? 1 : 0);
  return evaluated;
}

void TouchJobScreen::OnHistoryArea() {
  const int before = core::CurrentHistoryStep;
  RunJobHistory(tables_.layout->cans == 2 ? 1 : 0);
  // A step deleted there moves the current step back, and the trend graph shows it.
  if (core::CurrentHistoryStep != before) {
    first_visible_ = std::max(core::CurrentHistoryStep - 3, 0);
    // The work screen's over-coat thickness starts again with another step; screen three's one
    // can neither shows nor applies it, so there this changes nothing.
    state_.ResetThickness();
  }
  LoadStepIntoScreen();
  // The appearance values are those of the formula on the table, whatever the step stored.
  PredictDisplayedFormulation(PredictionPart::kTexture, PredictionMode::kInEitherMode);
  // The band's prompt follows the step the history left current.
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::RecalculateCurrentTrial(int mode, int slot) {
  const int step = core::CurrentHistoryStep;
  if (step < 0 || step >= core::kHistorySteps) return;
  RecalculateStep(step, mode == 1, slot, tables_.layout->cans == 2);
  LoadStepIntoScreen();
  PredictDisplayedFormulation(PredictionPart::kAll, PredictionMode::kInEitherMode);
  state_.SetFormEdit(true);
}

void TouchJobScreen::StepTrial(int x) {
  const int thumb = ThumbWidth();
  const engine::StepTrack track{35 + thumb, 291 - thumb, 7};
  const int from = core::CurrentHistoryStep;
  // Between the two arrows the track does nothing; an arrow that cannot move is refused.
  if (x >= track.left && x <= track.right) return;
  const engine::StepPosition to = engine::StepAfterTap(track, {from, first_visible_}, x);
  if (to.step < 0 || to.step >= core::kHistorySteps) return;
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  engine::JobStep from_step;
  if (from >= 0) {
    const core::HistoryRecord& h = core::HistoryTable[from];
    from_step.kind = h.TrialKind;
    from_step.weigh_state[0] = WeighState(h, 0);
    // One can has no top can to wait for.
    from_step.weigh_state[1] = tables_.layout->cans == 2 ? WeighState(h, 1) : WeighState(h, 0);
  }
  // Without a trial shown, trial 0 may still hold another candidate's batch: moving onto it is
  // a change of candidate.
  const int step_candidate = core::HistoryTable[0].StepValue;
  const auto refuse = [this] {
    Message(
        Text3{"Can not perform this operation.", "その操作は出来ません", "Can not perform this operation."}.Current(),
        true);
  };
  switch (engine::CheckStepMove(from, to.step, w.CorrectionType != 0, from >= 0 ? &from_step : nullptr, step_candidate,
                                core::CurrentOutput)) {
    case engine::StepMoveCheck::kRefused:
      return refuse();
    case engine::StepMoveCheck::kAskCandidateChange:
      // The question exists in the edition's three languages only; another one is refused, and
      // so is a No.
      if (!core::IsTouchLanguage(core::CurrentLanguage)) return refuse();
      if (TouchMessage(Text3{"Are you sure (Do you agree change candidate No.) ?",
                             "検索候補が変更になります。よろしいですか？", "Thay doi CAND co duoc khong?"}
                           .Current(),
                       platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION |
                           platform::prompt::MB_DEFBUTTON2) != platform::prompt::IDYES)
        return refuse();
      break;
    case engine::StepMoveCheck::kAllowed:
      break;
  }
  // The table's edits stay with the step they were made on: reloading the next step would drop
  // them without a question.
  SaveStepFromScreen();
  const bool two = tables_.layout->cans == 2;
  const auto unweighed = [&](const core::HistoryRecord& h) {
    return WeighState(h, 0) == 0 && (!two || WeighState(h, 1) == 0);
  };
  const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  if (from == -1 && unweighed(core::HistoryTable[0]) && HasSpectrum(core::OutputTable[candidate].PredictedSpectra)) {
    // The first step comes from the candidate, and says which one; a weighed first step keeps
    // what is in its cans.
    engine::JobStep first;
    int source = -1;
    engine::TakeOverCandidate(StepFormulaOf(core::OutputTable[candidate]), core::CurrentOutput, first, source);
    core::HistoryRecord& h0 = core::HistoryTable[0];
    StoreStepFormula(first.formula, h0);
    h0.StepValue = source;
    // The step's colour goes with the formula it now holds: a move evaluates nothing, so the
    // colour of the candidate it held before would otherwise be shown and stored for it.
    h0.TrialSpectra = core::OutputTable[candidate].PredictedSpectra;
  } else if (from >= 0 && to.step > from && core::HistoryTable[to.step].TrialKind < 1 &&
             unweighed(core::HistoryTable[to.step])) {
    // A correction not yet calculated nor weighed starts again from the step before it: a
    // weighed left-over already stored as its quantity before stays.
    core::HistoryRecord& prev = core::HistoryTable[to.step - 1];
    core::HistoryRecord& next = core::HistoryTable[to.step];
    engine::JobStep p, n;
    p.formula = StepFormulaOf(prev);
    p.quantity[0] = engine::FinalWeight(prev);
    p.quantity[1] = engine::BaseFinalWeight(prev);
    n.quantity_before[0] = engine::WeightBeforeAdding(next);
    n.quantity_before[1] = engine::BaseWeightBeforeAdding(next);
    engine::CarryForward(p, n);
    StoreStepFormula(n.formula, next);
    // The step is mixed in the cans of the step before.
    std::copy(std::begin(prev.CupGrams), std::end(prev.CupGrams), std::begin(next.CupGrams));
    next.TrialKind = n.kind;
    engine::WeightBeforeAdding(next) = n.quantity_before[0];
    engine::FinalWeight(next) = n.quantity[0];
    engine::OtherMaterialsWeight(next) = n.addition_total[0];
    if (two) {
      engine::BaseWeightBeforeAdding(next) = n.quantity_before[1];
      engine::BaseFinalWeight(next) = n.quantity[1];
      engine::BaseOtherMaterialsWeight(next) = n.addition_total[1];
    }
  }
  // A move writes no file: what it prepared is stored by the step that uses it, or when the
  // page is left with its edits kept.
  core::CurrentHistoryStep = to.step;
  first_visible_ = to.first_visible;
  LoadStepIntoScreen();
  state_.ResetView();
  RefreshAmountTexts();
  // The step shows the texture predicted for its formula, whatever the edit mode. A move
  // evaluates nothing: the next paint would write a fresh prediction over the colour the step
  // stored when it was calculated or weighed.
  PredictDisplayedFormulation(PredictionPart::kTexture, PredictionMode::kInEitherMode);
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::OnCalculationButton() {
  const int job = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[job];
  if (core::WorkDbMode[static_cast<std::size_t>(job)] == 2) return;
  const bool append = w.CorrectionType != 0;
  if (const auto refusal = engine::CalculationRefusal(tables_.kind, append, CurrentTrialState())) {
    Message(refusal->For(Language()), true);
    return;
  }
  // A solid CCM of screen 2 still running is stopped (by request, then joined), not calculated.
  // The rows are not written into the tables it owns meanwhile; they stay on the page, and the
  // next step stores them.
  if (core_.Calc().Active()) {
    if (repeat_timer_ != 0) KillTimer(repeat_timer_);
    repeat_timer_ = 0;
    core_.Calc().StopIfRunning();
    Invalidate(false);
    return;
  }
  if (core_.Gate().Busy()) return;  // only a running calculation is reached while busy
  // A candidate of an instrument with image data keeps its appearance values: they were
  // measured or came with the database hit, not predicted.
  SaveStepFromScreen(core::CurrentHistoryStep == -1 && instruments::DeliversSparkle(core::CurrentInstrumentModel));
  const bool two = tables_.layout->cans == 2;
  const StepCalculation calculation{
      job,
      std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1),
      tables_.kind,
      two,
      FirstQuantity(append, state_.TargetVolume(two ? 1 : 0), core::SettingsBlock.WorkScreenBytes[two ? 4 : 3]),
      state_.automatic_add_on(),
      two ? FirstQuantity(append, state_.TargetVolume(0), core::SettingsBlock.WorkScreenBytes[3]) : 0.0};
  // The work screen words these two in the edition's three languages only.
  const bool work_screen = tables_.kind == engine::JobScreen::kWorkScreen;
  const int language = core::CurrentLanguage;
  const bool worded = !work_screen || core::IsTouchLanguage(language);
  switch (PrepareStepCalculation(calculation)) {
    case CalculationStart::kNotExecuted:
      if (worded)
        Message((work_screen ? Text3{"Search Operation not completed.", "検索が完了していません。",
                                     "Tim kiem khong duoc hoan thanh."}
                             : Text3{"VUV or CCM not executed.", "検索(CCM)が完了していません。",
                                     "Tim kiem (CCM) khong duoc hoan thanh."})
                    .Current(),
                false);
      return;
    case CalculationStart::kNoTarget:
      if (worded)
        Message(Text3{work_screen ? "Nothing Target Information." : "No Target Color Information.",
                      "目標色が設定されていません。", "Khong co mau dich."}
                    .Current(),
                false);
      return;
    case CalculationStart::kReady:
      break;
  }
  BusyGate::Hold hold(core_.Gate(), BusyActivity::kInWindowRun);
  StepCalculationView view;
  // The loaded formula's prediction stays with the screen rather than in the shared progress
  // block: the correction runs here, on the user-interface thread, and this screen's progress
  // panel is the only one that reads it.
  view.reference = [this](const engine::StepFormula& f) {
    PredictStep(f, panel_reference_);
    correcting_ = true;
  };
  view.progress = [this](int kind) {
    DrawProgress(kind, 0, 0);
    // COMPLETE stays on show a moment before the page redraws over it.
    if (kind == 1) std::this_thread::sleep_for(std::chrono::milliseconds(kCompletePauseMs));
  };
  view.show_try = [this](const engine::StepFormula& f, int cycle, int count) {
    PredictStep(f, try_spectra_);
    DrawProgress(3, cycle, count);
  };
  // The panel stands in the correction's first stage while the add-on's first tries are
  // optimised, and closes on the add-on's caption over the last try it scored.
  view.add_on_start = [this] { DrawProgress(0, 0, 0); };
  view.add_on_end = [this](const engine::StepFormula* last) {
    if (last != nullptr) PredictStep(*last, try_spectra_);
    DrawProgress(3, 0, 0);
  };
  // The corrected colour stays on show a moment before the add-on decides; the page is held
  // meanwhile, as the whole step holds it.
  view.pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(kCorrectionPauseMs)); };
  const engine::CorrectionStatus status = RunStepCalculation(calculation, view);
  correcting_ = false;
  if (status != engine::CorrectionStatus::kDone) {
    // A weight setting the correction cannot meet is a notice, not an error.
    Message(engine::CorrectionMessage(status, Language()), false);
    Invalidate(false);
    return;
  }
  LoadStepIntoScreen();
  // The panel shows the appearance of the corrected formula on the table: the step keeps its
  // texture values only where the texture kind asked for them, and would otherwise show those
  // of the formula before.
  PredictDisplayedFormulation(PredictionPart::kTexture, PredictionMode::kInEitherMode);
  state_.SetFormEdit(true);
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::ReadTrialColour() {
  const int job = core::CurrentWork;
  const core::WorkRecord& w = core::WorkTable[job];
  const int step = core::CurrentHistoryStep;
  // Without a step there must be a candidate to read the trial of, as for a weighing.
  if (step == -1 && core::CurrentOutput == -1) {
    Refuse({"Candidate selection was not completed.", "候補選択が完了していません。", "Chon CAND chua hoan thanh."});
    return;
  }
  if (step >= 1 && core::HistoryTable[step].TrialKind == 0) {
    Refuse({"Not used.", "現在のステップは未使用です。", "Khong su dung."});
    return;
  }
  if (w.CorrectionType != 0 && step > 0) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    if (WeighState(h, 0) == 0 || (tables_.layout->cans == 2 && WeighState(h, 1) == 0)) {
      Refuse({"Not weighed yet", "塗料は計量されていません。", "Khong can."});
      return;
    }
  }
  // A calculation worker, the loader or a command still under way owns the work tables this
  // reading would write; the reading waits for it, as the gated weighing areas do.
  if (core_.Gate().Busy()) return;
  SaveStepFromScreen();
  const TouchMeasuring measuring = TouchInstrumentOf(core::CurrentInstrumentModel).measuring;
  const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  // The measuring screen starts from the record shown, the trial or, before the first trial,
  // the candidate: its colour, image data and the name of its sample pictures.
  const bool from_step = step >= 0;
  const std::string picture_name =
      core::BuildSampleImagePath(core::kImageSourceWork, from_step ? 2 : 1, job, from_step ? step : candidate, 0, 0);
  core::ClearMeasurementResult();
  if (from_step) {
    core::HistoryRecord& shown = core::HistoryTable[step];
    ExchangeSampleMeasurement(1, shown.TrialSpectra, shown.ImageStats, shown.ImageValues, shown.TextureValues,
                              picture_name, 0);
  } else {
    core::OutputRecord& shown = core::OutputTable[candidate];
    ExchangeSampleMeasurement(1, shown.PredictedSpectra, shown.ImageStats, shown.ImageValues, shown.TextureValues,
                              picture_name, 0);
  }
  bool created = false;
  if (step == -1) {
    core::HistoryTable[0].TrialSpectra = core::OutputTable[candidate].PredictedSpectra;
    core::CurrentHistoryStep = 0;
    created = true;
  }
  // Without a measuring screen only a trial the reading starts takes the candidate's colour;
  // an existing trial keeps its state.
  int result = created ? ui::IDOK : ui::IDCANCEL;
  switch (measuring) {
    case TouchMeasuring::kSensorMemory:
      result = RunTouchMeasure(kMeasureHistoryStep, *this);
      break;
    case TouchMeasuring::kMeasureDialog:
      // The BYK mac i is read in the general measurement window.
      result = gui::measurement::RunMeasureDialog();
      break;
    case TouchMeasuring::kNone:
      break;
  }
  if (result != ui::IDOK) {
    if (created) {
      core::HistoryTable[0].TrialSpectra = {};
      core::CurrentHistoryStep = -1;
    }
    Invalidate(false);
    return;
  }
  const int now = core::CurrentHistoryStep;
  core::HistoryRecord& h0 = core::HistoryTable[0];
  const bool first_never_weighed = WeighState(h0, 0) == 0 && WeighState(h0, 1) == 0;
  if (h0.TrialKind == 0) {
    StoreStepFormula(StepFormulaOf(core::OutputTable[candidate]), h0);
    h0.StepValue = candidate;
  }
  // The first step's quantities are set again only where the reading made it or nothing was
  // weighed into it; a weighed first batch keeps what the scale said.
  if (created || first_never_weighed) {
    const bool append = w.CorrectionType != 0;
    const bool two = tables_.layout->cans == 2;
    // An appended job's first batch holds its first quantity, not the whole target.
    const double top =
        FirstQuantity(append, state_.TargetVolume(two ? 1 : 0), core::SettingsBlock.WorkScreenBytes[two ? 4 : 3]);
    engine::WeightBeforeAdding(h0) = append ? 0 : top;
    engine::FinalWeight(h0) = top;
    if (two) {
      const double base = FirstQuantity(append, state_.TargetVolume(0), core::SettingsBlock.WorkScreenBytes[3]);
      engine::BaseWeightBeforeAdding(h0) = append ? 0 : base;
      engine::BaseFinalWeight(h0) = base;
    }
  }
  core::HistoryRecord& h = core::HistoryTable[now];
  // The sensor-memory screen keeps the appearance values it read in the trial itself.
  if (measuring == TouchMeasuring::kSensorMemory)
    std::copy(std::begin(h.TextureValues), std::end(h.TextureValues), core::MeasurementResult.TextureValues.begin());
  ExchangeSampleMeasurement(1, h.TrialSpectra, h.ImageStats, h.ImageValues, h.TextureValues, picture_name, 1);
  StoreColourValues(h, w.TargetSpectra);
  h.TrialKind = 2;
  h.StepInt16 = 1;
  state_.SetFormEdit(true);
  core::AccessHistoryData(job, now, core::kHistoryWrite);
  // The reading may have given the first step its formula or quantities above: the file keeps
  // them too, not only the step that was read.
  if (now != 0) core::AccessHistoryData(job, 0, core::kHistoryWrite);
  LoadStepIntoScreen();
  pending_evaluation_ = 0;
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

}  // namespace app::touch
