// The tablet dialog's automatic correction from the compact simulation: the colorants and classes
// each layer may change, the run on the calculation worker, and its best output taken as the trial.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "calc/calc_worker.h"
#include "calc/calculation_setup.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"
#include "gui/simulation/compact/compact_core_parts.h"
#include "gui/simulation/compact/compact_simulation_core.h"

namespace gui::simulation {

using namespace compact_detail;

namespace {
// The selection's layer mode (the rows of kRule below) by coat family: none and two-coat 0, solid
// 1, three-coat and its variant 2, candy 3, multi-layer 4, clear over solid 5.
constexpr int kSelectionMode[] = {0, 0, 1, 2, 3, 4, 2, 5};
static_assert(std::size(kSelectionMode) == static_cast<std::size_t>(core::CoatFamily::kClearSolid) + 1);

// Per layer: 0 none, 1 every category, 2 the solid rule (absorption by the solid test, the
// default flop-control colorant only), 3 absorption and flop control.
constexpr int kRule[6][2] = {{1, 0}, {2, 0}, {2, 1}, {1, 3}, {1, 1}, {2, 3}};

int SelectionMode(int coat_type) {
  if (!core::IsMultiLayer(coat_type)) return kSelectionMode[static_cast<int>(core::CoatLayoutOf(coat_type).family)];
  // The multi-layer type is treated as one layer until its formula has a top layer.
  int kinds[2] = {};
  const int t = core::CurrentHistoryStep;
  const int r = t >= 0 ? core::CountSlotsByClass(core::kSlotSourceHistory, t, kinds)
                       : core::CountSlotsByClass(core::kSlotSourceOutput, core::CurrentOutput, kinds);
  return r == 0 || r == 1 ? 0 : 4;
}
}  // namespace

void FillCorrectionSwitches(int coat_type, std::int16_t (&switches)[2][core::kSwitchWords]) {
  const int mode = SelectionMode(coat_type);
  for (int layer = 0; layer < 2; ++layer) {
    const int rule = kRule[mode][layer];
    // Absorption, metallic, pearl, flop control, additive.
    const bool effects = rule == 1;
    const std::int16_t row[core::kSwitchWords] = {rule != 0, effects, effects, rule != 0, rule != 0};
    std::copy(std::begin(row), std::end(row), switches[layer]);
  }
}

void FillCorrectionSelection(int work, int coat_type, std::int32_t (&states)[8][100]) {
  for (auto& row : states) std::fill(std::begin(row), std::end(row), 0);
  const int mode = SelectionMode(coat_type);
  (void)work;
  auto usable = [](int category, int c, bool solid) {
    if (core::ColorantName[category][c][0] == '\0') return false;
    const int kind = core::ColorantType[category][c];
    if (kind < 0 || kind > 2) return false;
    if (category == core::kAbsorption && solid) return core::ClStepSpectraW[c][1][0][0] != 0.0;
    switch (category) {
      case core::kAbsorption:
        return core::ClLevelSpectraW[c][1][0][0] != 0.0;
      case core::kMetallic:
      case core::kPearl:
        return core::EffectTables[category - 1].LevelSpectraW[c][1][0][0] != 0.0;
      default:
        return core::FfLevelSpectraW[c][1][0][0] != 0.0;
    }
  };
  for (int layer = 0; layer < 2; ++layer) {
    const int rule = kRule[mode][layer];
    if (rule == 0) continue;
    for (int category = 0; category < 4; ++category) {
      if (rule == 3 && (category == core::kMetallic || category == core::kPearl)) continue;
      if (rule == 2 && (category == core::kMetallic || category == core::kPearl)) continue;
      for (int c = 0; c < core::kColorantSlots; ++c) {
        if (rule == 2 && category == core::kFlopControl) {
          states[layer * 4 + category][c] = c == core::StdTiO2Index && usable(category, c, false) ? 1 : 0;
          continue;
        }
        if (usable(category, c, rule == 2)) states[layer * 4 + category][c] = 1;
      }
    }
  }
}

bool CompactSimulationCore::CorrectionRunning() {
  return core::CalcProgressBlock.CalcStatus.load(std::memory_order_acquire) == core::kCalcRunning &&
         calc::CalcWorkerRunning();
}

bool CompactSimulationCore::StartAutoCorrection(int work) {
  if (work < 0 || work >= core::kWorkCount || calc::CalcWorkerRunning()) return false;
  core::WorkRecord& w = core::WorkTable[work];
  // The worker reads the copy the set-up makes of the selection; the work keeps its own.
  std::int32_t own[8][100];
  std::memcpy(own, w.SelectionStates, sizeof own);
  // The set-up and the worker correct by the work's own coat type, which a candidate opened with
  // a code of its own does not change: the colorants and classes follow the same type.
  const int coat = w.CoatType;
  FillCorrectionSelection(work, coat, w.SelectionStates);
  // Pairings another window left (a command formulation, a toner addition) would keep
  // colorants out of this run that the dialog's own choice allows.
  core::ResetLowAmountSubstitutes();
  const bool prepared = calc::PrepareCalculation(1);
  std::memcpy(w.SelectionStates, own, sizeof own);
  if (!prepared) return false;
  // The classes each layer may change are the run's own too: the worker reads them from the
  // work as it starts, and they go back to the user's when the run ends.
  std::int16_t run[2][core::kSwitchWords];
  FillCorrectionSwitches(coat, run);
  std::copy(core::BaseSwitch(w), core::BaseSwitch(w) + core::kSwitchWords, kept_switches_[0]);
  std::copy(core::TopSwitch(w), core::TopSwitch(w) + core::kSwitchWords, kept_switches_[1]);
  std::copy(std::begin(run[0]), std::end(run[0]), core::BaseSwitch(w));
  std::copy(std::begin(run[1]), std::end(run[1]), core::TopSwitch(w));
  switches_work_ = work;
  core::CalcProgressBlock.workIndex.store(work);
  if (const core::OutputRecord* o = OutputRecordOf()) {
    std::memcpy(output_labels_[0], o->HeaderText1, 64);
    std::memcpy(output_labels_[1], o->HeaderText2, 32);
    std::memcpy(output_labels_[2], o->HeaderText3, 64);
    std::memcpy(output_labels_[3], o->HeaderText4, 32);
    std::memcpy(output_labels_[4], o->HeaderText5, 32);
  }
  core::ProgressFirstTick = -1;
  if (start_worker_()) return true;
  RestoreSwitches();
  return false;
}

void CompactSimulationCore::RestoreSwitches() {
  if (switches_work_ < 0) return;
  core::WorkRecord& w = core::WorkTable[switches_work_];
  std::copy(std::begin(kept_switches_[0]), std::end(kept_switches_[0]), core::BaseSwitch(w));
  std::copy(std::begin(kept_switches_[1]), std::end(kept_switches_[1]), core::TopSwitch(w));
  switches_work_ = -1;
}

CompactTick CompactSimulationCore::Tick() {
  // Whether the worker has returned, before its status: one that has returned has written
  // every status it ever will.
  const bool alive = calc::CalcWorkerRunning();
  int status = core::CalcProgressBlock.CalcStatus.load(std::memory_order_acquire);
  if (status == core::kCalcRunning && alive) {
    core::ProgressFirstTick = core::ProgressFirstTick == -1 ? 0 : 1;
    return CompactTick::kRunning;
  }
  // A worker of this dialog that returned without an end state would leave the dialog polling
  // with its buttons disabled for ever: it ended without a result.
  if (status == core::kCalcRunning && switches_work_ >= 0) {
    calc::RefuseCalculation("The correction ended without a result.");
    status = core::kCalcFailed;
  }
  if (status == core::kCalcRunning) return CompactTick::kIdle;
  calc::WaitCalcWorker();
  if (status == core::kCalcStopped || status == core::kCalcFailed || status == core::kCalcDone) RestoreSwitches();
  if (status == core::kCalcStopped || status == core::kCalcFailed) return CompactTick::kFailed;
  if (status != core::kCalcDone) return CompactTick::kIdle;
  const int work = core::CurrentWork;
  core::CurrentOutput = 0;
  core::OutputRecord& best = core::OutputTable[0];
  std::memcpy(best.HeaderText1, output_labels_[0], 64);
  std::memcpy(best.HeaderText2, output_labels_[1], 32);
  std::memcpy(best.HeaderText3, output_labels_[2], 64);
  std::memcpy(best.HeaderText4, output_labels_[3], 32);
  std::memcpy(best.HeaderText5, output_labels_[4], 32);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  const int t = Trial();
  if (t > 0 && t < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[t];
    h.Formula = best.Formula;
    h.Slots = best.Slots;
    std::copy(std::begin(best.ExtraIds), std::end(best.ExtraIds), std::begin(h.ExtraIds));
    std::copy(std::begin(best.ExtraAmounts), std::end(best.ExtraAmounts), std::begin(h.ExtraAmounts));
    CopySpectra(best.PredictedSpectra, h.TrialSpectra);
    for (int g = 0; g < 10; ++g)
      for (int k = 0; k < 3; ++k) h.ColourValues[g][k] = best.ColourValues[g][k];
    engine::FinalWeight(h) = best.BatchTotals[0];
    engine::ComputeCurrentTrialAdditions();
    core::AccessHistoryData(work, t, core::kHistoryWrite);
    Open();
  }
  return CompactTick::kFinished;
}

void CompactSimulationCore::StopAutoCorrection() {
  if (!calc::CalcWorkerRunning()) return;
  calc::StopCalcWorker();
  calc::WaitCalcWorker();
  RestoreSwitches();
}

}  // namespace gui::simulation
