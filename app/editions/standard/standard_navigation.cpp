// The standard window's navigation: the work list and the previous and next work, candidate
// and history step (a step opened anew takes the formula it starts from), the multi-sequence
// pick, Copy To and Data Delete.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "app/editions/standard/standard_window.h"
#include "app/mainwindow/tools/copy_to.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"
#include "gui/pickers/open.h"
#include "platform/prompt/prompt.h"

namespace app {

namespace ui = platform::ui;
namespace prompt = platform::prompt;
namespace id = std_ids;

namespace {

// The whole formula of a candidate or a step: grouped formula, slots and additives.
void CopyFormula(const core::OutputRecord& from, core::HistoryRecord& to) {
  // Copies the formula only. Weights, TrialKind and the source candidate of the receiving step
  // stay as they are, and the caller has to set them.
  to.Formula = from.Formula;
  to.Slots = from.Slots;
  std::copy(std::begin(from.ExtraIds), std::end(from.ExtraIds), std::begin(to.ExtraIds));
  std::copy(std::begin(from.ExtraAmounts), std::end(from.ExtraAmounts), std::begin(to.ExtraAmounts));
}
void CopyFormula(const core::HistoryRecord& from, core::HistoryRecord& to) {
  to.Formula = from.Formula;
  to.Slots = from.Slots;
  std::copy(std::begin(from.ExtraIds), std::end(from.ExtraIds), std::begin(to.ExtraIds));
  std::copy(std::begin(from.ExtraAmounts), std::end(from.ExtraAmounts), std::begin(to.ExtraAmounts));
}

}  // namespace

// The picked number is checked against the table before it becomes the current work, since it is
// used as an index from then on. The buttons are refreshed after a Cancel too.
void COrbanthDlg::OnWorkList() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (gui::pickers::RunMasterPicker(*this) == ui::IDOK && core::MasterPickerArgs.PickedNumber >= 0 &&
      core::MasterPickerArgs.PickedNumber < core::kWorkCount) {
    core::CurrentWork = core::MasterPickerArgs.PickedNumber;
    ReloadCurrentWork();
    RedrawPanels();
  }
  UpdateNavigationButtons();
}

// The index must change before the reload, which works on the current work. At work 0 only the
// buttons are refreshed.
void COrbanthDlg::OnPreviousWork() {
  if (core::CurrentWork > 0) {
    --core::CurrentWork;
    ReloadCurrentWork();
    OnPaint();
    Invalidate();
  }
  UpdateNavigationButtons();
}

void COrbanthDlg::OnNextWork() {
  if (core::CurrentWork < core::kWorkCount - 1) {
    ++core::CurrentWork;
    ReloadCurrentWork();
    OnPaint();
    Invalidate();
  }
  UpdateNavigationButtons();
}

// The candidate index moves first, then the images are loaded, then the panels are drawn, so that
// the drawing finds the new candidate's images.
void COrbanthDlg::OnPreviousCandidate() {
  if (core::CurrentOutput > 0) {
    --core::CurrentOutput;
    LoadSampleImages(1);
    RedrawPanels();
  }
  UpdateNavigationButtons();
}

void COrbanthDlg::OnNextCandidate() {
  if (core::CurrentOutput < core::kOutputCount - 1) {
    ++core::CurrentOutput;
    LoadSampleImages(1);
    RedrawPanels();
  }
  UpdateNavigationButtons();
}

// Step -1 is the position before the first history step, so going back from step 0 is allowed and
// ends there.
void COrbanthDlg::OnPreviousTrial() {
  if (core::CurrentHistoryStep != -1) {
    if (core::CurrentHistoryStep == core::kHistorySteps - 1) EnableControl(id::kNextTrial, true);
    --core::CurrentHistoryStep;
    LoadSampleImages(1);
    RedrawPanels();
  }
  UpdateNavigationButtons();
}

// Moves one step forward and, if the step reached is still unused, fills it from the formula it
// starts from and writes it to file. A step that was opened before is only shown.
void COrbanthDlg::OnNextTrial() {
  const int shown = core::CurrentHistoryStep;
  if (shown < core::kHistorySteps - 1 && shown >= -1) {
    // Step 0 remembers which candidate it was made from; -1 means none. If that is candidate 3
    // while candidate 5 is shown, the user is asked before the move.
    const int source = StepSourceCandidate(core::HistoryTable[0]);
    bool move = false;
    if (shown == -1) {
      if (source == -1 || source == core::CurrentOutput) {
        EnableControl(id::kPreviousTrial, true);
        move = true;
      } else {
        move = MessageBox("Are you sure (Do you change candidate No.) ?", {}, prompt::MB_YESNO) == prompt::IDYES;
      }
    } else {
      // Beyond step 0 the move needs TrialKind 2 on the step shown. A step just opened here has
      // -1, so the following one cannot be opened until that changes.
      move = core::HistoryTable[shown].TrialKind == 2;
    }
    if (move) {
      const int t = ++core::CurrentHistoryStep;
      LoadSampleImages(1);
      core::WorkRecord& w = engine::CurrentJob();
      core::HistoryRecord& step = core::HistoryTable[t];
      if (step.TrialKind == 0 && t > 0) {
        // In this mode a new step builds on step 0 instead of the step before it: opening step 3
        // copies step 0, otherwise step 2.
        const bool labo_append = engine::CorrectionBasis(w) == 0 && w.CorrectionType == 1;
        core::HistoryRecord& from = core::HistoryTable[labo_append ? 0 : t - 1];
        CopyFormula(from, step);
        // Nothing has been added yet, so the new step starts and ends at the weight its source
        // ended with: a source final weight of 500 gives 500 before, 0 other materials and 500
        // final.
        engine::WeightBeforeAdding(step) = engine::FinalWeight(from);
        engine::OtherMaterialsWeight(step) = 0.0;
        engine::FinalWeight(step) = labo_append ? engine::FinalWeight(from) : engine::WeightBeforeAdding(step);
        // Marks the step as opened. Left at 0, it would be filled again on the next visit and lose
        // its changes.
        step.TrialKind = -1;
        if (labo_append) {
          // This total belongs to the work, not to the step, so the target record is written in
          // addition to the history record.
          database::WorkLayerTotal1(w) = engine::TrialPigmentTotal(0);
          core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
        }
        core::AccessHistoryData(core::CurrentWork, t, core::kHistoryWrite);
      } else if (step.TrialKind == 0 && t == 0) {
        // The first step starts from the candidate shown, with the work's batch sizes as its
        // weights, for the base as well.
        CopyFormula(core::OutputTable[core::CurrentOutput], step);
        engine::WeightBeforeAdding(step) = engine::BatchSize(w);
        engine::OtherMaterialsWeight(step) = 0.0;
        engine::FinalWeight(step) = engine::BatchSize(w);
        engine::BaseWeightBeforeAdding(step) = engine::BaseBatchSize(w);
        engine::BaseOtherMaterialsWeight(step) = 0.0;
        engine::BaseFinalWeight(step) = engine::BaseBatchSize(w);
        // Recorded for the comparison made when the user next comes forward from step -1.
        StepSourceCandidate(step) = core::CurrentOutput;
        step.TrialKind = -1;
        core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
      }
    }
    RedrawPanels();
  }
  UpdateNavigationButtons();
}

void COrbanthDlg::OnMultiSelect() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (gui::pickers::RunMasterPickerMulti(*this) != ui::IDOK) return;
  // One flag equal to 1 is enough to turn the mode on; confirming with none set turns it off. A
  // Cancel returned above and keeps the previous mode.
  core::MultiSequenceMode = std::any_of(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags),
                                        [](std::int16_t f) { return f == 1; })
                                ? 1
                                : 0;
  DrawColourValuesPanel();
}

void COrbanthDlg::OnCopyTo() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  // A Cancel does not return here but is handed on as an empty destination, so PickedNumber is
  // read only after an OK.
  const std::optional<int> destination = gui::pickers::RunMasterPicker(*this) == ui::IDOK
                                             ? std::optional<int>(core::MasterPickerArgs.PickedNumber)
                                             : std::nullopt;
  if (AskAndCopyWork(
          *this, core::CurrentWork, destination,
          {.question = "This data will be copy to Number %d. Previous %d data will be over write. Are you OK?",
           .say_completed = true}) == CopyToOutcome::kFailed)
    return;
  UpdateNavigationButtons();
}

void COrbanthDlg::OnDataDelete() {
  if (MessageBox("Are you Sure?", {}, prompt::MB_YESNO) == prompt::IDYES) ClearCurrentWork(*this);
}

}  // namespace app
