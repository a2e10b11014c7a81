// The toner add-on of the touch work screen on a three-coat variant job (coat type 109): the
// formula unchanged and with each of 100 colorants added to each of its eight groups (base and
// top, four classes), every try a slot optimisation of 10 iterations and a prediction, the
// best 20 optimised and scored again; the progress panel is paced to one repaint per 100 ms.
// Reference: one slot prediction of the same formula, the step every try pairs with.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/ratio_reporter.h"
#include "calc/formulation_pool.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optimise/layered_entries.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/touch_addon.h"

namespace {

engine::StepFormula g_base;
int g_tries[2] = {}, g_repaints[2] = {};
double g_seconds[2] = {};

void SetSlot(engine::StepFormula& f, int s, int id, int layer, int category, double amount) {
  f.slots.Ids[s] = static_cast<std::int16_t>(id);
  f.slots.Layers[s] = static_cast<std::uint8_t>(layer);
  f.slots.Classes[s] = static_cast<std::uint8_t>(category);
  f.slots.Amounts[s] = amount;
}

void SetUpJob() {
  static bool done = false;
  if (done) return;
  done = true;
  core::MeasureConditions = core::MeasureConditionsRecord{};
  engine::synthetic::SetFiveAngleInstrument();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 1;
  core::ReferenceCorrectionSwitch = 0;
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(100));
  engine::CalculateBaseData();
  core::ClearWorkSlot(0);
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::TextureKind = 0;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 109;
  core::FormulaTotal(w) = 100.0;
  // Target: a solid base of two absorption colorants under a top of a metallic and one more.
  engine::StepFormula known;
  SetSlot(known, 0, 2, 0, 0, 3.0);
  SetSlot(known, 1, 4, 0, 0, 1.5);
  SetSlot(known, 2, 1, 0, 3, 20.0);
  SetSlot(known, 3, 5, 1, 0, 0.6);
  SetSlot(known, 4, 1, 1, 1, 6.0);
  engine::SimulateSlotsReflectanceThreeCoat(known.slots.Ids, known.slots.Amounts, known.slots.Layers,
                                            known.slots.Classes, w.TargetSpectra, w.SubstrateSpectra);
  // The previous trial: the first colorant short and the top absorption colorant missing.
  g_base = engine::StepFormula{};
  SetSlot(g_base, 0, 2, 0, 0, 2.4);
  SetSlot(g_base, 1, 4, 0, 0, 1.5);
  SetSlot(g_base, 2, 1, 0, 3, 20.0);
  SetSlot(g_base, 3, 1, 1, 1, 6.0);
}

double Score(const engine::StepFormula& f) {
  core::AngleSpectra predicted{};
  const core::WorkRecord& w = core::WorkTable[0];
  engine::SimulateSlotsReflectanceThreeCoat(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes, predicted,
                                            w.SubstrateSpectra);
  static const int enabled[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  return engine::MultiAngleSpectralError(predicted, w.TargetSpectra, 0, enabled);
}

void BM_SlotPrediction(benchmark::State& state) {
  SetUpJob();
  for (auto _ : state) benchmark::DoNotOptimize(Score(g_base));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlotPrediction)->Unit(benchmark::kMicrosecond);

// `threads`: 1 one thread, 0 the machine.
void RunAddOn(benchmark::State& state, int threads) {
  const int k = threads == 1 ? 1 : 0;
  SetUpJob();
  engine::AddOnRequest request;
  request.coat_type = 109;
  request.screen = engine::JobScreen::kWorkScreen;
  request.base = g_base;
  const auto groups = engine::AddOnGroups(109, engine::JobScreen::kWorkScreen);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    std::vector<int> members;
    for (int s = 0; s < core::kSlotCount; ++s)
      if (g_base.slots.Ids[s] != -1 && (g_base.slots.Layers[s] == 0) == (groups[g].layer == 0) &&
          g_base.slots.Classes[s] == groups[g].category)
        members.push_back(g_base.slots.Ids[s]);
    int offered[100];
    std::fill(std::begin(offered), std::end(offered), 1);
    request.candidates.push_back(engine::AddOnCandidates(offered, members, nullptr));
  }
  calc::FormulationPool pool(threads);
  for (auto _ : state) {
    engine::PanelThrottle throttle;
    engine::AddOnHooks hooks;
    hooks.optimise = [](engine::StepFormula& f, engine::StepVolumes&) {
      engine::OptimizeSlotFormula(0, 100.0, 100.0, f.slots.Ids, f.slots.Layers, f.slots.Classes, f.slots.Amounts, 10);
      return true;
    };
    hooks.quick_score = &Score;
    hooks.fine_score = &Score;
    hooks.show = [&](int, int, const engine::StepFormula&) { throttle.Due(); };
    hooks.parallel = [&](std::size_t n, const std::function<void(std::size_t)>& task) { pool.ForEach(n, task); };
    const auto start = std::chrono::steady_clock::now();
    const engine::AddOnResult result = engine::RunTonerAddOn(request, hooks);
    throttle.Due(true);
    g_seconds[k] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_tries[k] = result.tries;
    g_repaints[k] = throttle.repaints();
    benchmark::DoNotOptimize(result.chosen);
  }
  state.counters["tries"] = g_tries[k];
  state.counters["repaints"] = g_repaints[k];
  state.SetItemsProcessed(state.iterations());
}
void BM_ThreeCoatAddOn(benchmark::State& state) { RunAddOn(state, 0); }
void BM_ThreeCoatAddOnOneThread(benchmark::State& state) { RunAddOn(state, 1); }
BENCHMARK(BM_ThreeCoatAddOn)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeCoatAddOnOneThread)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double prediction = reporter.TimeOf("BM_SlotPrediction");
  const double addon = reporter.TimeOf("BM_ThreeCoatAddOn");
  if (addon > 0) {
    std::printf(
        "\nthree-coat add-on on the machine's threads: %d tries in %.2f s (%.0f slot predictions' time), %d "
        "panel repaints\n",
        g_tries[0], addon, prediction > 0 ? addon / prediction : 0.0, g_repaints[0]);
    if (const double one = reporter.TimeOf("BM_ThreeCoatAddOnOneThread"); one > 0)
      std::printf("one thread: %.2f s (%.1f times the machine's)\n", one, one / addon);
    bench::PrintTimeGoal(reporter, "BM_ThreeCoatAddOn", "three-coat toner add-on, 801 tries", 5.0);
    // One repaint per 100 ms at most, the first and the last state included.
    bench::PrintGoal("add-on panel repaints per 100 ms", g_repaints[0] / (g_seconds[0] * 10.0 + 2.0), g_repaints[0], "",
                     "<=", 1.0);
  }
  benchmark::Shutdown();
  return 0;
}
