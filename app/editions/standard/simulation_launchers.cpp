// The simulation launchers ("Simulation 1" to "3") and the small dialog launchers ("Set Mode",
// "Candidate", "DB") of the standard window: each opens a dialog of another subsystem and takes
// its result into the current work.

#include <algorithm>
#include <cmath>

#include "app/editions/standard/standard_window_access.h"
#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/tools/shown_simulation.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "gui/candidates/open.h"
#include "gui/conditions/open.h"
#include "gui/database/open.h"
#include "gui/simulation/open.h"
#include "instruments/model_traits.h"
#include "platform/ui/styles.h"

namespace app {

using gui::candidates::RunCandidate;
using gui::simulation::RunSimulateGraph;
using gui::simulation::RunSimulateManual;
using gui::simulation::thickness::RunSimulateMrt;

namespace {

enum class Simulation { kGraph, kManual, kImage };

constexpr int kWorkProgressSimulation = 4;

int Geometries() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10); }

// ΔL*, Δa*, Δb* (sample minus target) and ΔE*ab per geometry under the current illuminant.
void ColourBlock(const core::AngleSpectra& sample, const core::AngleSpectra& target, double (&block)[10][4]) {
  for (int g = 0; g < Geometries(); ++g) {
    const core::ColourTriple s = core::SpectrumToLab(sample[g]);
    const core::ColourTriple t = core::SpectrumToLab(target[g]);
    for (int c = 0; c < 3; ++c) block[g][c] = s[c] - t[c];
    block[g][3] = core::DeltaEab(s, t);
  }
}

// The partner of a dual-condition work; none past the ends of the work table.
int PartnerOf(int work) {
  const int link = core::WorkTable[work].DualCondition;
  const int partner = link == 1 ? work + 1 : link == 2 ? work - 1 : -1;
  return partner >= 0 && partner < core::kWorkCount ? partner : -1;
}

// The shown formula predicted over the partner's substrate: spectra and colour block, and the
// image bands (and, on the instruments that measure it, the texture) when the partner's target
// has image data.
template <typename Row>
void Repredict(Row& row, core::AngleSpectra& spectra, const core::WorkRecord& p) {
  const engine::GroupedFormula formula = engine::GroupsOf(row.Formula);
  engine::SimulateFormulaReflectance(formula, spectra, p.SubstrateSpectra);
  ColourBlock(spectra, p.TargetSpectra, row.ColourValues);
  if (p.ImageStats.Rows[0][0][0] == 0.0f) return;
  const double* substrate = p.SubstrateSpectra[2].data();
  engine::ImageBandValues bands{};
  engine::PredictImageBands(formula, bands, substrate);
  for (int a = 0; a < engine::kImageAngleCount; ++a)
    for (int b = 0; b < engine::kImageBandCount; ++b) row.ImageStats.Rows[a][3][b] = bands[a][b];
  const int model = core::CurrentInstrumentModel;
  if (instruments::TraitsOf(model).texture != instruments::TextureFigures::kFull) return;
  core::TextureValues texture{};
  engine::PredictTexture(formula, texture, substrate);
  std::copy(texture.begin(), texture.end(), row.TextureValues);
}

// The image bands of the formula the manual simulation stored, over the work's substrate
// (white where it has none, as the simulation predicted), when the target has image data; a
// slot formula has no grouped bands to predict.
template <typename Row>
void PredictStoredImageBands(Row& row, const core::WorkRecord& w) {
  if (w.ImageStats.Rows[0][0][0] == 0.0f || !core::IsGroupedCoatType(w.CoatType)) return;
  const core::AngleSpectra& substrate =
      w.SubstrateSpectra[0][0] != 0.0 ? w.SubstrateSpectra : core::StdSubstrateSpectraW;
  engine::ImageBandValues bands{};
  engine::PredictImageBands(engine::GroupsOf(row.Formula), bands, substrate[2].data());
  for (int a = 0; a < engine::kImageAngleCount; ++a)
    for (int b = 0; b < engine::kImageBandCount; ++b) row.ImageStats.Rows[a][3][b] = bands[a][b];
}

// "Simulation 1" on a dual-condition work: the shown formula predicted over the partner's
// substrate becomes the partner's candidate or trial; the current work's comes back from file.
void RepredictForPartner(int work, int partner) {
  const core::WorkRecord& p = core::WorkTable[partner];
  const int t = core::CurrentHistoryStep;
  if (t < 0) {
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    Repredict(o, o.PredictedSpectra, p);
    core::AccessOutputData(partner, core::kOutputWriteAll, 0);
    core::AccessOutputData(work, core::kOutputReadAll, 0);
  } else {
    core::HistoryRecord& h = core::HistoryTable[t];
    Repredict(h, h.TrialSpectra, p);
    core::AccessHistoryData(partner, t, core::kHistoryWrite);
    core::AccessHistoryData(work, t, core::kHistoryRead);
  }
}

void RunSimulation(StandardWindowAccess& window, Simulation which) {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& w = core::WorkTable[work];
  core::WorkProgressKind = kWorkProgressSimulation;
  window.DrawFormulaList();
  // A missing target opens the simulation all the same, as colour only. The word keeps the
  // engine's meaning, as its weight tables read it: 2 image bands and texture, 3 texture only.
  core::TextureKind = std::max(0, AppearanceDataMode(work, -1));
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  const bool shows_candidate = !trial && core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount;
  core::ReferenceCorrectionSwitch.store(0);
  const bool calculated = t > 0 || (t == 0 && core::HistoryTable[0].TrialKind == 2);
  const int kind = calculated ? 0 : which == Simulation::kImage ? 1 : 5;
  if (database::EvaluateSlot(work, kind) != 0) core::ReferenceCorrectionSwitch.store(1);

  // "Simulation 1" simulates a candidate in its own coat type.
  const int coat = w.CoatType;
  if (which == Simulation::kGraph && shows_candidate) {
    const int own = database::OutputCoatType(core::OutputTable[core::CurrentOutput]);
    if (own != -1) w.CoatType = own;
  }
  int result = platform::ui::IDCANCEL;
  bool thickness_dialog = false;
  switch (which) {
    case Simulation::kGraph:
      result = RunSimulateGraph(coat);
      break;
    case Simulation::kManual:
      result = RunSimulateManual();
      break;
    case Simulation::kImage: {
      const int variant = core::SettingsBlock.DeltaEVariantSetting;
      if (variant == 2 || variant == 20) {
        thickness_dialog = true;
        result = RunSimulateMrt();
      } else {
        window.ShrinkAway();
        result = gui::simulation::RunSimulateAppearance();
        window.RestoreFromShrink();
      }
      break;
    }
  }
  // The multi-angle (Audi 2000) judgement of the accepted formula is not computed: neither the
  // trial nor the candidate record has a place for it, and where it would be kept is open.
  if (result == platform::ui::IDOK && which == Simulation::kImage && !thickness_dialog && (trial || shows_candidate)) {
    StoreShownSimulation(work, ShownSimulationPolicy{.measured_trial_only = true, .measured_part_only = true});
  } else if (result == platform::ui::IDOK && (trial || shows_candidate)) {
    // The manual simulation's own prediction is kept, not made again from the formula: it
    // scales each coat by the film thickness set in the dialog and predicts over white where
    // the work has no substrate, so a fresh prediction would store another paint than the one
    // accepted.
    if (shows_candidate) {
      core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
      ColourBlock(o.PredictedSpectra, w.TargetSpectra, o.ColourValues);
      if (which == Simulation::kManual) PredictStoredImageBands(o, w);
      core::AccessOutputData(work, core::kOutputWriteAll, 0);
    } else {
      core::HistoryRecord& h = core::HistoryTable[t];
      ColourBlock(h.TrialSpectra, w.TargetSpectra, h.ColourValues);
      if (which == Simulation::kManual) PredictStoredImageBands(h, w);
      if (h.TrialKind == 2) h.TrialKind = 1;
      core::AccessHistoryData(work, t, core::kHistoryWrite);
      core::ReferenceCorrectionSwitch.store(0);
    }
    if (which == Simulation::kGraph) {
      const int partner = PartnerOf(work);
      if (partner >= 0) RepredictForPartner(work, partner);
    }
  }
  w.CoatType = coat;
  core::WorkProgressKind = 0;
  window.RedrawPanels();
}

}  // namespace

void Simulation1FromMainWindow(StandardWindowAccess& window) { RunSimulation(window, Simulation::kGraph); }
void Simulation2FromMainWindow(StandardWindowAccess& window) { RunSimulation(window, Simulation::kManual); }
void Simulation3FromMainWindow(StandardWindowAccess& window) { RunSimulation(window, Simulation::kImage); }

void SetModeFromMainWindow(StandardWindowAccess& window) {
  if (!window.StartupLoaded()) return;
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::AccessTargetData(work, core::kTargetReadBuffers);
  const int link = core::WorkTable[work].DualCondition;
  if (EditSetMode(work)) {
    core::WorkRecord& w = core::WorkTable[work];
    if (core::IsWorkSlotCoatType(w.CoatType)) {
      for (core::OutputRecord& o : core::OutputTable)
        for (int s = 0; s < core::kSlotCount; ++s)
          o.Slots.Ids[s] = -1, o.Slots.Amounts[s] = 0.0, o.Slots.Layers[s] = 0, o.Slots.Classes[s] = 0;
      core::AccessOutputData(work, core::kOutputWriteAll, 0);
    }
    // A dual condition set or cleared pairs or frees the next work; the last work has none.
    if (w.DualCondition != link && work + 1 < core::kWorkCount && (link == 0 || link == 1)) {
      const int next = work + 1;
      core::AccessTargetData(next, core::kTargetRead);
      core::WorkTable[next].DualCondition = static_cast<std::int16_t>(link == 0 ? 2 : 0);
      core::AccessTargetData(next, core::kTargetWrite);
      core::AccessTargetData(work, core::kTargetReadBuffers);
    }
  }
  window.Repaint();
}

void CandidateFromMainWindow(StandardWindowAccess& window) {
  if (!window.StartupLoaded()) return;
  core::CandidateDialogMode = 0;
  RunCandidate();
  // The list may have made another candidate the shown one.
  window.UpdateNavigationButtons();
  for (int panel = 0; panel < 3; ++panel) window.LoadSampleImages(panel);
  window.Repaint();
}

void DatabaseFromMainWindow(StandardWindowAccess& window) {
  core::HitLoadTarget[0] = 0;
  core::HitLoadTarget[1] = 0;
  database::DBSearchCriteria.DBControlSource = 0;
  database::DBSearchCriteria.DBControlSlot = 0;
  if (gui::database::RunDatabaseControl() == platform::ui::IDOK) {
    if (core::CurrentHistoryStep >= 0) window.EnableControl(std_ids::kPreviousTrial, true);
    for (int panel = 0; panel < 3; ++panel) window.LoadSampleImages(panel);
  }
  database::DBSearchScope = 0;
  core::DBSetSelector = 0;
  window.RedrawPanels();
}

}  // namespace app
