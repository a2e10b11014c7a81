#pragma once
// The engine jobs that several benchmark programs time: the amount optimisations on the optics
// tests' colorant set, the two-coat formulation job on the synthetic set of eight colorants
// per category, its correction, and one formulation job of each coat type.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "calc/two_coat_formulation.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/recipe/job_fields.h"

namespace bench {

// Work 0 of the given coat type with the prediction of `known` as its target, on the optics
// tests' colorant set.
inline void PrepareOptimisation(int coat_type, const engine::testing::Formula& known) {
  engine::testing::BuildKnownState();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 1;
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::TextureKind = 0;
  core::WorkTable[0].CoatType = coat_type;
  core::WorkTable[0].SubstrateSpectra = core::AngleSpectra{};
  engine::SimulateFormulaReflectance(known.Groups(), core::WorkTable[0].TargetSpectra,
                                     core::WorkTable[0].SubstrateSpectra);
}

// One amount optimisation of that work from `start`: the amounts it ends on.
inline engine::testing::Formula OptimiseOnce(const engine::testing::Formula& start) {
  auto count = [](const std::int32_t* ids, int n) {
    int c = 0;
    while (c < n && ids[c] != -1) ++c;
    return c;
  };
  engine::testing::Formula f = start;
  engine::OptimizeFormula(0, 0.0, f.abs_ids, f.abs_amounts, count(f.abs_ids, 6), f.met_ids, f.met_amounts,
                          count(f.met_ids, 3), f.prl_ids, f.prl_amounts, count(f.prl_ids, 3), f.flop_ids,
                          f.flop_amounts, count(f.flop_ids, 3), 100);
  return f;
}

// The amount optimisation of one combination of work 0 of the given coat type: the target
// is the prediction of `known`, every iteration starts again from `start`.
inline void RunOptimisation(benchmark::State& state, int coat_type, const engine::testing::Formula& known,
                            const engine::testing::Formula& start) {
  PrepareOptimisation(coat_type, known);
  const std::int64_t before = engine::ScorePredictionCount();
  engine::testing::Formula f;
  for (auto _ : state) {
    f = OptimiseOnce(start);
    benchmark::DoNotOptimize(f);
  }
  state.counters["predictions"] = benchmark::Counter(static_cast<double>(engine::ScorePredictionCount() - before),
                                                     benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}

inline engine::testing::Formula TwoCoatFormula(double blue, double red, double black, double aluminium) {
  engine::testing::Formula f;
  f.abs_ids[0] = engine::testing::kBlue, f.abs_ids[1] = engine::testing::kRed, f.abs_ids[2] = engine::testing::kBlack;
  f.abs_amounts[0] = blue, f.abs_amounts[1] = red, f.abs_amounts[2] = black;
  f.met_ids[0] = engine::testing::kAluminium, f.met_amounts[0] = aluminium;
  return f;
}

inline engine::testing::Formula SolidFormula(const double (&amounts)[4], int colorants) {
  static constexpr int kIds[4] = {engine::testing::kBlue, engine::testing::kRed, engine::testing::kYellow,
                                  engine::testing::kBlack};
  engine::testing::Formula f;
  double sum = 0.0;
  for (int k = 0; k < colorants; ++k) f.abs_ids[k] = kIds[k], f.abs_amounts[k] = amounts[k], sum += amounts[k];
  f.flop_ids[0] = engine::testing::kWhite, f.flop_amounts[0] = 100.0 - sum;
  return f;
}

// The formulation job of work 0; the target is made from one of its combinations.
inline void SetUpFormulationJob() {
  core::MeasureConditions = core::MeasureConditionsRecord{};
  engine::synthetic::SetFiveAngleInstrument();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 1;
  core::ReferenceCorrectionSwitch = 0;
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(8));
  engine::CalculateBaseData();
  for (int w = 0; w < 3; ++w) core::ClearWorkSlot(w);
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::TextureKind = 0;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.ColorantCounts[core::kAbsorption] = 3;
  w.ColorantCounts[core::kMetallic] = 1;
  w.ColorantCounts[core::kFlopControl] = 1;
  for (int id = 0; id < 8; ++id) w.SelectionStates[core::kAbsorption][id] = 1;
  for (int id = 0; id < 3; ++id) w.SelectionStates[core::kMetallic][id] = 1;
  for (int id = 1; id < 3; ++id) w.SelectionStates[core::kFlopControl][id] = 1;
  calc::TwoCoatFormula known;
  const int abs_ids[3] = {2, 4, 6};
  const double abs_amounts[3] = {3.0, 1.5, 0.6};
  for (int k = 0; k < 3; ++k) known.ids[0][k] = abs_ids[k], known.amounts[0][k] = abs_amounts[k];
  known.counts[0] = 3;
  known.ids[1][0] = 1, known.amounts[1][0] = 9.0, known.counts[1] = 1;
  known.ids[3][0] = 2, known.amounts[3][0] = 1.2, known.counts[3] = 1;
  w.KeepRatio = 3.0 + 1.5 + 0.6 + 9.0 + 1.2;
  engine::SimulateFormulaReflectance(known.View(), w.TargetSpectra, w.SubstrateSpectra);
}

// The correction of the formulation job's first batch, mixed with its first colorant 10 %
// short (the pigments made up to the formula's total), 500 in a can of 1,000.
inline void SetUpCorrectionJob() {
  SetUpFormulationJob();
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionType = 1;
  w.JobMode = 1;
  engine::BatchSize(w) = engine::BaseBatchSize(w) = 1000.0;
  for (int c = 0; c < 4; ++c) w.ClassLists[1][c] = w.ClassLists[3][c] = 1;
  core::ClearHistoryData(0);
  core::HistoryRecord& first = core::HistoryTable[0];
  const int ids[15] = {2, 4, 6, -1, -1, -1, 1, -1, -1, -1, -1, -1, 2, -1, -1};
  double amounts[15] = {3.0 * 0.9, 1.5, 0.6, 0, 0, 0, 9.0, 0, 0, 0, 0, 0, 1.2, 0, 0};
  const double scale = 15.3 / (15.3 - 0.3);
  for (int i = 0; i < 15; ++i) first.Formula.Ids[i] = ids[i], first.Formula.Amounts[i] = amounts[i] * scale;
  engine::WeightBeforeAdding(first) = engine::BaseWeightBeforeAdding(first) = 500.0;
  core::CurrentHistoryStep = 1;
}

// One formulation job of each coat type on the same selection: absorption 0..5 (two per
// formula, and one more in an upper layer where the coat type has one), metallic 0..2 (one)
// and flop control 1 and 2 (one); the target is made from one of its formulas.
struct CoatJob {
  const char* name;
  int coat_type;
  bool joint;
};
inline constexpr CoatJob kCoatJobs[] = {{"two-coat", 0, false},
                                        {"two-coat joint", 0, true},
                                        {"solid", 3, false},
                                        {"three-coat", 4, false},
                                        {"candy", 6, false},
                                        {"multi-layer", 108, false},
                                        {"three-coat variant", 109, false}};

inline void Select(core::WorkRecord& w, int layer, int kind, int per_formula, int first, int last) {
  w.ColorantCounts[layer * 4 + kind] = per_formula;
  for (int id = first; id <= last; ++id) w.SelectionStates[layer * 4 + kind][id] = 1;
}

inline void SetUpCoatJob(const CoatJob& job) {
  SetUpFormulationJob();
  core::ClearWorkSlot(0);
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = job.coat_type;
  w.JobFlags[2] = job.joint ? 1 : 0;
  const bool layered = core::CanHaveTwoLayers(job.coat_type);
  // The three-coat structures carry their effect colorants in the top layer.
  const bool effect_on_top = core::IsThreeCoat(job.coat_type) || core::IsThreeCoatVariant(job.coat_type);
  Select(w, 0, core::kAbsorption, 2, 0, 5);
  if (!core::IsSolid(job.coat_type)) Select(w, effect_on_top ? 1 : 0, core::kMetallic, 1, 0, 2);
  Select(w, 0, core::kFlopControl, 1, 1, 2);
  if (layered) Select(w, 1, core::kAbsorption, 1, 0, 5);
  if (core::IsWorkSlotCoatType(job.coat_type)) {
    core::SlotFormula s{};
    std::fill(std::begin(s.Ids), std::end(s.Ids), std::int16_t{-1});
    const int ids[5] = {2, 4, 1, 5, 1};
    const double amounts[5] = {3.0, 1.5, core::IsMultiLayer(job.coat_type) ? 9.0 : 20.0, 0.6, 6.0};
    const int layers[5] = {0, 0, 0, 1, 1};
    const int classes[5] = {0, 0, core::IsMultiLayer(job.coat_type) ? 1 : 3, 0, 1};
    const int n = core::IsMultiLayer(job.coat_type) ? 4 : 5;
    for (int i = 0; i < n; ++i) {
      s.Ids[i] = static_cast<std::int16_t>(ids[i]);
      s.Amounts[i] = amounts[i];
      s.Layers[i] = static_cast<std::uint8_t>(layers[i]);
      s.Classes[i] = static_cast<std::uint8_t>(classes[i]);
    }
    core::FormulaTotal(w) = 100.0;
    if (core::IsThreeCoatVariant(job.coat_type))
      engine::SimulateSlotsReflectanceThreeCoat(s.Ids, s.Amounts, s.Layers, s.Classes, w.TargetSpectra,
                                                w.SubstrateSpectra);
    else
      engine::SimulateSlotsReflectance(s.Ids, s.Amounts, s.Layers, s.Classes, w.TargetSpectra, w.SubstrateSpectra);
    return;
  }
  calc::TwoCoatFormula known;
  known.ids[0][0] = 2, known.amounts[0][0] = 3.0;
  known.ids[0][1] = 4, known.amounts[0][1] = 1.5;
  known.counts[0] = 2;
  if (layered) known.ids[0][4] = 5, known.amounts[0][4] = 0.6;
  if (!core::IsSolid(job.coat_type)) known.ids[1][0] = 1, known.amounts[1][0] = 9.0, known.counts[1] = 1;
  known.ids[3][0] = 2, known.amounts[3][0] = core::IsSolid(job.coat_type) ? 40.0 : 1.2, known.counts[3] = 1;
  core::FormulaTotal(w) = known.Sum(0) + known.Sum(1) + known.Sum(3);
  engine::SimulateFormulaReflectance(known.View(), w.TargetSpectra, w.SubstrateSpectra);
}

}  // namespace bench
