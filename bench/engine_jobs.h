#pragma once
// The engine jobs that several benchmark programs time: the amount optimisations on the optics
// tests' colorant set and the two-coat formulation job on the synthetic set of eight
// colorants per category.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "calc/two_coat_formulation.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/optimizer_entry.h"

namespace bench {

// The amount optimisation of one combination of work 0 of the given coat type: the target
// is the prediction of `known`, every iteration starts again from `start`.
inline void RunOptimisation(benchmark::State& state, int coat_type, const engine::testing::Formula& known,
                            const engine::testing::Formula& start) {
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
  auto count = [](const std::int32_t* ids, int n) {
    int c = 0;
    while (c < n && ids[c] != -1) ++c;
    return c;
  };
  const std::int64_t before = engine::ScorePredictionCount();
  engine::testing::Formula f;
  for (auto _ : state) {
    f = start;
    engine::OptimizeFormula(0, 0.0, f.abs_ids, f.abs_amounts, count(f.abs_ids, 6), f.met_ids, f.met_amounts,
                            count(f.met_ids, 3), f.prl_ids, f.prl_amounts, count(f.prl_ids, 3), f.flop_ids,
                            f.flop_amounts, count(f.flop_ids, 3), 100);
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

}  // namespace bench
