/*
 * Carries paint weights and formulas from the shown candidate or history step into the history
 * records. WpxRemainStart prepares an entry, RunRemainJob passes it through a dialog by way of the
 * global weighing job, and WpxTakeRemainingPaint turns it into coat weights. WpxStepForward then
 * opens the next step from those weights. The functions share the current step, output and
 * correction mix and the work, output and history tables, so the view current at the call decides
 * what they read. Changes are made in memory first and then stored through the Access functions.
 */
#include "app/editions/weighing/wpx_remaining.h"

#include <algorithm>

#include "app/editions/weighing/wpx_search.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/weighing_job.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/weighing/remain_entry.h"
#include "platform/ui/dialog.h"

namespace app {

namespace {

namespace ui = platform::ui;
// Any step outside the history counts as the candidate view, not just a negative one. A false
// result is therefore also the proof that CurrentHistoryStep is a valid index into HistoryTable.
bool CandidateView() { return core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps; }

// The history pager's refusals are in English and Japanese only: another language shows none.
constexpr core::LocalText kRemainNotWeighed{"Not yet completed weighing rest paint. ",
                                            "残塗料の計量が完了していません. "};
constexpr core::LocalText kNoTrial{"Please Set Trial Color.", "トライアルカラーを登録して下さい。"};

// Equal weights pass and leave zero paint. The second cup is compared only when the entry has two.
bool CupAboveGross(const WpxRemainEntry& e) { return e.cup[0] > e.gross[0] || (e.cups == 2 && e.cup[1] > e.gross[1]); }

}  // namespace

int WpxShownCoatType(int work) {
  if (work < 0 || work >= core::kWorkCount) return core::kCoatFree;
  // An output outside the table is drawn to the nearest end, so -1 reads candidate 0.
  const int output = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  return CandidateView() ? database::OutputCoatType(core::OutputTable[output]) : core::WorkTable[work].CoatType;
}

bool WpxRemainLayered(int work) {
  if (work < 0 || work >= core::kWorkCount) return false;
  const bool candidate = CandidateView();
  const int output = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  const int coat = WpxShownCoatType(work);
  // These coat types are layered by their code alone. A multi-layer one depends on its slots,
  // which are looked up below in the candidate or in the shown step.
  if (core::IsLayeredGrouped(coat) || core::IsThreeCoatVariant(coat)) return true;
  if (!core::IsMultiLayer(coat)) return false;
  return candidate ? WpxSlotsMakeTwoCoats(core::kSlotSourceOutput, output)
                   : WpxSlotsMakeTwoCoats(core::kSlotSourceHistory, core::CurrentHistoryStep);
}

std::string_view WpxRemainRefusal(const WpxRemainEntry& e, int language) {
  // The first cup may be 0: a single cup of 0 with 80 gross is accepted as 80 of paint. With two
  // cups, {40, 0} against {120, 90} is refused for the second cup.
  const bool bad = CupAboveGross(e) || (e.cups == 2 && (e.cup[1] == 0.0f || e.gross[1] == 0.0));
  return bad ? gui::weighing::kRemainInvalid.For(language) : std::string_view{};
}

std::string_view WpxRemainBelowCupRefusal(const WpxRemainEntry& e, int language) {
  return CupAboveGross(e) ? gui::weighing::kRemainInvalid.For(language) : std::string_view{};
}

WpxRemainEntry WpxRemainStart(int work) {
  WpxRemainEntry e;
  e.cups = WpxRemainLayered(work) ? 2 : 1;
  // On the candidate view only the number of cups is set; the cup weights stay 0. The gross
  // weights start at 0 in every case.
  if (work < 0 || work >= core::kWorkCount || CandidateView()) return e;
  const core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
  for (int cup = 0; cup < e.cups; ++cup) e.cup[cup] = h.CupGrams[cup];
  return e;
}

// Leaves CurrentHistoryStep alone, so the layered test below judges the formula of the view
// current at the call.
void WpxStartFirstBatch(int work) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  core::HistoryRecord& first = core::HistoryTable[0];
  if (core::CurrentCorrectionMix == 0) {
    engine::WeightBeforeAdding(first) = engine::BatchSize(w);
    engine::BaseWeightBeforeAdding(first) = engine::BaseBatchSize(w);
  } else if (WpxRemainLayered(work)) {
    // Default quantity 0 belongs to the base coat and 1 to the coat over it; a single coat takes
    // quantity 0 as its main weight.
    engine::WeightBeforeAdding(first) = core::DefaultBatchQuantity[1];
    engine::BaseWeightBeforeAdding(first) = core::DefaultBatchQuantity[0];
  } else {
    engine::WeightBeforeAdding(first) = core::DefaultBatchQuantity[0];
  }
  // Nothing has been added yet, so each final weight equals the weight before adding.
  engine::FinalWeight(first) = engine::WeightBeforeAdding(first);
  engine::BaseFinalWeight(first) = engine::BaseWeightBeforeAdding(first);
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
}

// Does not check the entry: a cup above its gross weight would be stored as a negative amount, so
// the refusals have to be asked beforehand.
void WpxTakeRemainingPaint(int work, const WpxRemainEntry& e) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  const bool layered = e.cups == 2;
  if (CandidateView()) {
    // The candidate becomes the first batch: its formula, additives and source, not its spectra.
    const int output = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
    core::OutputRecord& o = core::OutputTable[output];
    core::HistoryRecord& first = core::HistoryTable[0];
    // A coat type of -1 in the candidate leaves the work's own in place.
    if (database::OutputCoatType(o) != -1) w.CoatType = database::OutputCoatType(o);
    first.Formula = o.Formula;
    first.Slots = o.Slots;
    std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), first.ExtraIds);
    std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), first.ExtraAmounts);
    StepSourceCandidate(first) = output;
    // Only an appended batch takes the default quantities here; otherwise the weights already in
    // the record stand.
    if (core::CurrentCorrectionMix == 1) {
      engine::WeightBeforeAdding(first) = layered ? core::DefaultBatchQuantity[1] : core::DefaultBatchQuantity[0];
      if (layered) engine::BaseWeightBeforeAdding(first) = core::DefaultBatchQuantity[0];
    }
    // For the coats in the entry these are overwritten below by what is left in the cups. With a
    // single cup the base weight set here remains.
    engine::FinalWeight(first) = engine::WeightBeforeAdding(first);
    engine::BaseFinalWeight(first) = engine::BaseWeightBeforeAdding(first);
    // Leaves the candidate view, so the code below works on the first batch.
    core::CurrentHistoryStep = 0;
  }
  const int step = core::CurrentHistoryStep;
  core::HistoryRecord& h = core::HistoryTable[step];
  if (layered) {
    // Cup 0 holds the base coat and cup 1 the coat over it. Gross {150, 90} with cups {50, 40}
    // gives 100 of base and 50 of the upper coat.
    engine::BaseFinalWeight(h) = e.gross[0] - e.cup[0];
    engine::FinalWeight(h) = e.gross[1] - e.cup[1];
    // State 2 is what WpxStepForward asks of an appended step before it lets the pager go on.
    WpxWeighState(h, 0) = 2;
    WpxWeighState(h, 1) = 2;
  } else {
    engine::FinalWeight(h) = e.gross[0] - e.cup[0];
    WpxWeighState(h, 0) = 2;
  }
  core::AccessHistoryData(work, step, core::kHistoryWrite);
  core::AccessTargetData(work, core::kTargetWrite);
}

// The order of the tests decides which refusal is reported, and nothing is changed until all have
// passed.
WpxForward WpxStepForward(int work, int candidate, const std::function<bool()>& confirm_change) {
  if (work < 0 || work >= core::kWorkCount) return WpxForward::kLastStep;
  core::WorkRecord& w = core::WorkTable[work];
  if (w.WorkEditionFlag == 1) return WpxForward::kRadarFormula;
  const int t = core::CurrentHistoryStep;
  const int shown = std::clamp(candidate, 0, core::kOutputCount - 1);
  // A zero in the first predicted value of candidate 0 stands for no results, whichever candidate
  // is shown.
  if (t < 0 && core::OutputTable[0].PredictedSpectra[0][0] == 0.0) return WpxForward::kNoResults;
  if (t >= 0 && t < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[t];
    // Comes before the last-step test, so on step 3 too an unweighed remainder is reported rather
    // than the silent end. Only the state of coat 0 is looked at.
    if (core::CurrentCorrectionMix == 1 && WpxWeighState(h, 0) < 2) return WpxForward::kRemainNotWeighed;
    if (t <= 2 && (h.TrialSpectra[0][0] == 0.0 || h.TrialKind != 2)) return WpxForward::kNoTrial;
  }
  if (t >= 3) return WpxForward::kLastStep;
  if (t < 0) {
    // A source of -1 means no candidate is recorded for the first batch, so there is nothing to
    // ask. With source 2 and candidate 4 shown the user is asked; a missing callback counts as a
    // refusal.
    const int source = StepSourceCandidate(core::HistoryTable[0]);
    if (source != -1 && source != shown && !(confirm_change && confirm_change())) return WpxForward::kDeclined;
  }
  const int n = t + 1;
  core::CurrentHistoryStep = n;
  core::HistoryRecord& step = core::HistoryTable[n];
  // A step opened earlier is only shown again, its record untouched.
  if (step.TrialKind != 0) return WpxForward::kStepped;
  if (n >= 1) {
    core::HistoryRecord& before = core::HistoryTable[n - 1];
    step.Formula = before.Formula;
    step.Slots = before.Slots;
    std::copy(std::begin(before.ExtraIds), std::end(before.ExtraIds), step.ExtraIds);
    std::copy(std::begin(before.ExtraAmounts), std::end(before.ExtraAmounts), step.ExtraAmounts);
    // What the last step ended with is what this one starts from: a final weight of 120 becomes
    // both the weight before adding and, until something is added, the final weight.
    engine::WeightBeforeAdding(step) = engine::FinalWeight(before);
    engine::FinalWeight(step) = engine::WeightBeforeAdding(step);
    engine::BaseWeightBeforeAdding(step) = engine::BaseFinalWeight(before);
    engine::BaseFinalWeight(step) = engine::BaseWeightBeforeAdding(step);
    // The paint stays in the same cups: their empty weights go on with it.
    std::copy(std::begin(before.CupGrams), std::end(before.CupGrams), step.CupGrams);
  } else {
    core::OutputRecord& o = core::OutputTable[shown];
    step.Formula = o.Formula;
    step.Slots = o.Slots;
    std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), step.ExtraIds);
    std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), step.ExtraAmounts);
    engine::WeightBeforeAdding(step) = engine::FinalWeight(step) = engine::BatchSize(w);
    engine::BaseWeightBeforeAdding(step) = engine::BaseFinalWeight(step) = engine::BaseBatchSize(w);
    // Remembered for the comparison above the next time the pager leaves the candidate view.
    StepSourceCandidate(step) = shown;
    w.CoatType = database::OutputCoatType(o);
  }
  engine::OtherMaterialsWeight(step) = 0.0;
  engine::BaseOtherMaterialsWeight(step) = 0.0;
  // No longer 0, so the next visit takes the early return above instead of copying over the step.
  step.TrialKind = -1;
  core::AccessHistoryData(work, n, core::kHistoryWrite);
  // Only the first batch changes the work's coat type, so only then is the target stored too.
  if (n == 0) core::AccessTargetData(work, core::kTargetWrite);
  return WpxForward::kStepped;
}

std::string_view WpxForwardText(WpxForward result, int language) {
  switch (result) {
    case WpxForward::kRadarFormula:
      return kWpxRadarRefusal.Own(language);
    case WpxForward::kRemainNotWeighed:
      return kRemainNotWeighed.Own(language);
    case WpxForward::kNoTrial:
      return kNoTrial.Own(language);
    // The silent results and a successful step give an empty text.
    default:
      return {};
  }
}

// Takes over the global weighing job: whatever it held before the call is cleared.
int RunRemainJob(WpxRemainEntry& entry, const std::function<int()>& dialog) {
  // Both dialogs take the cups and hand them back through the weighing job.
  core::ClearWeighingJob();
  core::WeighingJobRecord& job = core::WeighingJob;
  const bool two = entry.cups == 2;
  job.weigh_mode = two ? 1 : 0;
  job.remain_cups = static_cast<std::int16_t>(two ? 2 : 1);
  job.caller_flag = 1;
  // A single cup travels in scale_value, two in remain_cup_weights. The way back below has to read
  // the same fields.
  if (two)
    job.remain_cup_weights[0] = entry.cup[0], job.remain_cup_weights[1] = entry.cup[1];
  else
    job.scale_value = entry.cup[0];
  job.components[0].weighed = entry.gross[0];
  job.components[1].weighed = two ? entry.gross[1] : 0.0;
  // Without a dialog the call counts as cancelled.
  const int result = dialog ? dialog() : ui::IDCANCEL;
  // Any result but OK returns before the entry is touched.
  if (result != ui::IDOK) return result;
  if (two) {
    entry.cup[0] = job.remain_cup_weights[0], entry.cup[1] = job.remain_cup_weights[1];
    entry.gross[1] = job.components[1].weighed;
  } else {
    entry.cup[0] = job.scale_value;
  }
  entry.gross[0] = job.components[0].weighed;
  return result;
}

int RunRemainEntry(WpxRemainEntry& entry) { return RunRemainJob(entry, &gui::weighing::RunRemainWpx); }

}  // namespace app
