// The weighing window's runs: the correction command (a solid work is formulated from the
// candidate, any other corrected from its measured trial, in the window or by a worker), the
// solid formulations of the picture's CCM areas, the automatic toner addition, and what the
// calculation controller asks of the window while a run starts, goes and ends.

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/editions/weighing/wpx_correction.h"
#include "app/editions/weighing/wpx_ids.h"
#include "app/editions/weighing/wpx_progress.h"
#include "app/editions/weighing/wpx_results.h"
#include "app/editions/weighing/wpx_search.h"
#include "app/editions/weighing/wpx_toner.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "app/editions/weighing/wpx_window.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"
#include "gui/common/message.h"

namespace app {

namespace id = wpx_ids;

CalcPreparations WpxPreparations() {
  CalcPreparations p = StandardPreparations();
  p.solid = [](int mode, int job) {
    PreparationRules rules;
    rules.solid_keeps_flop_control = true;
    rules.solid_chooses_output_zero = true;
    if (job >= 0 && job < core::kWorkCount)
      rules.solid_reduction = WpxSolidReduction(core::CurrentPaintSystem, core::WorkTable[job].SolidCoatKind);
    return PrepareSolidCalculation(mode, job, rules);
  };
  return p;
}

// --- EditionHooks

bool COrbanthDlgWPX::ConfirmCalculation() {
  // The toner addition starts without the question, as a solid formulation does.
  return toner_ || solid_formulation_ || !hooks_.confirm || hooks_.confirm();
}

void COrbanthDlgWPX::StartPollTimer(int period_ms) {
  const int ms = core::ProgressPanelMode == kWpxProgressSearchCorrection ? kWpxSearchCorrectionPollMs
                 : core::ProgressPanelMode == kWpxProgressToner          ? kWpxTonerPollMs
                                                                         : period_ms;
  core::WpxCalcTimerHandle = SetTimer(kWpxPollTimer, static_cast<unsigned>(ms));
}

void COrbanthDlgWPX::StopPollTimer() { KillTimer(core::WpxCalcTimerHandle); }

void COrbanthDlgWPX::PauseAfterStop() {
  if (hooks_.pause) hooks_.pause(1000);
}

void COrbanthDlgWPX::DrawProgress() {
  const int language = core::CurrentLanguage;
  const int status = core::CalcProgressBlock.CalcStatus.load(std::memory_order_acquire);
  const int stage = core::CalcProgressBlock.CalcStage.load(std::memory_order_relaxed);
  std::string_view text;
  if (status == core::kCalcRunning) {
    text = core::ProgressPanelMode == kWpxProgressSearchCorrection ? WpxSearchStageText(stage, language)
                                                                   : WpxStageText(stage, language);
    // A running tick counts itself before it draws, so that the first one clears the formula
    // panel the toner and search-and-correction panels are drawn over.
    if (core::ProgressPanelMode != kWpxProgressCorrection) core::FirstTickFlag = core::FirstTickFlag < 0 ? 0 : 1;
  } else if (status == core::kCalcDone) {
    // A run done before its first tick clears the panel too: its last drawing stays up under
    // the completion's message.
    if (core::FirstTickFlag < 0) core::FirstTickFlag = 0;
    static constexpr core::LocalText kCompleted{"Calculate Completed", "計算完了....."};
    text = kCompleted.For(language);
  } else {
    text = "Terminate Calculation!!";
  }
  DrawProgressPanel(text);
}

void COrbanthDlgWPX::SetCalculationButtonText(std::string_view text) {
  // The button is this window's "Correction": a solid formulation leaves it as it is, and the
  // end of a run gives the button its own caption back.
  if (solid_formulation_ && text == kTerminateCaption) return;
  SetDlgItemText(id::kCorrection, text == kCalculationCaption ? kWpxCorrectionCaption : text);
}
void COrbanthDlgWPX::ShowMessage(std::string_view text) { MessageBox(text); }

// The window weighs colour or texture only (no image bands): the correction takes what its
// weighting conditions chose, a solid formulation from the picture texture when the target's
// sparkle was measured.
int COrbanthDlgWPX::TextureKindOf(int job, int /*trial*/) {
  if (job < 0 || job >= core::kWorkCount || core::WorkTable[job].TargetSpectra[0][0] == 0.0) return -1;
  if (solid_formulation_) return core::WorkTable[job].TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
  return core::TextureKind;
}

int COrbanthDlgWPX::ChooseFormulationMode(int job) {
  // Only a solid work is formulated here; any other formulation request does nothing.
  if (!core::IsSolid(core::WorkTable[job].CoatType)) return -1;
  // The colorants come from the usage codes of the CCM line, and the worker searches them;
  // without exactly one flop-control colorant coded, the data's default one is used.
  const bool marked =
      WpxMarkSolidColorants(job, core::CcmLine, core::CcmSecondPass, core::CurrentPaintSystem, core::StdTiO2Index);
  core::AccessTargetData(job, core::kTargetWrite);
  if (!marked) return -1;
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  return kCalcModeCombinationSearch;
}

void COrbanthDlgWPX::PostProcessResults(int job) {
  if (toner_) return FinishToner(job);
  if (core::ProgressPanelMode == kWpxProgressSearchCorrection) {
    WpxBalanceOutputsByLevelCode(core::CurrentPaintSystem);
    // The spray instructions of the best corrected formula's database entry go with the work.
    // Only the entry's header is read, not the whole entry: the instructions come from the
    // header alone, and a step or image record of the entry that does not read would fail the
    // whole read and drop them.
    WpxSprayFromOutputEntry(core::WorkTable[job], 0);
    core::AccessTargetData(job, core::kTargetWrite);
    // The balanced formulas are stored before the work is read back, with the first image only.
    const core::ScopedMeasureType first_image(1);
    core::AccessOutputData(job, core::kOutputWriteAll, 0);
    return;
  }
  // The solid completion belongs to a solid formulation only; a correction keeps its coat type.
  if (!solid_formulation_ || !core::IsSolid(core::WorkTable[job].CoatType)) return;
  WpxSolidRules rules;
  rules.paint_system = core::CurrentPaintSystem;
  rules.coat_variant = core::WorkTable[job].SolidCoatKind;
  rules.balance = WpxBalanceColorant(core::WorkTable[job]);
  // The outputs' own spray instructions are not rebuilt from their database entries: a solid
  // formulation runs without the database check, so none comes from the database, and the
  // panels and the print read the work's instructions only.
  WpxCompleteSolidOutputs(core::OutputTable, rules);
  const core::ScopedMeasureType first_image(1);
  core::AccessOutputData(job, core::kOutputWriteAll, 0);
}

bool COrbanthDlgWPX::SecondPassWanted(int /*job*/) {
  const bool solid = solid_formulation_;
  if (!solid) return false;
  if (!WpxSecondPassDue(core::CalcProgressBlock.bestScore.load(), core::CcmSecondPass)) {
    solid_formulation_ = false;
    return false;
  }
  core::CalcActivityState = 1;
  return true;
}

void COrbanthDlgWPX::FinishToner(int job) {
  can_loan_.Return();
  toner_ = false;
  if (!WpxFinishToner(job, toner_header_)) {
    const std::string_view text = WpxTonerNotAppendedText(core::CurrentLanguage);
    if (!text.empty()) MessageBox(text);
  }
}

void COrbanthDlgWPX::ReportRunEnd(int status, std::string_view text) {
  // A run that stopped by itself says so on its progress panel, in the window's language, once
  // the panels are drawn again; a failure keeps its box.
  if (status == core::kCalcStopped) {
    stopped_by_itself_ = true;
    return;
  }
  MessageBox(text);
}

void COrbanthDlgWPX::CalculationEnded(int status, int /*job*/) {
  can_loan_.Return();
  toner_ = false;
  core::CalcActivityState = 0;
  if (status != core::kCalcDone) solid_formulation_ = false;
  DrawFormulaPanel(Work());  // without the running caption
  // The toner addition ends such a run with the repaint alone.
  if (std::exchange(stopped_by_itself_, false) && core::ProgressPanelMode != kWpxProgressToner)
    DrawProgressPanel(WpxStoppedText(core::CurrentLanguage));
}

void COrbanthDlgWPX::CorrectionDeclined(int job) {
  // The set-up before the question may have touched the tables in memory: the work is shown as
  // stored, as after a run.
  {
    const core::ScopedMeasureType first_image(1);
    core::AccessOutputData(job, core::kOutputWriteAll, 0);
  }
  ReloadCurrentWork();
}

bool COrbanthDlgWPX::CorrectByWeightInWindow(int job) {
  // A form the window does not correct goes to the by-weight worker.
  if (!WpxCorrectsInWindow(core::WorkTable[job].CoatType)) return false;
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  // The initial-charge warning is dialog 160, which shows the level the run left in FinalDeLevel.
  const bool corrected = RunWpxCorrection(job, {[this](std::string_view text) { MessageBox(text); },
                                                [](double) {
                                                  gui::CMessage warning;
                                                  warning.DoModal();
                                                },
                                                {}});
  if (corrected && core::CurrentCorrectionMix == 1) {
    // APPEND: the corrected step is what to add to the batch in the cup, topped up to the
    // default batch quantities.
    core::WorkRecord& w = core::WorkTable[job];
    w.AppendMode = 0;  // "Append with Limit"
    w.CorrectionType = 1;
    engine::ComputeCurrentTrialAdditions();
    WpxFillUpToDefaultQuantity(job);
    core::AccessHistoryData(job, core::CurrentHistoryStep, core::kHistoryWrite);
  }
  if (corrected) RefreshPanels();
  return true;
}

namespace {

constexpr core::LocalText kNoTrialStep{"Illigal operation. Please measure actual data and set history.......",
                                       "無効な操作です。計算を行うには実績塗板を計測して、修正履歴を進めてください。"};
constexpr core::LocalText kTrialMeasured{"Already measured actual color. Please going to the next step.",
                                         "実色が計測されています。計算する為には次回に進んでください。"};
constexpr core::LocalText kNoTarget{"Nothing Target Information.", "見本色が計測されていません。"};

}  // namespace

void COrbanthDlgWPX::OnCorrection() {
  if (!core::MeasureConditionsStarted()) return;  // the data model is not loaded
  const bool running = core_.Calc().Active();
  // A running job is stopped whatever the work: the radar lock refuses a match, not its end,
  // and the stopped job keeps its progress mode until its end is handled (the toner's cup).
  if (!running) {
    if (gate_.Busy()) return;  // only a running calculation is reached while busy
    if (core::WorkTable[Work()].WorkEditionFlag == 1) {
      Say(kWpxRadarRefusal);
      return;
    }
    const core::WorkRecord& w = core::WorkTable[Work()];
    const bool solid = core::IsSolid(w.CoatType);
    // Only a solid is formulated from a candidate; any other work is corrected from a
    // measured trial, one step on.
    if (!solid && CandidateShown()) {
      Say(kNoTrialStep);
      return;
    }
    if (!solid && core::HistoryTable[core::CurrentHistoryStep].TrialKind == 2) {
      Say(kTrialMeasured);
      return;
    }
    if (w.TargetSpectra[0][0] == 0.0) {
      core::TextureKind = -1;
      Say(kNoTarget);
      return;
    }
    // The first batch is weighed, not corrected: nothing happens there.
    if (core::CurrentHistoryStep == 0) return;
    // The weighting conditions are loaded afresh before every correction, so that the same
    // trial is corrected the same way whatever ran before it.
    CompleteSparkleGrades(core::CurrentWork);
    WpxSelectCoatParameters(core::CurrentWork, 0);
    // The append type the colourist chose stays: set back to Append with Limit here, Up to
    // Limit and Scale Up could never run.
    core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
    solid_formulation_ = CandidateShown();
    core::ProgressPanelMode = kWpxProgressCorrection;
    core::CalcActivityState = 1;
    DrawFormulaPanel(Work());  // with its progress line while the job is prepared
  }
  core_.OnCalculation(core::CurrentWork);
  // The progress line belongs to the command: a started job shows its stages on the progress
  // panel instead.
  core::CalcActivityState = 0;
  // The progress panel stands from the run's start, not from its first tick a second later.
  if (!running && core_.Calc().Active()) DrawProgress();
  if (!core_.Calc().Active()) {
    solid_formulation_ = false;
    RefreshPanels();
  }
}

void COrbanthDlgWPX::StartSolidFormulation(int line) {
  if (!CandidateShown()) return;
  core::CcmSecondPass = 0;
  core::CcmLine = line;
  const core::WorkRecord& w = engine::CurrentJob();
  const int variant = w.SolidCoatKind;
  const bool permitted =
      core::IsSolid(w.CoatType) && (core::CurrentPaintSystem == 2 ? variant == 0 : variant == 1 || variant == 2);
  if (permitted) OnCorrection();
}

void COrbanthDlgWPX::OnUpdate() {
  if (core_.Calc().Active()) return;
  const WpxTonerRefusal refusal = WpxTonerRefusalAt(core::CurrentHistoryStep);
  if (refusal != WpxTonerRefusal::kNone) {
    const std::string_view text = WpxTonerRefusalText(refusal, core::CurrentLanguage);
    if (!text.empty()) MessageBox(text);
    return;
  }
  core::ProgressPanelMode = kWpxProgressToner;
  const int work = Work();
  const WpxTonerPrepared prepared = WpxPrepareToner(work, hooks_.engine.prepare);
  if (prepared != WpxTonerPrepared::kReady) {
    const std::string_view text = WpxTonerNoRoomText(prepared, core::CurrentLanguage);
    if (!text.empty()) MessageBox(text);
    return;
  }
  toner_header_ = WpxSaveHeader(core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)]);
  core::FirstTickFlag = -1;
  toner_ = true;
  // An APPEND toner run adds to the paint the step before left in the cup.
  if (core::CurrentCorrectionMix == 1) can_loan_.Lend(core::CurrentHistoryStep);
  core_.Calc().StartCorrectionThread(work, true);  // set up by WpxPrepareToner
  if (!core_.Calc().Active()) {
    can_loan_.Return();
    toner_ = false;
    RefreshPanels();
  }
}

void COrbanthDlgWPX::OnSolidCcm() { StartSolidFormulation(0); }
void COrbanthDlgWPX::OnHgWhite() { StartSolidFormulation(1); }

}  // namespace app
