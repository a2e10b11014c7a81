/*
 * Fits rows of calculation parameters by trying every step of a grid. Set-up fills the ranges and
 * gathers a formula and a flag for each work; the searches then write trial values into the shared
 * parameter table, have the base data recomputed and score the flagged works against their
 * targets. Each geometry keeps its own best step. Rows are fitted in turn, so a later row is
 * scored with the values that earlier fits left in the table. A row fit called without that set-up
 * finds no steps or no flagged work and changes nothing.
 */
#include "engine/optics/basedata/parameter_fit.h"

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/records/parameter_file.h"
#include "core/data/records/primary_data.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/optical_tables.h"

namespace engine {

ParameterFitRange ParameterFitRangeTable[kParameterRows];
core::GroupedFormula ParameterFitFormulaTables[core::kWorkCount];
std::int32_t ParameterFitWorkFlags[core::kWorkCount];

namespace {

constexpr int kCurrentIlluminant = 99;
constexpr int kCurrentObserver = 99;

// Clearing first leaves rows 15 to 17 with 0 steps, which the row fit refuses.
void FillRanges() {
  for (ParameterFitRange& r : ParameterFitRangeTable) r = {};
  auto set = [](int row, double lower, double upper, int steps) {
    ParameterFitRangeTable[row] = {lower, upper, steps};
  };
  set(0, 0.003, 0.03, 27);
  set(1, 0.1, 0.3, 20);
  set(2, 1.0, 5.0, 50);
  set(3, 0.5, 1.04, 50);
  set(4, 0.0, 0.4, 50);
  for (int row : {5, 6, 7, 10}) set(row, 0.5, 1.0, 50);
  for (int row : {8, 12, 13, 14}) set(row, 0.5, 1.5, 50);
  set(9, 0.1, 0.3, 50);
  set(11, 0.2, 1.0, 50);
  set(18, 0.0, 1.0, 50);
  set(19, 0.7, 1.2, 50);
}

// Row 0 runs from 0.003 to 0.03 in 27 steps of 0.001, so step 5 gives 0.008. The callers rule out
// a row with 0 steps, which would divide by zero here.
float TrialValue(int row, int step) {
  const ParameterFitRange& r = ParameterFitRangeTable[row];
  return static_cast<float>(r.lower + (r.upper - r.lower) / r.steps * step);
}

int TakingPartCount() {
  int n = 0;
  for (std::int32_t flag : ParameterFitWorkFlags) n += flag != 0 ? 1 : 0;
  return n;
}

// The work's flag for a formula, 0 when it holds no colorant.
std::int32_t FormulaFlag(const core::GroupedFormula& f) {
  auto any = [&](int first, int count) {
    for (int i = first; i < first + count; ++i)
      if (f.Ids[i] != -1) return true;
    return false;
  };
  const bool absorption = any(0, core::kAbsorptionSlots);
  const bool metallic = any(core::kMetallicSlot0, core::kEffectSlots);
  const bool pearl = any(core::kPearlSlot0, core::kEffectSlots);
  const bool flop = any(core::kFlopSlot0, core::kEffectSlots);
  // The order of the tests decides mixed formulas: pearl with metallic gives 4, and absorption
  // with flop control gives 1. Flop control counts only when nothing else is present.
  if (pearl) return 4;
  if (metallic) return 2;
  if (absorption) return 1;
  return flop ? 5 : 0;
}

// One evaluation with the trial values in place: the mean colour difference per geometry
// over the taking-part works. The reload of the primary data also rereads the parameter
// file; the table of trial values is put back over it.
void Evaluate(double mean[kMaxGeometries]) {
  // The static copy is shared by all calls, so two evaluations must not run at the same time.
  static core::ParameterTableRecord trial;
  trial = core::ParameterTable;
  core::LoadAllPrimaryData();
  core::ParameterTable = trial;
  // Has to follow the restored table; otherwise the base data would be computed from the reloaded
  // parameters and every trial would score alike.
  CalculateBaseData();
  for (int g = 0; g < kMaxGeometries; ++g) mean[g] = 0.0;
  int works = 0;
  for (int w = 0; w < core::kWorkCount; ++w) {
    if (ParameterFitWorkFlags[w] == 0) continue;
    const core::WorkRecord& work = core::WorkTable[w];
    core::AngleSpectra prediction{};
    // Each work is predicted with its own coat type, not the current work's.
    SimulateReflectanceByCoatType(GroupsOf(ParameterFitFormulaTables[w]), prediction, work.SubstrateSpectra,
                                  work.CoatType);
    for (int g = 0; g < kMaxGeometries; ++g) {
      core::ColourTriple xyz_p, xyz_t, lab_p, lab_t;
      core::SpectrumToXYZ(prediction[g], xyz_p, kCurrentIlluminant, kCurrentObserver);
      core::SpectrumToXYZ(work.TargetSpectra[g], xyz_t, kCurrentIlluminant, kCurrentObserver);
      core::XYZToLab(xyz_p, lab_p, kCurrentIlluminant, kCurrentObserver);
      core::XYZToLab(xyz_t, lab_t, kCurrentIlluminant, kCurrentObserver);
      mean[g] += core::DeltaEab(lab_p, lab_t);
    }
    ++works;
  }
  // With no flagged work the means stay 0, which would look like a perfect match; both fits return
  // before that can happen.
  if (works > 0) {
    for (int g = 0; g < kMaxGeometries; ++g) mean[g] /= works;
  }
}

}  // namespace

// One trial sets the same value at all geometries and is scored at each of them, so a row of 50
// steps costs 51 evaluations rather than 51 per geometry.
void FitParameterRow(int row) {
  if (row < 0 || row >= kParameterRows || ParameterFitRangeTable[row].steps <= 0) return;
  // Without a work to score there is nothing to fit; the row keeps its values.
  if (TakingPartCount() == 0) return;
  float* values = core::ParameterTable.CalcParameters[row];
  double best[kMaxGeometries];
  int best_step[kMaxGeometries] = {};
  for (int s = 0; s <= ParameterFitRangeTable[row].steps; ++s) {
    for (int g = 0; g < kMaxGeometries; ++g) values[g] = TrialValue(row, s);
    double mean[kMaxGeometries];
    Evaluate(mean);
    for (int g = 0; g < kMaxGeometries; ++g) {
      // Step 0 initialises the best score. The strict comparison lets the lowest step win a tie.
      if (s == 0 || mean[g] < best[g]) {
        best[g] = mean[g];
        best_step[g] = s;
      }
    }
  }
  // The table still holds the last trial, so the winners have to be written back, each geometry
  // with its own step.
  for (int g = 0; g < kMaxGeometries; ++g) values[g] = TrialValue(row, best_step[g]);
}

// Each pair of values needs a full evaluation: 27 x 20 = 540 with the set ranges. The highest
// values tried are 0.029 for row 0 and 0.29 for row 1.
void FitParameterRowPair() {
  if (ParameterFitRangeTable[0].steps <= 0 || ParameterFitRangeTable[1].steps <= 0) return;
  if (TakingPartCount() == 0) return;
  float* first = core::ParameterTable.CalcParameters[0];
  float* second = core::ParameterTable.CalcParameters[1];
  double best[kMaxGeometries];
  int best_i[kMaxGeometries] = {}, best_j[kMaxGeometries] = {};
  bool any = false;
  for (int i = 0; i < ParameterFitRangeTable[0].steps; ++i) {
    for (int j = 0; j < ParameterFitRangeTable[1].steps; ++j) {
      for (int g = 0; g < kMaxGeometries; ++g) first[g] = TrialValue(0, i), second[g] = TrialValue(1, j);
      double mean[kMaxGeometries];
      Evaluate(mean);
      for (int g = 0; g < kMaxGeometries; ++g) {
        // The flag is set only after all geometries have taken the first pair, so none compares
        // with an unset score.
        if (!any || mean[g] < best[g]) {
          best[g] = mean[g];
          best_i[g] = i;
          best_j[g] = j;
        }
      }
      any = true;
    }
  }
  // Both steps come from the same best pair of a geometry, so the two rows must be written back
  // together.
  for (int g = 0; g < kMaxGeometries; ++g) first[g] = TrialValue(0, best_i[g]), second[g] = TrialValue(1, best_j[g]);
}

void FitParameterTable() {
  FillRanges();
  for (core::GroupedFormula& f : ParameterFitFormulaTables) {
    for (int i = 0; i < core::kGroupedSlots; ++i) f.Ids[i] = -1, f.Amounts[i] = 0.0;
  }
  for (std::int32_t& flag : ParameterFitWorkFlags) flag = 0;
  for (int w = 0; w < core::kWorkCount; ++w) {
    if (core::WorkTable[w].Name[0] == '\0') continue;
    // A work whose outputs do not read takes no part: its first output row may still hold the
    // formula of the work read before it.
    if (core::AccessOutputData(w, core::kOutputReadAll, 0) != 0) continue;
    // Stored before the target check: a work without a target keeps its formula here but its flag
    // stays 0, and the scoring skips it.
    ParameterFitFormulaTables[w] = core::OutputTable[0].Formula;
    if (core::WorkTable[w].TargetSpectra[0][0] == 0.0) continue;
    ParameterFitWorkFlags[w] = FormulaFlag(ParameterFitFormulaTables[w]);
  }
  if (TakingPartCount() == 0) return;
  // The pair goes first, so the single-row fits that follow are scored with its fitted values in
  // place.
  FitParameterRowPair();
  for (int row = 2; row <= 14; ++row) FitParameterRow(row);
  FitParameterRow(18);
  FitParameterRow(19);
}

}  // namespace engine
