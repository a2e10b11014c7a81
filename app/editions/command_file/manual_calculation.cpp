// The command-file window's older calculation entries: the job's own formula optimised at once
// (manual mode), or the window's formulation for any other mode, and the job's outputs stored.
// No command or control of the window calls them.

#include <algorithm>
#include <array>

#include "app/editions/command_file/command_window.h"
#include "app/editions/command_file/formulation_command.h"
#include "calc/formulation_frame.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/texture/image_band_prediction.h"
#include "gui/panels/progress_panel.h"

namespace app {

namespace {

constexpr int kManualIterations = 1000;
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
// Indexed by group number: the first place of each group in the flat Ids and Amounts arrays, with
// its size in kGroupSize. Both tables must keep the order of the group constants above.
constexpr int kGroupFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kGroupSize[4] = {6, 3, 3, 3};

// The job's own formula, the used places of each group to the front; a solid job keeps its
// absorption and flop-control groups only.
calc::WorkingFormula JobFormula(const core::WorkRecord& w, bool solid) {
  calc::WorkingFormula f;
  for (int g = 0; g < 4; ++g) {
    if (solid && (g == kMet || g == kPearl)) continue;
    for (int k = 0; k < kGroupSize[g]; ++k) {
      const std::int32_t id = w.TargetFormula.Ids[kGroupFirst[g] + k];
      // A negative id marks an unused place. Skipping it closes the gap, so places 5, -1, 9 become
      // 5, 9 with a count of 2, and a colorant can end up in another place of its group in the
      // output than in the job's formula.
      if (id < 0) continue;
      f.ids[g][f.counts[g]] = id;
      f.amounts[g][f.counts[g]++] = w.TargetFormula.Amounts[kGroupFirst[g] + k];
    }
  }
  return f;
}

void SetReferenceCorrection(int job) {
  // Any non-zero evaluation becomes 1. The switch is global, so it has to be set for this job
  // before the formulation or the start amounts run.
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(job, 1) != 0 ? 1 : 0);
}

}  // namespace

void COrbanthDlgTMB::DrawManualStage(const calc::WorkingFormula& f, std::string_view stage) {
  // Without a window only the drawing is skipped; the calculation goes on.
  if (!IsWindow()) return;
  const auto ids = [&f](int g) {
    std::array<std::int32_t, 6> out;
    // Places past a group's size stay -1; the three-place groups are then passed as spans over
    // their first three entries.
    out.fill(-1);
    for (int k = 0; k < kGroupSize[g]; ++k) out[static_cast<std::size_t>(k)] = f.ids[g][k];
    return out;
  };
  const std::array<std::int32_t, 6> a = ids(kAbs), m = ids(kMet), p = ids(kPearl), l = ids(kFlop);
  gui::panels::DrawManualProgress(
      GetDlgItem(tmb::kMainPanel), std::span<const std::int32_t, 6>(a), std::span<const std::int32_t, 3>(m.data(), 3),
      std::span<const std::int32_t, 3>(p.data(), 3), std::span<const std::int32_t, 3>(l.data(), 3), stage, 1, 1);
}

void COrbanthDlgTMB::RunCalculationByCoat(int mode, int job) {
  if (job < 0 || job >= core::kWorkCount) return;
  if (core::IsSolid(core::WorkTable[job].CoatType))
    RunCalculationSolid(mode, job);
  else
    RunCalculation(mode, job);
}

void COrbanthDlgTMB::RunCalculation(int mode, int job) { RunManualCalculation(mode, job, false); }

void COrbanthDlgTMB::RunCalculationSolid(int mode, int job) { RunManualCalculation(mode, job, true); }

void COrbanthDlgTMB::RunManualCalculation(int mode, int job, bool solid) {
  if (job < 0 || job >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[job];
  if (mode != 1) {
    SetReferenceCorrection(job);
    commandfile::RunFormulation(job);
  } else {
    // Nothing in this window computes the optical constants, and the optimiser needs them.
    if (core::BaseDataReady.load() == 0) {
      engine::CalculateBaseData();
      // Set after the calculation has returned, so later runs skip it and a reader that sees 1
      // finds the constants finished.
      core::BaseDataReady.store(1);
    }
    calc::WorkingFormula f = JobFormula(w, solid);
    DrawManualStage(f, "MANUAL MODE INITIAL STG.");
    SetReferenceCorrection(job);
    // The solid estimate gets zero metallic and pearl counts, in step with JobFormula, which left
    // those groups empty. Both estimates are handed the same arrays of f that the optimiser gets
    // next.
    if (solid)
      engine::EstimateStartAmountsSolid(job, f.ids[kAbs], f.amounts[kAbs], f.counts[kAbs], f.ids[kMet], f.amounts[kMet],
                                        0, f.ids[kPearl], f.amounts[kPearl], 0, f.ids[kFlop], f.amounts[kFlop],
                                        f.counts[kFlop]);
    else
      engine::EstimateStartAmounts(1, job, f.ids[kAbs], f.amounts[kAbs], f.counts[kAbs], f.ids[kMet], f.amounts[kMet],
                                   f.counts[kMet], f.ids[kPearl], f.amounts[kPearl], f.counts[kPearl], f.ids[kFlop],
                                   f.amounts[kFlop], f.counts[kFlop]);
    DrawManualStage(f, "MANUAL MODE FINAL STG.");
    // The job's own total is handed on unchanged, say 80; only a total of 0 is replaced, by 100.
    const double total = core::FormulaTotal(w) != 0.0 ? core::FormulaTotal(w) : 100.0;
    engine::OptimizeFormula(job, total, f.ids[kAbs], f.amounts[kAbs], f.counts[kAbs], f.ids[kMet], f.amounts[kMet],
                            f.counts[kMet], f.ids[kPearl], f.amounts[kPearl], f.counts[kPearl], f.ids[kFlop],
                            f.amounts[kFlop], f.counts[kFlop], kManualIterations);

    core::OutputRecord& o = core::OutputTable[0];
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < kGroupSize[g]; ++k) {
        // Places past the count are written as -1 with amount 0, so row 0 keeps no colorant of an
        // earlier candidate and readers that test for -1 skip them.
        o.Formula.Ids[kGroupFirst[g] + k] = k < f.counts[g] ? f.ids[g][k] : -1;
        o.Formula.Amounts[kGroupFirst[g] + k] = k < f.counts[g] ? f.amounts[g][k] : 0.0;
      }
    // Emptied first, so a geometry the simulation does not fill holds zeros and not an earlier
    // curve.
    o.PredictedSpectra = core::AngleSpectra{};
    engine::SimulateFormulaReflectance(f.View(), o.PredictedSpectra, w.SubstrateSpectra);
    const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
    for (int g = 0; g < geometries; ++g) {
      const core::ColourTriple sample = core::SpectrumToLab(o.PredictedSpectra[g]);
      const core::ColourTriple target = core::SpectrumToLab(w.TargetSpectra[g]);
      core::ColourTriple weights{};
      // Prediction minus target: an L of 52 against 50 gives +2. The fourth value below holds the
      // total difference.
      for (int c = 0; c < 3; ++c) o.ColourValues[g][c] = sample[c] - target[c];
      o.ColourValues[g][3] = core::JobColourDifference(sample, target, weights, g);
    }
    if (core::TextureKind == 1 || core::TextureKind == 2) {
      engine::ImageBandValues bands{};
      engine::PredictImageBands(f.View(), bands, w.SubstrateSpectra[2].data());
      for (int a = 0; a < engine::kImageAngleCount; ++a)
        for (int b = 0; b < engine::kImageBandCount; ++b) o.ImageStats.Rows[a][3][b] = bands[a][b];
    }
    // Row 0 is the only row this branch fills, so it becomes the current candidate.
    core::CurrentOutput = 0;
  }
  core::AccessOutputData(job, core::kOutputWriteAll, 0);
  // The window shows the current work as its files now hold it, whichever job was computed.
  ReloadCurrentWork();
  // w refers to the table row itself, so this reads the coat type as it stands after the reload.
  core::SetSolidPanelModeFromCoatType(w.CoatType);
  if (IsWindow()) RedrawAll();
}

}  // namespace app
