#include "app/editions/eight_language/rd_navigation.h"

#include <algorithm>

#include "app/editions/eight_language/rd_window.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "app/mainwindow/navigation_buttons.h"
#include "app/mainwindow/tools/trial_forward.h"
#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/state/master_picker.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/pickers/open.h"
#include "gui/pickers/work_deletion.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app::rd {

namespace {

void DeleteImage(int part, int work, int sub) {
  const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, work, sub, 0, 0);
  if (!path.empty()) platform::fs::DeleteFile(path);  // an absent picture is no error
}

}  // namespace

bool NextTrial(int work, int candidate, const std::function<bool()>& confirm_change) {
  if (!StepToNextTrial(work, candidate, {kRdLastTrial, true, false}, confirm_change)) return false;
  // A new step is corrected by added weight until the correction mode is set for it again.
  core::WorkTable[work].CorrectionAutoMode = 0;
  core::AccessTargetData(work, core::kTargetWrite);
  return true;
}

void DeleteWork(int work, int edition, int paint_system) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::ClearWorkSlot(work);
  core::ClearTargetData(1);
  gui::pickers::SetEmptiedWorkDefaults(core::WorkTable[work], edition, paint_system);
  core::ClearOutputData(0);
  core::ClearOutputData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  core::AccessTargetData(work, core::kTargetWrite);
  DeleteImage(0, work, 0);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  for (int c = 0; c < core::kOutputCount; ++c) DeleteImage(1, work, c);
  for (int s = 0; s < core::kHistorySteps; ++s) {
    core::AccessHistoryData(work, s, core::kHistoryWrite);
    DeleteImage(2, work, s);
  }
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
}

}  // namespace app::rd

// --- the window's work, candidate and trial pagers and its work deletion

namespace app {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = rd_ids;
using platform::text::Format;
using rd::Work;

void COrbanthDlgRD::UpdateTrialButtons() {
  const NavigationButtonStates s = NavigationButtonsFor(core::CurrentHistoryStep, core::CurrentOutput);
  GetDlgItem(id::kPrevTrial).EnableWindow(s.previous_trial);
  GetDlgItem(id::kNextTrial).EnableWindow(s.next_trial && core::CurrentHistoryStep < kRdWorkPolicy.last_pager_step);
  if (s.previous_candidate) GetDlgItem(id::kPrevCandidate).EnableWindow(*s.previous_candidate);
  if (s.next_candidate) GetDlgItem(id::kNextCandidate).EnableWindow(*s.next_candidate);
}

void COrbanthDlgRD::OnWorkNumber() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (gui::pickers::RunMasterPickerEightLanguage(*this) == ui::IDOK && core::MasterPickerArgs.PickedNumber >= 0 &&
      core::MasterPickerArgs.PickedNumber < core::kWorkCount)
    core::CurrentWork = core::MasterPickerArgs.PickedNumber;
  ReloadCurrentWork();
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnPrevWork() {
  if (core::CurrentWork > 0) {
    --core::CurrentWork;
    ReloadCurrentWork();
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnNextWork() {
  if (core::CurrentWork < core::kWorkCount - 1) {
    ++core::CurrentWork;
    ReloadCurrentWork();
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnPrevTrial() {
  if (core::CurrentHistoryStep >= 0) {
    --core::CurrentHistoryStep;  // below the first batch the candidate view
    samples_.Load(1);
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnNextTrial() {
  if (rd::NextTrial(Work(), core::CurrentOutput, [this] {
        return MessageBox("Are you sure (Do you change candidate No.) ?", "", platform::prompt::MB_YESNO) ==
               platform::prompt::IDYES;
      }))
    samples_.Load(1);
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnDeleteWork() {
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) {
    Invalidate();
    return;
  }
  rd::DeleteWork(Work(), core::EditionCode, core::CurrentPaintSystem);
  samples_.Release();
  // The emptied work has no maker: its remembered rows stay "none", which the combos' blank
  // first rows stand for, so a refill of the lists keeps them blank.
  ShowWork();
  // The emptied work's weight and binder share in six places, the binder shown on every line.
  // The work was stored once emptied and nothing here changes it, so it is not stored again.
  core::WorkRecord& w = core::WorkTable[Work()];
  batch_quantity_ = Format("%6.2f", engine::BatchSize(w));
  binder_ = Format("%6.2f", 100.0 - engine::JobRatioPercent(w));
  UpdateData(false);
  // The buttons follow the emptied work, whose candidate view has no steps to go back to.
  UpdateTrialButtons();
  Invalidate();
}

// With a step shown the candidate changes unseen.
void COrbanthDlgRD::OnPrevCandidate() {
  if (core::CurrentOutput > 0) {
    --core::CurrentOutput;
    samples_.Load(1);
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnNextCandidate() {
  if (core::CurrentOutput < core::kOutputCount - 1) {
    ++core::CurrentOutput;
    samples_.Load(1);
    Invalidate();
  }
  UpdateTrialButtons();
}

}  // namespace app
