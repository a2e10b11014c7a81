// The CORRECTION command of the command-file window: its checks and set-up of the next
// history step, then the shared correction run on the user-interface thread.

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/command_window.h"
#include "app/editions/command_file/result_file.h"
#include "app/mainwindow/tools/trial_correction.h"
#include "core/data/correction_switches.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/command_window_state.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"

namespace app {

namespace {

std::string CommandRow(int row) { return platform::text::FromField(core::CommandTable[row]); }

}  // namespace

// False when the target is empty, the step before holds no measured trial, the work's
// correction mode runs nothing or the correction found no solution or changed nothing.
bool COrbanthDlgTMB::RunCommandCorrection(bool by_hand) {
  const int w = core::CurrentWork;
  if (w < 0 || w >= core::kWorkCount) return false;
  core::WorkRecord& work = core::WorkTable[w];
  core::TextureKind = 0;
  if (work.TargetSpectra[0][0] == 0.0) return false;
  if (work.TextureValues[core::kTextureSg15] != 0.0f) core::TextureKind = 3;
  static constexpr std::int16_t kAngleWeights[6] = {0, 70, 0, 100, 0, 90};
  std::copy(std::begin(kAngleWeights), std::end(kAngleWeights), work.AngleWeights);
  static constexpr std::uint8_t kPriorities[10] = {100, 100, 100, 100, 100, 100, 100, 100, 0, 100};
  std::copy(std::begin(kPriorities), std::end(kPriorities), work.PriorityIntensities);
  std::fill(std::begin(work.TextureWeights), std::end(work.TextureWeights), 0);
  if (core::TextureKind == 3) {
    work.PriorityIntensities[0] = 50;
    for (int i : {core::kTextureSa15, core::kTextureSi15, core::kTextureSa45, core::kTextureSi45})
      work.TextureWeights[i] = 10;
  }
  work.PriorityOn = 1;
  core::AccessTargetData(w, core::kTargetWrite);
  // The correction blocks the window: the wait message has to be on the panel before it starts.
  core::WaitPanelState = 2;
  DrawMainPanel();
  bool corrected = false;
  const int t = core::CurrentHistoryStep;
  const bool measured_before = (t > 0 && t < core::kHistorySteps && core::HistoryTable[t - 1].TrialKind == 2) ||
                               (t == 0 && core::HistoryTable[0].TrialKind == 2);
  // The command path never leaves a worker behind: both correction modes correct here.
  if (measured_before && (work.CorrectionAutoMode == 0 || work.CorrectionAutoMode == 1)) {
    if (t == 0) core::CurrentHistoryStep = 1;
    bool no_solution = false;
    corrected = CorrectTrial(w, &no_solution);
    // A command answers the error in its status instead: the unattended loop must not wait on a box.
    if (no_solution && by_hand) MessageBox("Weight Setting is Wrong!");
  }
  core::WaitPanelState = 0;
  return corrected;
}

int COrbanthDlgTMB::CorrectionCommand(int /*mode*/) {
  using namespace commandfile;
  Paint();
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  CompleteSparkleGrades(work.TextureValues);
  const auto reject = [this] {
    protocol_.WriteStatus(kStatusCommandError1, kDetailNoCandidateReflectance);
    core::CommandState = core::kCommandIdle;
    return -1;
  };
  // One calculation at a time: a worker's tables are not to be written under it.
  if (core::CalcProgressBlock.CalcStatus.load() == core::kCalcRunning) return reject();
  const int t = platform::text::LeadingInt(CommandRow(1));
  core::CurrentHistoryStep = t;
  if (t <= 0 || t > 9) return reject();
  const core::HistoryRecord& before = core::HistoryTable[t - 1];
  if (before.TrialSpectra[0][0] == 0.0) return reject();
  const int kind = platform::text::LeadingInt(CommandRow(2));
  const double mixed = platform::text::LeadingDouble(CommandRow(3));
  const double batch = platform::text::LeadingDouble(CommandRow(4));
  if ((kind == 2 || kind == 3) && (mixed == 0.0 || batch == 0.0)) return reject();

  core::HistoryRecord& step = core::HistoryTable[t];
  step.Formula = before.Formula;
  step.Slots = before.Slots;
  std::copy(std::begin(before.ExtraIds), std::end(before.ExtraIds), step.ExtraIds);
  std::copy(std::begin(before.ExtraAmounts), std::end(before.ExtraAmounts), step.ExtraAmounts);
  engine::WeightBeforeAdding(step) = engine::BaseWeightBeforeAdding(step) = mixed;
  engine::FinalWeight(step) = engine::BaseFinalWeight(step) = mixed;
  engine::BatchSize(work) = engine::BaseBatchSize(work) = batch;
  core::AccessHistoryData(core::CurrentWork, t, core::kHistoryWrite);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  if (kind == 1) {
    work.CorrectionType = 0, work.AppendMode = 0, engine::CorrectionBasis(work) = 0;
  } else if (kind == 2 || kind == 3) {
    work.CorrectionType = 1, work.AppendMode = static_cast<std::int16_t>(kind == 2 ? 0 : 2);
    engine::CorrectionBasis(work) = 1;
    // An APPEND by command may add every class to either coat, whatever the work's Add
    // switches said before.
    std::fill_n(core::BaseSwitch(work), core::kSwitchWords, std::int16_t{1});
    std::fill_n(core::TopSwitch(work), core::kSwitchWords, std::int16_t{1});
  }
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  // Nothing corrected is no result: the other program must not take the copied step for one.
  const bool corrected = RunCommandCorrection(false);
  Paint();
  if (!corrected) return reject();
  core::CommandState = core::kCommandIdle;
  return WriteCorrectionResult() == 0 ? 0 : -1;
}

void COrbanthDlgTMB::OnCorrection() {
  // While a command or a calculation owns the work nothing is corrected by hand.
  if (!core_.MayAct() || core::CalcProgressBlock.CalcStatus.load() == core::kCalcRunning) return;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    RunCommandCorrection(true);
  }
  Paint();
}

}  // namespace app
