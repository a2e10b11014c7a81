#include "app/editions/eight_language/rd_manual_mode.h"

#include <algorithm>
#include <utility>

#include "calc/candidate_output.h"
#include "core/data/edition.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "gui/pickers/work_deletion.h"

namespace app::rd {

namespace {

constexpr int kGroupSize[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};
constexpr int kFirstSlot[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kAbs = 0, kMet = 1, kPearl = 2, kFlop = 3;
constexpr double kLowestAmount = 0.01;

// The colorants the correction that recalculates the trial's formula may use.
constexpr int kCorrectionAbsorption[] = {0, 5, 16, 25, 30, 38, 39, 40, 41, 42};
constexpr int kCorrectionFlop[] = {0, 1, 2};
constexpr int kRecalculatedTrial = 1;  // the job's correction route: 0 by added weight

// The used colorants of each group in front, in their order; the layered grouped codes keep
// their places (the base layer's absorption in 0..3, the top layer's in 4 and 5). A gap kept
// in place would hand the optimiser an empty slot within its count and leave the last colorant out.
calc::WorkingFormula FormulaOf(const core::GroupedFormula& stored, bool keep_places, const bool groups[4]) {
  calc::WorkingFormula f;
  for (int g = 0; g < 4; ++g) {
    if (!groups[g]) continue;
    int n = 0;
    for (int k = 0; k < kGroupSize[g]; ++k) {
      const std::int32_t id = stored.Ids[kFirstSlot[g] + k];
      if (keep_places) {
        f.ids[g][k] = id;
        if (id >= 0) n = k + 1;
      } else if (id >= 0) {
        f.ids[g][n++] = id;
      }
    }
    f.counts[g] = n;
  }
  return f;
}

}  // namespace

PreparationResult RunManualMode(int job, const StageShow& show) {
  if (job < 0 || job >= core::kWorkCount || job != core::CurrentWork)
    return {PreparationOutcome::kFailed, "Only the current work can be calculated."};
  core::WorkRecord& w = core::WorkTable[job];
  const bool solid = core::IsSolid(w.CoatType);
  const bool groups[4] = {true, !solid, !solid, true};
  calc::WorkingFormula f = FormulaOf(w.TargetFormula, core::IsLayeredGrouped(w.CoatType), groups);
  if (show) show(f, kManualInitialStage);

  core::ReferenceCorrectionSwitch = database::EvaluateSlot(job, 1) != 0 ? 1 : 0;
  engine::EstimateStartAmounts(1, job, f.ids[kAbs], f.amounts[kAbs], f.counts[kAbs], f.ids[kMet], f.amounts[kMet],
                               f.counts[kMet], f.ids[kPearl], f.amounts[kPearl], f.counts[kPearl], f.ids[kFlop],
                               f.amounts[kFlop], f.counts[kFlop]);
  if (show) show(f, kManualFinalStage);
  double sum = 0.0;
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < f.counts[g]; ++k)
      if (f.ids[g][k] >= 0) sum += f.amounts[g][k] = std::max(f.amounts[g][k], kLowestAmount);
  // The start amounts are brought to the work's total (0 stands for 100, as the optimiser takes
  // it): the search refines a formula near its total and does not find it from far off.
  const double total = core::FormulaTotal(w) != 0.0 ? core::FormulaTotal(w) : 100.0;
  if (sum > 0.0 && sum != total)
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < f.counts[g]; ++k)
        if (f.ids[g][k] >= 0) f.amounts[g][k] *= total / sum;
  engine::OptimizeFormula(job, core::FormulaTotal(w), f.ids[kAbs], f.amounts[kAbs], f.counts[kAbs], f.ids[kMet],
                          f.amounts[kMet], f.counts[kMet], f.ids[kPearl], f.amounts[kPearl], f.counts[kPearl],
                          f.ids[kFlop], f.amounts[kFlop], f.counts[kFlop], kManualIterations);

  // Output 0: the prediction is made without the solid's other colorants, which it still names at 0.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 1, 31);
  calc::CandidateRow row;
  row.f = f;
  const engine::GroupedPredictor predictor(f.View());
  predictor.Reflectance(w.SubstrateSpectra, row.spectra);
  core::AngleSpectra target{};
  double target_lab[10][3] = {};
  calc::PrepareTargetCopy(job, geometries, target, target_lab);
  double de[10] = {};
  calc::CompareToTarget(row.spectra, target_lab, geometries, de, row.delta);
  if (core::TextureKind == 1 || core::TextureKind == 2) {
    predictor.ImageBands(row.bands, w.SubstrateSpectra[2].data());
    row.has_bands = true;
  }
  if (solid) {
    const bool effects[4] = {false, true, true, false};
    const calc::WorkingFormula named = FormulaOf(w.TargetFormula, false, effects);
    for (int g : {kMet, kPearl}) {
      std::copy(std::begin(named.ids[g]), std::end(named.ids[g]), std::begin(row.f.ids[g]));
      std::fill(std::begin(row.f.amounts[g]), std::end(row.f.amounts[g]), 0.0);
      row.f.counts[g] = named.counts[g];
    }
  }
  core::OutputTable[0].PredictedSpectra = core::AngleSpectra{};
  calc::WriteCandidateRow(row, 0, geometries, bands, false, calc::RowFormula::All);
  core::CurrentOutput = 0;
  // The file routine names the file that failed; this says that the formula on screen is not kept.
  if (core::AccessOutputData(job, core::kOutputWriteAll, 0) != 0)
    return {PreparationOutcome::kFailed, "The formula was calculated, but it could not be stored in the output file."};
  return {PreparationOutcome::kComputed, {}};
}

void PrepareCorrection(int job) {
  if (job < 0 || job >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[job];
  const int t = core::CurrentHistoryStep;
  if (core::IsTwoCoat(w.CoatType) && t >= 1 && t < core::kHistorySteps) {
    // A step not made yet holds no colorant: the measured trial it corrects tells then, or
    // every metallic work would be corrected as a solid.
    auto holds = [](const core::GroupedFormula& f, int from, int to) {
      return std::any_of(f.Ids + from, f.Ids + to, [](std::int32_t id) { return id != -1; });
    };
    const core::GroupedFormula& shown = core::HistoryTable[t].Formula;
    const core::GroupedFormula& f = holds(shown, 0, core::kGroupedSlots) ? shown : core::HistoryTable[t - 1].Formula;
    if (!holds(f, core::kMetallicSlot0, core::kFlopSlot0))
      w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  }
  if (w.CorrectionAutoMode != kRecalculatedTrial) return;
  for (int kind = 0; kind < core::kColorantCategories; ++kind)
    std::fill(std::begin(w.SelectionStates[kind]), std::end(w.SelectionStates[kind]), 0);
  for (const int id : kCorrectionAbsorption) w.SelectionStates[core::kAbsorption][id] = 1;
  for (const int id : kCorrectionFlop) w.SelectionStates[core::kFlopControl][id] = 1;
}

bool SolidColorantTotalDefault(int job) {
  if (job < 0 || job >= core::kWorkCount) return false;
  core::WorkRecord& w = core::WorkTable[job];
  if (core::FormulaTotal(w) != 0.0) return false;
  // A line without a default keeps 0, which the optimiser reads as 100 %.
  core::FormulaTotal(w) = gui::pickers::DefaultColorantTotal(core::EditionCode, core::CurrentPaintSystem);
  core::AccessTargetData(job, core::kTargetWrite);
  return true;
}

CalcPreparations RdPreparations(StageShow show, std::function<void()> computed, std::function<void()> total_set) {
  CalcPreparations p = StandardPreparations(kRdPreparationRules);
  auto standard_grouped = p.grouped, standard_solid = p.solid;
  auto manual = [show, computed](int job) {
    PreparationResult r = RunManualMode(job, show);
    if (r.outcome == PreparationOutcome::kComputed && computed) computed();
    return r;
  };
  // The formulation worker matches colour alone: the press's texture kind and the sparkle
  // weights it stored serve the correction by added weight, which keeps the kind. The reference
  // evaluation before the launch still sees the press's kind; the manual mode keeps it too.
  const auto colour_only_worker = [](PreparationResult r, int mode) {
    if (mode == kCalcModeCombinationSearch && r.outcome == PreparationOutcome::kStartWorker) core::TextureKind = 0;
    return r;
  };
  p.grouped = [manual, standard_grouped, colour_only_worker](int mode, int job) {
    return mode == kCalcModeOneCombination ? manual(job) : colour_only_worker(standard_grouped(mode, job), mode);
  };
  p.solid = [manual, standard_solid, total_set, colour_only_worker](int mode, int job) {
    if (SolidColorantTotalDefault(job) && total_set) total_set();
    return mode == kCalcModeOneCombination ? manual(job) : colour_only_worker(standard_solid(mode, job), mode);
  };
  p.slot = [standard_slot = p.slot, colour_only_worker](int mode, int job) {
    return colour_only_worker(standard_slot(mode, job), mode);
  };
  // The correction through the formula matches colour alone as well.
  p.correction = [standard_correction = p.correction](int job) {
    if (standard_correction) standard_correction(job);
    core::TextureKind = 0;
  };
  return p;
}

}  // namespace app::rd
