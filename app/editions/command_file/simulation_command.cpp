// SIM_POPUP and the window's simulation: the batch figures of a history step set from a
// command file, then the simulation dialog over the shown trial or candidate; what the person
// accepts there is predicted, stored and, for the command, written as the result.

#include <algorithm>
#include <cstring>

#include "app/editions/command_file/command_window.h"
#include "app/editions/command_file/target_commands.h"
#include "app/mainwindow/tools/trial_correction.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_window_state.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/open.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

using commandfile::CommandRow;

// The layers of a work's formula that carry their own batch figures.
int LayerCount(int coat_type, int step) {
  // Of the types whose top layer depends on the slots, the variant always weighs two here.
  if (core::IsMultiLayer(coat_type)) {
    int kinds[2] = {};
    const int structure = core::CountSlotsByClass(core::kSlotSourceHistory, step, kinds);
    return structure == 0 || structure == 1 ? 1 : 2;
  }
  return core::CoatLayoutOf(coat_type).layers == 2 ? 2 : 1;
}

// A batch quantity the peer left at 0 or below is the usual 1000.
double BatchQuantity(double value) { return value <= 0.0 ? 1000.0 : value; }

double RowNumber(int row) { return platform::text::LeadingDouble(CommandRow(row)); }

// The display names of the colorants for the dialog: the start's names (5) or the colorants'
// second names (0).
void ChooseColorantNames(int which) {
  if (which == 0) {
    core::CurrentLanguage = 5;
    std::memcpy(core::ColorantName, core::SavedColorantNames, sizeof core::ColorantName);
  } else {
    std::memcpy(core::ColorantName, core::ColorantAltName, sizeof core::ColorantName);
    core::CurrentLanguage = 0;
  }
}

}  // namespace

int RunSimulationDialog() { return gui::simulation::RunCompactSimulation(); }

int COrbanthDlgTMB::SimulationCommand() {
  const int work = core::CurrentWork;
  const int t = core::CurrentHistoryStep;
  if (work < 0 || work >= core::kWorkCount || t < 0 || t >= core::kHistorySteps) return -1;
  const int names = platform::text::LeadingInt(CommandRow(2));
  if (names != 0 && names != 1) return -1;
  ChooseColorantNames(names);
  const int mode = platform::text::LeadingInt(CommandRow(3));
  if (mode < 1 || mode > 3) return -1;
  core::WorkRecord& w = core::WorkTable[work];
  w.CorrectionType = static_cast<std::int16_t>(mode == 1 ? 0 : 1);
  w.AppendMode = static_cast<std::int16_t>(mode == 3 ? 2 : 0);
  const bool remake = mode == 1;

  core::HistoryRecord& h = core::HistoryTable[t];
  if (LayerCount(w.CoatType, t) == 1) {
    engine::WeightBeforeAdding(h) = RowNumber(4);
    engine::BaseWeightBeforeAdding(h) = 0.0;
    engine::FinalWeight(h) = engine::BatchSize(w) = BatchQuantity(RowNumber(5));
    if (remake) {
      engine::WeightBeforeAdding(h) = engine::FinalWeight(h);
      engine::BaseWeightBeforeAdding(h) = engine::BaseFinalWeight(h);
    }
    engine::BaseBatchSize(w) = engine::BaseFinalWeight(h);
    if (!remake && engine::WeightBeforeAdding(h) == 0.0) return -1;
  } else {
    engine::BaseWeightBeforeAdding(h) = RowNumber(4);
    engine::WeightBeforeAdding(h) = RowNumber(6);
    engine::FinalWeight(h) = engine::BatchSize(w) = BatchQuantity(RowNumber(5));
    engine::BaseFinalWeight(h) = engine::BaseBatchSize(w) = BatchQuantity(RowNumber(7));
    if (remake) {
      engine::WeightBeforeAdding(h) = engine::FinalWeight(h);
      engine::BaseWeightBeforeAdding(h) = engine::BaseFinalWeight(h);
    }
    if (!remake && (engine::WeightBeforeAdding(h) == 0.0 || engine::BaseWeightBeforeAdding(h) == 0.0)) return -1;
  }
  core::AccessTargetData(work, core::kTargetWrite);
  core::AccessHistoryData(work, t, core::kHistoryWrite);
  protocol_.WriteStatus(commandfile::kStatusProgress, 0);

  OnSimulation();
  if (core::SimulationAccepted == 1 && ReadHistoryCommand() == -1) return -1;
  RedrawAll();
  return 0;
}

void COrbanthDlgTMB::OnSimulationButton() { OnSimulation(); }

void COrbanthDlgTMB::OnSimulation() {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  const int c = core::CurrentOutput;
  const bool candidate = !trial && c >= 0 && c < core::kOutputCount;
  // The dialog simulates a candidate in its own coat type.
  const std::int16_t coat = w.CoatType;
  if (candidate) {
    const int own = database::OutputCoatType(core::OutputTable[c]);
    if (own != -1) w.CoatType = static_cast<std::int16_t>(own);
  }
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  core::ReferenceCorrectionSwitch.store(0);
  const bool calculated = t > 0 || (t == 0 && core::HistoryTable[0].TrialKind == 2);
  if (database::EvaluateSlot(work, calculated ? 0 : 1) != 0) core::ReferenceCorrectionSwitch.store(1);

  core::SimulationAccepted = 0;
  core::SimulationEditMode = 0;
  const int result = hooks_.simulate();
  if (result == platform::ui::IDOK && (trial || candidate)) {
    // The predicted colour of what the dialog left; texture only where the target has some.
    const bool texture = w.TextureValues[0] != 0.0f;
    if (candidate) {
      core::OutputRecord& o = core::OutputTable[c];
      PredictStoredFormula(w.CoatType, o.Formula, o.Slots, w, o.PredictedSpectra, o.ColourValues,
                           texture ? o.TextureValues : nullptr, true);
      const core::ScopedMeasureType first_image(1);
      core::AccessOutputData(work, core::kOutputWriteAll, 0);
    } else {
      core::HistoryRecord& h = core::HistoryTable[t];
      database::WorkBatchQuantity(w) = engine::FinalWeight(h);
      PredictStoredFormula(w.CoatType, h.Formula, h.Slots, w, h.TrialSpectra, h.ColourValues,
                           texture ? h.TextureValues : nullptr);
      if (h.TrialKind == 2) h.TrialKind = 1;
      core::AccessHistoryData(work, t, core::kHistoryWrite);
      core::AccessTargetData(work, core::kTargetWrite);
      core::ReferenceCorrectionSwitch.store(0);
    }
    core::SimulationAccepted = 1;
  }
  w.CoatType = coat;
  RedrawAll();
}

}  // namespace app
