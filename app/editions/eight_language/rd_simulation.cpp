/*
 * Runs a simulation dialog on the shown formula and, after OK, predicts its spectra again,
 * recomputes the colour values against the work's target and writes the record back. The button
 * handlers open the dialog through RunRdSimulation, which first sets the shared texture kind, base
 * data and reference correction switch, and calls StoreRdSimulation on IDOK alone. The global
 * history step decides which record is rewritten: a valid step selects that history record,
 * anything else the current output. Simulation 3 goes its own way, without this preparation.
 */
#include "app/editions/eight_language/rd_simulation.h"

#include <algorithm>

#include "app/editions/eight_language/rd_window.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "app/mainwindow/tools/colour_block.h"
#include "app/mainwindow/tools/shown_simulation.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/rd_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/exchange/work_csv.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/texture/image_band_prediction.h"
#include "gui/simulation/open.h"
#include "instruments/model_traits.h"
#include "platform/ui/dialog.h"

namespace app::rd {

namespace {

// References into either a history step or an output, so the prediction code is the same for both
// and its writes land directly in the global table.
struct Shown {
  const core::GroupedFormula& formula;
  const core::SlotFormula& slots;
  core::AngleSpectra& spectra;
  double (&colour)[10][4];
  core::ImageStatFields& stats;
};

}  // namespace

void StoreRdSimulation(int work, RdSimulation which) {
  if (work < 0 || work >= core::kWorkCount) return;
  const core::WorkRecord& w = core::WorkTable[work];
  const int t = core::CurrentHistoryStep;
  const bool step = t >= 0 && t < core::kHistorySteps;
  // The clamp only keeps the reference valid: at step -1 it binds to step 0, which is then neither
  // read nor changed because `step` is false.
  core::HistoryRecord& h = core::HistoryTable[std::clamp(t, 0, core::kHistorySteps - 1)];
  core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  const Shown s = step ? Shown{h.Formula, h.Slots, h.TrialSpectra, h.ColourValues, h.ImageStats}
                       : Shown{o.Formula, o.Slots, o.PredictedSpectra, o.ColourValues, o.ImageStats};

  // Predicted into a copy: only the measured geometries and bands are stored.
  core::AngleSpectra predicted = s.spectra;
  // Only the manual simulation of a slot coat type predicts from the slots; the graph simulation
  // uses the grouped formula even for such a coat.
  if (which == RdSimulation::kManual && core::IsSlotCoatType(w.CoatType))
    engine::SimulateStoredFormulaReflectance(w.CoatType, s.formula, s.slots, predicted, w.SubstrateSpectra);
  else
    engine::SimulateFormulaReflectance(engine::GroupsOf(s.formula), predicted, w.SubstrateSpectra);
  // The limits are the array sizes. With 5 geometries and 16 bands, geometries 5 to 9 and bands 16
  // to 30 keep their former values.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g) std::copy_n(predicted[g].begin(), bands, s.spectra[g].begin());
  // Must follow the copy, since the colour values are computed from the stored spectra.
  ColourBlockAgainstTarget(s.spectra, w, s.colour);

  if (which == RdSimulation::kGraph && (core::TextureKind == 1 || core::TextureKind == 2)) {
    engine::ImageBandValues image{};
    engine::PredictImageBands(engine::GroupsOf(s.formula), image, w.SubstrateSpectra[2].data());
    for (int a = 0; a < engine::kImageAngleCount; ++a)
      for (int b = 0; b < engine::kImageBandCount; ++b) s.stats.Rows[a][3][b] = image[a][b];
  }

  if (!step) {
    core::AccessOutputData(work, core::kOutputWriteAll, 0);
    return;
  }
  if (h.TrialKind == 2) h.TrialKind = 1;  // the measurement no longer belongs to the formula
  core::AccessHistoryData(work, t, core::kHistoryWrite);
  core::ReferenceCorrectionSwitch.store(0);
}

int RunRdSimulation(int work, RdSimulation which, const std::function<int()>& run) {
  if (work < 0 || work >= core::kWorkCount) return platform::ui::IDCANCEL;
  const core::WorkRecord& w = core::WorkTable[work];
  // The graph simulation keeps the texture kind already set, which StoreRdSimulation tests for 1
  // or 2 after OK.
  if (which == RdSimulation::kManual) {
    const bool texture = w.TextureValues[core::kTextureSg15] != 0.0f &&
                         instruments::IsTriEffect(core::CurrentInstrumentModel) && !core::IsSolid(w.CoatType);
    core::TextureKind = texture ? 3 : 0;
  }
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  // Cleared before the evaluation, so a zero result leaves the correction off.
  core::ReferenceCorrectionSwitch.store(0);
  const int t = core::CurrentHistoryStep;
  // Any step above 0 counts as measured, step 0 only with trial kind 2; at step -1 the evaluation
  // gets 1.
  const bool measured = t > 0 || (t == 0 && core::HistoryTable[0].TrialKind == 2);
  if (database::EvaluateSlot(work, measured ? 0 : 1) != 0) core::ReferenceCorrectionSwitch.store(1);
  // An empty `run` counts as cancel: the preparation stays done but nothing is stored.
  const int answer = run ? run() : platform::ui::IDCANCEL;
  if (answer == platform::ui::IDOK) StoreRdSimulation(work, which);
  return answer;
}

}  // namespace app::rd

// --- the window's simulation buttons

namespace app {

using rd::Work;

void COrbanthDlgRD::OnManualSimulation() {
  if (!core::MeasureConditionsStarted()) return;
  core::RdWindowCode = 4;
  DrawFormulaPanel();
  // A modal dialog opened without a parent is owned by the main window anyway (centred on
  // it and keeping it disabled), so the window is named as the owner here.
  rd::RunRdSimulation(Work(), rd::RdSimulation::kManual,
                      [this] { return gui::simulation::thickness::RunSimulateCost(*this); });
  // Reset whatever the answer was, and before the redraw, so the panels are drawn under code 0
  // again.
  core::RdWindowCode = 0;
  RedrawAllPanels();
}

void COrbanthDlgRD::OnGraphSimulation() {
  core::RdWindowCode = 4;
  DrawFormulaPanel();
  const int coat = core::WorkTable[Work()].CoatType;
  rd::RunRdSimulation(Work(), rd::RdSimulation::kGraph,
                      [coat] { return gui::simulation::RunSimulateGraph(coat, coat); });
  core::RdWindowCode = 0;
  RedrawAllPanels();
}

void COrbanthDlgRD::OnSimulation3() {
  DrawFormulaPanel();
  RunSimulationThree(*this, Work());
  RedrawAllPanels();
  database::DumpWorkDataCsv(Work(), core::CurrentOutput, core::CurrentOutput);
}

}  // namespace app
