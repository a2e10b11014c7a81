#include "app/mainwindow/tools/shown_simulation.h"

#include <algorithm>
#include <memory>

#include "app/mainwindow/tools/trial_prediction.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/state/calculation_state.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/simulate_dialog.h"

namespace app {

int RunSimulationThree(platform::ui::Window window, int work) {
  return RunShownSimulation(
      window, work,
      [] {
        gui::simulation::CZQSimulate4 dialog;
        return dialog.DoModal();
      },
      true);
}

int RunSimulationOne(platform::ui::Window window, int work) {
  if (work < 0 || work >= core::kWorkCount) return platform::ui::IDCANCEL;
  const int coat = core::WorkTable[work].CoatType;
  return RunShownSimulation(
      window, work, [coat] { return gui::simulation::RunSimulateGraph(coat, coat); }, false);
}

int RunSimulationTwo(platform::ui::Window window, int work) {
  return RunShownSimulation(
      window, work,
      [] {
        gui::simulation::CZQSimulate dialog;
        return dialog.DoModal();
      },
      false);
}

int RunShownSimulation(platform::ui::Window window, int work, const std::function<int()>& run, bool hide_window) {
  if (work < 0 || work >= core::kWorkCount) return platform::ui::IDCANCEL;
  core::WorkRecord& w = core::WorkTable[work];
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  const bool measured = t > 0 || (t == 0 && core::HistoryTable[0].TrialKind == 2);
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(work, measured ? 0 : 1) != 0 ? 1 : 0);
  const platform::gfx::Rect placed = window.GetWindowRect();
  if (hide_window) window.MoveWindow(0, 0, 0, 0);
  const int answer = run ? run() : platform::ui::IDCANCEL;
  if (answer == platform::ui::IDOK) {
    double de[10];
    if (trial) {
      core::HistoryRecord& h = core::HistoryTable[t];
      PredictTrialFormula(w, h.Formula, h, de);
      core::AccessHistoryData(work, t, core::kHistoryWrite);
      core::ReferenceCorrectionSwitch.store(0);
    } else {
      core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
      auto scratch = std::make_unique<core::HistoryRecord>();
      scratch->Slots = o.Slots;
      PredictTrialFormula(w, o.Formula, *scratch, de);
      o.PredictedSpectra = scratch->TrialSpectra;
      std::copy(&scratch->ColourValues[0][0], &scratch->ColourValues[0][0] + 40, &o.ColourValues[0][0]);
      core::AccessOutputData(work, core::kOutputWriteAll, 0);
    }
  }
  if (hide_window) window.MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
  return answer;
}

}  // namespace app
