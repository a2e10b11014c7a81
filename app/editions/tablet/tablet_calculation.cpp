// The tablet window's calculation: the "Calculation" press (its step past a measured trial and
// its stop of a run), the progress captions, the correction by weight inside the window, and
// the coat type, texture kind and formulation mode a press matches with.

#include <algorithm>
#include <string_view>

#include "app/editions/tablet/tablet_correction.h"
#include "app/editions/tablet/tablet_window.h"
#include "app/mainwindow/tools/corrected_trial.h"
#include "core/data/records/output_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "gui/common/message.h"

namespace app {

void COrbanthDlgKVRS::OnCalculation() {
  if (!startup_done_) return;
  const bool running = core_.Calc().Active();
  if (!running && gate_.Busy()) return;  // only a running calculation is reached while busy
  if (!running && !StepPastMeasuredTrial()) return;
  // Only a correction's worker makes the step it runs into; a formulation leaves the step shown alone.
  const bool formulation = !running && FormulatesOnly(core::CurrentWork);
  core_.OnCalculation(core::CurrentWork);
  if (!running && !formulation && core_.Calc().Active()) corrected_trial_ = core::CurrentHistoryStep;
  if (!core_.Calc().Active()) {
    DrawBusyText(0);
    DrawFormulaList();
  }
  UpdateNavigation();
}

namespace {

constexpr core::LocalText kCorrectionRunning{"Correction Progressing...", "修正計算実行中..."};
constexpr core::LocalText kCalculationDone{"Calculate Completed", "計算完了"};
constexpr core::LocalText kTrialMeasured{
    "Your histry position already measured. Please move to right history position.",
    "指定の履歴位置は既に計測データが存在します. 履歴位置を変更して下さい."};

}  // namespace

std::string_view TabletProgressCaption(int status, int language) {
  switch (status) {
    case core::kCalcRunning:
      return kCorrectionRunning.For(language);
    case core::kCalcDone:
      return kCalculationDone.For(language);
    case core::kCalcStopped:
      return kTabletStoppedCaption.For(language);
    case core::kCalcFailed:
      return "Can not Calculation!!";
    default:
      return {};
  }
}

// A measured step is corrected into the step after it, never into itself: the press first
// moves on, unless the next step is measured too or the pager can go no further.
bool COrbanthDlgKVRS::StepPastMeasuredTrial() {
  const int t = core::CurrentHistoryStep;
  if (t < 0 || t >= core::kHistorySteps || core::HistoryTable[t].TrialKind != 2) return true;
  if (t + 1 < core::kHistorySteps && core::HistoryTable[t + 1].TrialSpectra[0][0] == 0.0) OnNextHistory();
  if (core::CurrentHistoryStep != t) return true;
  // The refusal speaks this window's two languages and no other.
  if (const std::string_view text = kTrialMeasured.Spoken(); !text.empty()) MessageBox(text);
  return false;
}

void COrbanthDlgKVRS::PostProcessResults(int job) {
  const int trial = corrected_trial_;
  corrected_trial_ = -1;
  MarkCorrectedTrialMade(job, trial);
}

bool COrbanthDlgKVRS::CorrectByWeightInWindow(int job) {
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  RunTabletCorrection(job, engine::kTabletCorrectionPolicy,
                      {[this](std::string_view text) { MessageBox(text); }, [this] { DrawFormulaList(); },
                       // Dialog 160, which shows the level the run left in FinalDeLevel.
                       [](std::string_view, std::string_view) {
                         gui::CMessage warning;
                         warning.DoModal();
                       }});
  return true;
}

int TabletCoatType(int job, int candidate) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(job, 0, core::kWorkCount - 1)];
  return core::IsCoatFree(w.CoatType)
             ? database::OutputCoatType(core::OutputTable[std::clamp(candidate, 0, core::kOutputCount - 1)])
             : w.CoatType;
}

int TabletTextureKind(int job, int candidate) {
  if (job < 0 || job >= core::kWorkCount) return -1;
  const core::WorkRecord& w = core::WorkTable[job];
  if (core::IsSolid(TabletCoatType(job, candidate))) return 0;
  if (w.TargetSpectra[0][0] == 0.0) return -1;
  const bool image = w.ImageStats.Rows[0][0][0] != 0.0f;
  const bool texture = w.TextureValues[core::kTextureSg15] != 0.0f;
  return image ? (texture ? 2 : 1) : (texture ? 3 : 0);
}

int TabletFormulationMode(int job, int candidate) {
  if (job < 0 || job >= core::kWorkCount) return -1;
  if (!core::IsCoatFree(core::WorkTable[job].CoatType)) return StandardFormulationMode(job);
  const int shown = database::OutputCoatType(core::OutputTable[std::clamp(candidate, 0, core::kOutputCount - 1)]);
  return StandardFormulationMode(
      job, 0, core::GroupedCoatTypeOf(core::IsSolid(shown) ? core::CoatFamily::kSolid : core::CoatFamily::kTwoCoat));
}

int COrbanthDlgKVRS::ChooseFormulationMode(int job) { return TabletFormulationMode(job, core::CurrentOutput); }

// A press that neither corrects nor converts formulates from the candidates again, as the
// window's launch rules have it, rather than ending in a repaint: a press always does something
// the colourist can see, and only the candidates are remade, the steps stay as they are.
bool COrbanthDlgKVRS::FormulatesOnly(int /*job*/) {
  const int t = core::CurrentHistoryStep;
  if (t < 0 || t >= core::kHistorySteps) return false;
  return core::HistoryTable[t > 0 ? t - 1 : 0].TrialKind != 2;
}

void COrbanthDlgKVRS::StoreDeclinedRun(int job) {
  core::WriteOutputsFirstImageOnly(job);
  ReloadCurrentWork();
}

// This window matches what the target carries, whatever the trial before it carries.
int COrbanthDlgKVRS::TextureKindOf(int job, int /*trial*/) { return TabletTextureKind(job, core::CurrentOutput); }

}  // namespace app
